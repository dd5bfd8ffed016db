#include "share/ChordProExport.h"

#include "song/Directives.h"
#include "song/SongFormat.h"
#include "song/SongInfo.h"

namespace {

using K = DirectiveKind;

QString Directive(const QString& name, const QString& value = QString())
{
    return QLatin1Char('{') + name + (value.isEmpty() ? QString() : QStringLiteral(": ") + value) + QLatin1Char('}');
}

QString DefineLine(const ChordDef& def)
{
    QString frets;
    for (int string = 6; string >= 1; --string)
        frets += QLatin1Char(' ') + (def.Frets[string] < 0 ? QStringLiteral("x") : QString::number(def.Frets[string]));
    return Directive(NameOf(K::Define), def.Name + QStringLiteral(" base-fret ") + QString::number(def.BaseFret + 1) +
                                            QStringLiteral(" frets") + frets);
}

// The program's own settings, which other programs do not read.
bool ProgramOnly(K kind)
{
    switch (kind) {
    case K::NewDefine:
    case K::OldDefine:
    case K::Mode:
    case K::Font:
    case K::LeftMargin:
    case K::RightMargin:
    case K::TopMargin:
    case K::BottomMargin:
    case K::Orientation:
    case K::ChordsSize:
    case K::ChordsPosition:
    case K::PrintChords:
    case K::PrintMajor:
    case K::PrintMinor:
    case K::PrintSeventh:
    case K::PrintAccidentals:
    case K::PrintBassNotRoot: return true;
    default: return false;
    }
}

// A directive line kept as written, in the form other programs read; nothing to leave it out.
std::optional<QString> DirectiveLine(const QString& text)
{
    const std::optional<DirectiveParts> d = SplitDirective(text);
    if (!d)
        return text;
    const K kind = FindDirective(d->Name);
    if (ProgramOnly(kind))
        return std::nullopt;
    switch (kind) {
    // A kept fingering line is in the keyword form already; "{chord}" shows a diagram elsewhere.
    case K::Define:
    case K::Chord: return Directive(NameOf(K::Define), d->Value.trimmed());
    case K::TwoColumnOn: return Directive(NameOf(K::Columns), QStringLiteral("2"));
    case K::TwoColumnOff: return Directive(NameOf(K::Columns), QStringLiteral("1"));
    case K::StartOfBlock: return Directive(NameOf(K::StartOfVerse), d->Value.trimmed());
    case K::EndOfBlock: return Directive(NameOf(K::EndOfVerse));
    default: return text;
    }
}

// A bracket in a lyric that opens or closes no chord, escaped so that it is not read as one;
// a backslash too, so that it never escapes the chord after it.
QString LyricText(const SongLine& line)
{
    SongLine escaped = line;
    escaped.Text.clear();
    QList<qsizetype> added; // escapes before each character
    added.reserve(line.Text.size() + 1);
    for (const QChar c : line.Text) {
        added.append(escaped.Text.size() - added.size());
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('\\'))
            escaped.Text += QLatin1Char('\\');
        escaped.Text += c;
    }
    added.append(escaped.Text.size() - added.size());
    for (ChordMark& mark : escaped.Chords)
        mark.Position = qint16(mark.Position + added[std::min<qsizetype>(mark.Position, line.Text.size())]);
    return LyricLineToString(escaped);
}

std::optional<QString> LineText(const SongLine& line)
{
    switch (line.LineType) {
    case LtLyric: return LyricText(line);
    case LtDirective: return DirectiveLine(line.Text);
    case LtComment: return Directive(NameOf(K::Comment), line.Text);
    case LtStartBlock: return Directive(NameOf(K::StartOfVerse), line.Text);
    case LtEndBlock: return Directive(NameOf(K::EndOfVerse));
    case LtTwoColumnOn: return Directive(NameOf(K::Columns), QStringLiteral("2"));
    case LtTwoColumnOff: return Directive(NameOf(K::Columns), QStringLiteral("1"));
    default: {
        const K kind = DirectiveOfLineType(line.LineType);
        if (kind == K::Unknown)
            return std::nullopt;
        return Directive(NameOf(kind));
    }
    }
}

// The section a written line starts or ends, by the name of its start ("chorus", "tab" ...).
struct SectionEdge {
    QString Name;
    bool Start = false;
};

std::optional<SectionEdge> EdgeOf(const QString& written)
{
    // Short names and any case: "{soc: Refrain}" starts a chorus as "{start_of_chorus}" does.
    const std::optional<DirectiveParts> d = SplitDirective(written);
    if (!d)
        return std::nullopt;
    const QString name = NameOf(FindDirective(d->Name));
    for (const QLatin1String prefix : {QLatin1String("start_of_"), QLatin1String("end_of_")})
        if (name.startsWith(prefix))
            return SectionEdge{name.mid(prefix.size()), prefix == QLatin1String("start_of_")};
    return std::nullopt;
}

// Sections one after another, as the format has them: a section started inside another ends
// that one first and starts it again after its own end; an end with no start is left out.
class SectionWriter {
public:
    explicit SectionWriter(QStringList& out) : out_(out) {}
    void Add(const QString& written)
    {
        const std::optional<SectionEdge> edge = EdgeOf(written);
        if (!edge) {
            out_ << written;
            return;
        }
        if (edge->Start) {
            if (!open_.isEmpty())
                out_ << EndOf(open_.last().Name);
            open_.append({edge->Name, written});
            out_ << written;
            return;
        }
        if (open_.isEmpty() || open_.last().Name != edge->Name)
            return;
        out_ << written;
        open_.removeLast();
        if (!open_.isEmpty())
            out_ << open_.last().Start;
    }
    // Inside tablature, grids and other notations, where readers take brackets as written.
    bool Verbatim() const
    {
        static const QStringList verbatim = {QStringLiteral("tab"), QStringLiteral("grid"),
                                             QStringLiteral("abc"), QStringLiteral("ly"),
                                             QStringLiteral("svg"), QStringLiteral("textblock")};
        return !open_.isEmpty() && verbatim.contains(open_.last().Name);
    }
    void Finish()
    {
        if (!open_.isEmpty())
            out_ << EndOf(open_.last().Name);
        open_.clear();
    }

private:
    static QString EndOf(const QString& name) { return QStringLiteral("{end_of_") + name + QLatin1Char('}'); }
    struct Open {
        QString Name, Start;
    };
    QStringList& out_;
    QList<Open> open_;
};

} // namespace

QString SongToChordPro(const Song& song)
{
    QStringList out;
    if (NotBlank(song.SongTitle) && song.SongTitle != kTitleHint)
        out << Directive(NameOf(K::Title), song.SongTitle.trimmed());
    if (NotBlank(song.SongSubTitle) && song.SongSubTitle != kSubTitleHint)
        out << Directive(NameOf(K::SubTitle), song.SongSubTitle.trimmed());
    if (!song.PrintChordsFlag)
        out << Directive(NameOf(K::Diagrams), QStringLiteral("off"));
    for (const ChordDef& def : song.ChordDefs)
        if (!def.FromLine)
            out << DefineLine(def);
    SectionWriter sections(out);
    for (const SongLine& line : song.Lines) {
        const std::optional<QString> text =
            line.LineType == LtLyric && sections.Verbatim() ? LyricLineToString(line) : LineText(line);
        if (text)
            sections.Add(*text);
    }
    sections.Finish();
    return out.isEmpty() ? QString() : out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
