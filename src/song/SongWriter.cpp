#include "song/SongFormat.h"

#include "song/Directives.h"

#include "base/Numbers.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Not empty once blanks are trimmed.
bool HasText(const QString& s)
{
    for (const QChar c : s)
        if (c != QLatin1Char(' '))
            return true;
    return false;
}

QString YesNo(bool flag)
{
    return flag ? QStringLiteral("yes") : QStringLiteral("no");
}

QString TrueFalse(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

void Directive(QString& out, const QString& name, const QString& argument)
{
    out += QLatin1Char('{') + name + QLatin1Char(':') + argument + QLatin1Char('}') + kCrLf;
}

void Directive(QString& out, DirectiveKind kind, const QString& argument)
{
    Directive(out, NameOf(kind), argument);
}

QString ChordDefToStr(const ChordDef& def)
{
    QString s = def.Name;
    for (int string = 6; string >= 1; --string)
        s += QLatin1Char(' ') + QString::number(def.Frets[string]);
    s += QLatin1Char(' ') + QString::number(int(def.BaseFret) + 1);
    return s;
}

void WritePageSetupBlock(QString& out, const Song& song)
{
    Directive(out, DirectiveKind::ChordsSize, StrNumber(song.ChordSize));
    Directive(out, DirectiveKind::ChordsPosition, StrNumber(song.ChordPosition));
    Directive(out, DirectiveKind::PrintChords, YesNo(song.PrintChordsFlag));
    Directive(out, DirectiveKind::PrintMajor, YesNo(song.PrintMajorFlag));
    Directive(out, DirectiveKind::PrintMinor, YesNo(song.PrintMinorFlag));
    Directive(out, DirectiveKind::PrintSeventh, YesNo(song.PrintSeventhFlag));
    Directive(out, DirectiveKind::PrintAccidentals, YesNo(song.PrintAccidentalsFlag));
    Directive(out, DirectiveKind::PrintBassNotRoot, YesNo(song.PrintBassNotRootFlag));
    for (const QString& name : StyleNames())
        if (const TextStyle* style = song.Styles->Find(name))
            Directive(out, DirectiveKind::Font, FontToStr(*style));
    Directive(out, DirectiveKind::LeftMargin, StrNumber(song.MarginLeft));
    Directive(out, DirectiveKind::RightMargin, StrNumber(song.MarginRight));
    Directive(out, DirectiveKind::TopMargin, StrNumber(song.MarginTop));
    Directive(out, DirectiveKind::BottomMargin, StrNumber(song.MarginBottom));
    Directive(out, DirectiveKind::Orientation, StrNumber(song.PrintOrientation));
}

void WriteLine(QString& out, const SongLine& line)
{
    switch (line.LineType) {
    case LtLyric: out += LyricLineToString(line); break;
    case LtDirective: out += line.Text; break;
    default: {
        // Sections and page flow by the table; other kinds are not written.
        const DirectiveKind kind = DirectiveOfLineType(line.LineType);
        if (kind == DirectiveKind::Unknown)
            return;
        out += QLatin1Char('{') + NameOf(kind);
        if (line.LineType == LtComment || line.LineType == LtStartBlock)
            out += QLatin1Char(':') + line.Text;
        out += QLatin1Char('}');
    }
    }
    out += kCrLf;
}

} // namespace

QString FontToStr(const TextStyle& style)
{
    const QChar comma = QLatin1Char(',');
    // The colour is written signed, as it is read back.
    return style.Source + comma + style.Name + comma + StrNumber(style.Size) + comma + StrNumber(qint32(style.Color)) +
           comma + TrueFalse(style.Bold) + comma + TrueFalse(style.Italic);
}

QString ModeDefToStr(const ChordType& mode)
{
    QString s = QLatin1Char('"') + mode.Name;
    for (const QString& synonym : mode.Synonyms())
        s += QLatin1Char(' ') + synonym;
    s += QStringLiteral("\" \"") + mode.Description + QLatin1Char('"');
    for (int k = 0; k < mode.IntervalCount() && k < 8; ++k)
        s += QLatin1Char(' ') + IntervalName(mode.Interval(k));
    return s;
}

QString LyricLineToString(const SongLine& line)
{
    const QString& text = line.Text;
    QString out;
    out.reserve(text.size() + line.Chords.size() * 6);
    qsizetype c = 0; // characters already written
    for (const ChordMark& mark : line.Chords) {
        if (mark.Position > c) {
            const qsizetype end = qMin<qsizetype>(mark.Position, text.size());
            if (end > c)
                out += QStringView(text).mid(c, end - c);
            c = mark.Position;
        }
        out += QLatin1Char('[') + mark.Chord + QLatin1Char(']');
    }
    if (c < text.size())
        out += QStringView(text).mid(c);
    return out;
}

QString WriteSongText(const Song& song, const ChordTypeTable& modeTable, const WriterSwitches& switches)
{
    QString out;
    qsizetype estimate = 0;
    if (switches.WriteBody)
        for (const SongLine& l : song.Lines)
            estimate += l.Text.size() + l.Chords.size() * 6 + 2;
    out.reserve(estimate + 1024 + song.ChordDefs.size() * 40);

    if (switches.WriteBody) {
        if (HasText(song.SongTitle))
            Directive(out, ShortNameOf(DirectiveKind::Title), song.SongTitle);
        if (HasText(song.SongSubTitle))
            Directive(out, ShortNameOf(DirectiveKind::SubTitle), song.SongSubTitle);
    }
    if (switches.WritePageSetup)
        WritePageSetupBlock(out, song);
    if (switches.WriteModes)
        for (const ChordType& mode : modeTable.Modes)
            out += QLatin1Char('{') + NameOf(DirectiveKind::Mode) + QStringLiteral(": ") + ModeDefToStr(mode) +
                   QLatin1Char('}') + kCrLf;
    // A fingering read from a line of the body is written with that line; without the body
    // (the dictionary file) it is written here, or it would be lost.
    for (const ChordDef& def : song.ChordDefs)
        if (!def.FromLine || !switches.WriteBody)
            out += QLatin1Char('{') + NameOf(DirectiveKind::Chord) + QStringLiteral(": ") + ChordDefToStr(def) +
                   QLatin1Char('}') + kCrLf;
    if (switches.WriteBody)
        for (const SongLine& line : song.Lines)
            WriteLine(out, line);
    return out;
}
