/*
 * Turns a song into directive text. WriteSongText writes, as its switches allow, the titles, page
 * setup, chord types, fingerings and body lines, each ended with CR LF. The smaller functions each
 * build one line and are also used by the source writer when it rewrites or adds lines.
 * PageSetupLines pairs each setting with a key so that a saved file's settings can be compared one
 * by one.
 */
#include "song/SongFormat.h"

#include "song/Directives.h"

#include "base/Numbers.h"

#include <algorithm>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString YesNo(bool flag)
{
    return flag ? QStringLiteral("yes") : QStringLiteral("no");
}

QString TrueFalse(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

// Writes "{name:argument}" with no space after the colon; ChordDefLine adds one.
QString Directive(const QString& name, const QString& argument)
{
    return QLatin1Char('{') + name + QLatin1Char(':') + argument + QLatin1Char('}');
}

QString ChordDefToStr(const ChordDef& def)
{
    QString s = def.Name;
    // Frets run from the highest string number down to string 1, the count clamped to 1..8 so
    // Frets is never read past its end; the base fret is held from zero and written from one.
    // Example: a six-string fingering with BaseFret 0 writes Frets[6] down to Frets[1], then 1.
    for (int string = std::clamp(int(def.Strings), 1, kMaxStrings); string >= 1; --string)
        s += QLatin1Char(' ') + QString::number(def.Frets[string]);
    s += QLatin1Char(' ') + QString::number(int(def.BaseFret) + 1);
    return s;
}

void WriteLine(QString& out, const SongLine& line)
{
    if (const std::optional<QString> text = SongLineText(line))
        out += *text + kCrLf;
}

} // namespace

// Only the space character counts as blank: an empty string is blank, a string of tabs is not.
bool NotBlank(const QString& s)
{
    for (const QChar c : s)
        if (c != QLatin1Char(' '))
            return true;
    return false;
}

// Keys are directive names, except fonts, whose key adds the style's source so each style is
// compared on its own; the order is fixed, and a style the song lacks is left out.
QList<QPair<QString, QString>> PageSetupLines(const Song& song)
{
    QList<QPair<QString, QString>> lines;
    auto add = [&lines](DirectiveKind kind, const QString& argument) {
        lines.append({NameOf(kind), Directive(NameOf(kind), argument)});
    };
    add(DirectiveKind::ChordsSize, StrNumber(song.ChordSize));
    add(DirectiveKind::ChordsPosition, StrNumber(song.ChordPosition));
    add(DirectiveKind::PrintChords, YesNo(song.PrintChordsFlag));
    add(DirectiveKind::PrintMajor, YesNo(song.PrintMajorFlag));
    add(DirectiveKind::PrintMinor, YesNo(song.PrintMinorFlag));
    add(DirectiveKind::PrintSeventh, YesNo(song.PrintSeventhFlag));
    add(DirectiveKind::PrintAccidentals, YesNo(song.PrintAccidentalsFlag));
    add(DirectiveKind::PrintBassNotRoot, YesNo(song.PrintBassNotRootFlag));
    for (const QString& name : StyleNames())
        if (const TextStyle* style = song.Styles->Find(name))
            lines.append({FontSettingKey(style->Source), Directive(NameOf(DirectiveKind::Font), FontToStr(*style))});
    add(DirectiveKind::LeftMargin, StrNumber(song.MarginLeft));
    add(DirectiveKind::RightMargin, StrNumber(song.MarginRight));
    add(DirectiveKind::TopMargin, StrNumber(song.MarginTop));
    add(DirectiveKind::BottomMargin, StrNumber(song.MarginBottom));
    add(DirectiveKind::Orientation, StrNumber(song.PrintOrientation));
    return lines;
}

QString FontSettingKey(const QString& styleSource)
{
    return NameOf(DirectiveKind::Font) + QLatin1Char(':') + styleSource;
}

// Lyrics are rebuilt with their chords, directive lines are written as their stored text, and
// other kinds from their directive's name; std::nullopt means the line is not written.
std::optional<QString> SongLineText(const SongLine& line)
{
    switch (line.LineType) {
    case LtLyric: return LyricLineToString(line);
    case LtDirective: return line.Text;
    default: {
        // Sections and page flow by the table; other kinds are not written.
        const DirectiveKind kind = DirectiveOfLineType(line.LineType);
        if (kind == DirectiveKind::Unknown)
            return std::nullopt;
        QString out = QLatin1Char('{') + NameOf(kind);
        // Only comments and block starts carry text after the colon.
        if (line.LineType == LtComment || line.LineType == LtStartBlock)
            out += QLatin1Char(':') + line.Text;
        return out + QLatin1Char('}');
    }
    }
}

QString TitleLine(DirectiveKind kind, const QString& text)
{
    return Directive(ShortNameOf(kind), text);
}

QString ChordDefLine(const ChordDef& def)
{
    return QLatin1Char('{') + NameOf(DirectiveKind::Chord) + QStringLiteral(": ") + ChordDefToStr(def) +
           QLatin1Char('}');
}

// Six comma-separated fields: source, face, size, colour, bold, italic; a colour with its top bit
// set comes out negative.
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
    // At most eight intervals are written, however many the type has.
    for (int k = 0; k < mode.IntervalCount() && k < 8; ++k)
        s += QLatin1Char(' ') + IntervalName(mode.Interval(k));
    return s;
}

// Chords are written in list order as [name] at their positions: "Hello" with G at 0 and C at 3
// gives "[G]Hel[C]lo". A mark past the text's end writes the rest of the text, then its chord;
// marks at one position sit side by side.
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

// The reserve is an estimate: body text, about six characters per chord, and room for header lines
// and fingerings.
QString WriteSongText(const Song& song, const ChordTypeTable& modeTable, const WriterSwitches& switches)
{
    QString out;
    qsizetype estimate = 0;
    if (switches.WriteBody)
        for (const SongLine& l : song.Lines)
            estimate += l.Text.size() + l.Chords.size() * 6 + 2;
    out.reserve(estimate + 1024 + song.ChordDefs.size() * 40);

    if (switches.WriteBody) {
        if (NotBlank(song.SongTitle))
            out += TitleLine(DirectiveKind::Title, song.SongTitle) + kCrLf;
        if (NotBlank(song.SongSubTitle))
            out += TitleLine(DirectiveKind::SubTitle, song.SongSubTitle) + kCrLf;
    }
    if (switches.WritePageSetup)
        for (const auto& [key, line] : PageSetupLines(song))
            out += line + kCrLf;
    if (switches.WriteModes)
        for (const ChordType& mode : modeTable.Modes)
            out += QLatin1Char('{') + NameOf(DirectiveKind::Mode) + QStringLiteral(": ") + ModeDefToStr(mode) +
                   QLatin1Char('}') + kCrLf;
    // A fingering read from a line of the body is written with that line; without the body
    // (the dictionary file) it is written here, or it would be lost.
    for (const ChordDef& def : song.ChordDefs)
        if (!def.FromLine || !switches.WriteBody)
            out += ChordDefLine(def) + kCrLf;
    // Body lines come last, after every header line.
    if (switches.WriteBody)
        for (const SongLine& line : song.Lines)
            WriteLine(out, line);
    return out;
}
