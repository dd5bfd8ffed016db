#include "song/SongFormat.h"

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

void Directive(QString& out, const char* name, const QString& argument)
{
    out += QLatin1Char('{') + QLatin1String(name) + QLatin1Char(':') + argument + QLatin1Char('}') + kCrLf;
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
    Directive(out, "chords_size", StrNumber(song.ChordSize));
    Directive(out, "chords_position", StrNumber(song.ChordPosition));
    Directive(out, "print_chords", YesNo(song.PrintChordsFlag));
    Directive(out, "print_major", YesNo(song.PrintMajorFlag));
    Directive(out, "print_minor", YesNo(song.PrintMinorFlag));
    Directive(out, "print_seventh", YesNo(song.PrintSeventhFlag));
    Directive(out, "print_bemol", YesNo(song.PrintAccidentalsFlag));
    Directive(out, "print_bass_not_root", YesNo(song.PrintBassNotRootFlag));
    for (const QString& name : StyleNames())
        if (const TextStyle* style = song.Styles->Find(name))
            Directive(out, "font", FontToStr(*style));
    Directive(out, "left_margin", StrNumber(song.MarginLeft));
    Directive(out, "right_margin", StrNumber(song.MarginRight));
    Directive(out, "top_margin", StrNumber(song.MarginTop));
    Directive(out, "botton_margin", StrNumber(song.MarginBottom));
    Directive(out, "print_orientation", StrNumber(song.PrintOrientation));
}

void WriteLine(QString& out, const SongLine& line)
{
    switch (line.LineType) {
    case LtLyric: out += LyricLineToString(line); break;
    case LtComment: out += QStringLiteral("{comment:") + line.Text + QLatin1Char('}'); break;
    case LtStartBlock: out += QStringLiteral("{start_of_block:") + line.Text + QLatin1Char('}'); break;
    case LtEndBlock: out += QStringLiteral("{end_of_block}"); break;
    case LtNewPage: out += QStringLiteral("{new_page}"); break;
    case LtColumnBreak: out += QStringLiteral("{column_break}"); break;
    case LtStartChorus: out += QStringLiteral("{start_of_chorus}"); break;
    case LtEndChorus: out += QStringLiteral("{end_of_chorus}"); break;
    case LtStartBridge: out += QStringLiteral("{start_of_bridge}"); break;
    case LtEndBridge: out += QStringLiteral("{end_of_bridge}"); break;
    case LtStartTab: out += QStringLiteral("{start_of_tab}"); break;
    case LtEndTab: out += QStringLiteral("{end_of_tab}"); break;
    case LtTwoColumnOn: out += QStringLiteral("{two_column_on}"); break;
    case LtTwoColumnOff: out += QStringLiteral("{two_column_off}"); break;
    case LtDirective: out += line.Text; break;
    default: return; // other kinds are not written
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
            Directive(out, "t", song.SongTitle);
        if (HasText(song.SongSubTitle))
            Directive(out, "st", song.SongSubTitle);
    }
    if (switches.WritePageSetup)
        WritePageSetupBlock(out, song);
    if (switches.WriteModes)
        for (const ChordType& mode : modeTable.Modes)
            out += QStringLiteral("{mode: ") + ModeDefToStr(mode) + QLatin1Char('}') + kCrLf;
    // A fingering read from a line of the body is written with that line; without the body
    // (the dictionary file) it is written here, or it would be lost.
    for (const ChordDef& def : song.ChordDefs)
        if (!def.FromLine || !switches.WriteBody)
            out += QStringLiteral("{chord: ") + ChordDefToStr(def) + QLatin1Char('}') + kCrLf;
    if (switches.WriteBody)
        for (const SongLine& line : song.Lines)
            WriteLine(out, line);
    return out;
}
