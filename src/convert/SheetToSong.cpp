#include "convert/SheetToSong.h"

#include "base/TextLines.h"
#include "theory/ChordSymbol.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace SheetToSong {
namespace {

const QChar kBlank = QLatin1Char(' ');
const QChar kIdeographicSpace = QChar(0x3000);

QString ExpandTabStops(const QString& line)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    QString out;
    for (QChar c : line) {
        if (c == QLatin1Char('\t'))
            out += QString(8 - out.size() % 8, kBlank);
        else
            out += c;
    }
    return out;
}

const QRegularExpression& ChordPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^(?:[A-G]|Do|Re|Mi|Fa|Sol|La|Si)(?:#|b)?"
                       "(?:maj|Maj|MAJ|min|Min|mi|ma|m|M|dim|aug|sus|add|no|alt|omit|[-+°ø^Δ0-9#b(),.]|/[0-9]+)*"
                       "(?:/(?:[A-G]|Do|Re|Mi|Fa|Sol|La|Si)(?:#|b)?)?$"));
    return re;
}

// Words that stand on chord lines without being chords: bar signs, beat slashes, repeat
// marks, "no chord".
bool IsFillerWord(const QString& word)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:[|:]+|/+|%|-+|\.+|\*+|~|[xX]|\(?[xX]\s?\d{1,2}\)?|\(?\d{1,2}[xX]\)?|N\.?C\.?|n\.c\.|\(|\))$)"));
    return re.match(word).hasMatch();
}

struct Token {
    qsizetype Column; // display column
    QString Text;
};

// Sheets typed with an East Asian keyboard space their chords with ideographic spaces.
bool IsSeparator(QChar c)
{
    return c == kBlank || c == kIdeographicSpace;
}

// The words of a line with their columns; bar signs glued to a chord ("|Am", "G|") are words
// of their own, so that the chord keeps its own column.
std::vector<Token> Tokens(const QString& line)
{
    std::vector<Token> tokens;
    auto isBar = [](QChar c) { return c == QLatin1Char('|') || c == QLatin1Char(':'); };
    qsizetype i = 0, column = 0;
    // Past one character, counting the columns it takes.
    auto step = [&] {
        const auto [c, units] = CodePointAt(line, i);
        column += DisplayWidth(c);
        i += units;
    };
    while (i < line.size()) {
        if (IsSeparator(line[i])) {
            step();
            continue;
        }
        const qsizetype start = i, startColumn = column;
        const bool bar = isBar(line[i]);
        while (i < line.size() && !IsSeparator(line[i]) && isBar(line[i]) == bar)
            step();
        tokens.push_back({startColumn, line.mid(start, i - start)});
    }
    return tokens;
}

QString Unparenthesised(const QString& word)
{
    if (word.size() > 2 && word.startsWith(QLatin1Char('(')) && word.endsWith(QLatin1Char(')')))
        return word.mid(1, word.size() - 2);
    return word;
}

// A guitar fingering as chord tables write it: "x02010", "320003".
bool IsFingeringWord(const QString& word)
{
    static const QRegularExpression re(QStringLiteral(R"(^[xX0-9]{6}$)"));
    return re.match(word).hasMatch();
}

// Written like a chord that does not parse: "A7-9/unk", "Esus4add".
bool IsChordLikeWord(const QString& word)
{
    static const QRegularExpression re(QStringLiteral(R"(^[A-G](?:#|b)?(?:[0-9/+\-(]|m|M|s|a|d)\S*$)"));
    return re.match(word).hasMatch();
}

// A change of bass alone, as worship charts write it: "/D", "/Db".
bool IsBassOnlyWord(const QString& word)
{
    static const QRegularExpression re(QStringLiteral(R"(^/(?:[A-G]|Do|Re|Mi|Fa|Sol|La|Si)(?:#|b)?$)"));
    return re.match(word).hasMatch();
}

// Written like a chord beyond doubt, a digit or a slash in it ("A7-9/unk", "Cm7/add2"); "Bad"
// and "Amen" are written like chords too, and are words.
bool IsSurelyChordLike(const QString& word)
{
    static const QRegularExpression marks(QStringLiteral("[0-9/#]"));
    // "Am7=x02010" is a fingering table's entry.
    return IsChordLikeWord(word) && word.contains(marks) && !word.contains(QLatin1Char('='));
}

// Chords and the marks between them. Words written like chords that do not parse
// ("A7-9/unk") count with the chords and print as text; one or two other words ("unknown",
// "(repeat)") keep it a chord line when the chords outnumber them twice, or at least match
// them on a line spaced as chord lines are. A chord name beside its fingering ("Am7   x02010")
// is a chord table: text.
bool IsChordLine(const std::vector<Token>& tokens)
{
    int chords = 0, likes = 0, others = 0;
    bool spaced = false;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (k > 0 && t.Column - (tokens[k - 1].Column + tokens[k - 1].Text.size()) >= 2)
            spaced = true;
        if (IsChordWord(t.Text) || IsChordWord(Unparenthesised(t.Text)) || IsBassOnlyWord(t.Text))
            ++chords;
        else if (IsFingeringWord(t.Text))
            return false;
        else if (IsSurelyChordLike(t.Text))
            ++likes;
        else if (!IsFillerWord(t.Text))
            ++others;
    }
    if (chords + likes == 0 || others > 2)
        return false;
    if (others == 0)
        return true;
    return chords > 0 && (chords + likes > 2 * others || (spaced && chords + likes >= others));
}

enum class Section { None, Chorus, Bridge, Block };

struct Heading {
    QString Label;
    Section Kind = Section::Block;
    qsizetype RestColumn = -1; // where chords written after "Intro:" start, or -1
};

// The blanks "\s" stands for in the patterns here.
bool IsPatternSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\v') ||
           c == QLatin1Char('\f') || c == QLatin1Char('\r');
}

// Where the repeat marks and cue numbers that end a heading start ("Intro (2x)", "Chorus 2
// *4a"): the longest end of the text made of marks "*4a", "x2", "2x", "(3 x)" and the blanks
// before each; the text's size when it ends in none. The text is read once from its end,
// following every way the characters read so far can be split into marks, so that a long
// run of blanks is not tried again from each of its starts.
qsizetype MarkersStart(const QString& text)
{
    const auto space = IsPatternSpace;
    auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    auto word = [&](QChar c) {
        return digit(c) || c == QLatin1Char('_') || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    };
    auto times = [](QChar c) { return c == QLatin1Char('x') || c == QLatin1Char('X'); };
    // Where a reading from the end can stand, as bits. A mark read backwards is "[\w-]+" then
    // "*", or ")"?, digits, blanks, "x", blanks, digits, "("?.
    enum : unsigned {
        Start = 1,        // nothing read
        Between = 2,      // a whole mark read, and maybe the blanks before it
        CueWord = 4,      // the letters of a cue "*4a"
        CountAfter = 8,   // the digits after the "x" of "(2x3)", or a ")"
        BlankAfter = 16,  // the blanks between those digits and the "x"
        BlankBefore = 32, // the "x", and the blanks before it
        CountBefore = 64, // the digits before those blanks
    };
    unsigned at = Start;
    qsizetype start = text.size();
    for (qsizetype i = text.size(); i-- > 0 && at != 0;) {
        const QChar c = text[i];
        unsigned next = 0;
        // A new mark may end here, where nothing or a whole mark was read.
        if (at & (Start | Between)) {
            if (word(c) || c == QLatin1Char('-'))
                next |= CueWord;
            if (c == QLatin1Char(')'))
                next |= CountAfter;
        }
        if (at & (Start | Between | CountAfter)) {
            if (digit(c))
                next |= CountAfter;
            if (space(c))
                next |= BlankAfter;
            if (times(c))
                next |= BlankBefore;
        }
        if ((at & Between) && space(c))
            next |= Between;
        if ((at & CueWord) && (word(c) || c == QLatin1Char('-')))
            next |= CueWord;
        if ((at & CueWord) && c == QLatin1Char('*'))
            next |= Between;
        if ((at & BlankAfter) && space(c))
            next |= BlankAfter;
        if ((at & BlankAfter) && times(c))
            next |= BlankBefore;
        if ((at & BlankBefore) && space(c))
            next |= BlankBefore;
        if ((at & (BlankBefore | CountBefore)) && digit(c))
            next |= CountBefore;
        if ((at & (BlankBefore | CountBefore)) && c == QLatin1Char('('))
            next |= Between;
        // The digits and blanks before the "x" may be none: the mark is whole already.
        if (next & (BlankBefore | CountBefore))
            next |= Between;
        at = next;
        if (at & Between)
            start = i;
    }
    return start;
}

std::optional<Heading> ReadHeading(const QString& line)
{
    static const QRegularExpression word(
        QStringLiteral(
            R"(^(pre[- ]?chorus|post[- ]?chorus|chorus|refrain|verse|bridge|intro|outro|interlude|instrumental|solo|coda|tag|ending|end|hook|break|breakdown|riff|vamp|turnaround|middle ?8|middle eight|prelude|reprise)(?:\s+[\w#.]{1,4})?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QString openers = QStringLiteral("[({-=*#<");
    static const QString closers = QStringLiteral("])}-=*#>:");

    QString head = line.trimmed();
    qsizetype restColumn = -1;
    // "Intro: G D Em": the chords after the colon go on a line of their own.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon > 0 && !line.mid(colon + 1).trimmed().isEmpty()) {
        const std::vector<Token> rest = Tokens(line.mid(colon + 1));
        if (!IsChordLine(rest))
            return std::nullopt;
        head = line.left(colon).trimmed();
        restColumn = colon + 1;
    }
    // The label without its decoration: "[Verse 2]", "(Verse)", "-- Chorus --", "INTRO:". A
    // ")" closing a "(" of the label stays.
    qsizetype from = 0, to = head.size();
    while (from < to && (openers.contains(head[from]) || head[from] == kBlank))
        ++from;
    const QStringView kept = QStringView(head).mid(from, to - from);
    const qsizetype opened = kept.count(QLatin1Char('('));
    qsizetype closed = kept.count(QLatin1Char(')'));
    while (from < to && (closers.contains(head[to - 1]) || head[to - 1] == kBlank) &&
           (head[to - 1] != QLatin1Char(')') || closed > opened)) {
        if (head[to - 1] == QLatin1Char(')'))
            --closed;
        --to;
    }
    if (from == to)
        return std::nullopt;
    const QString inner = head.mid(from, to - from);
    // Repeat marks and cue numbers after the name: "Intro (2x)", "Chorus 2 *4a".
    const QString bare = inner.left(MarkersStart(inner));
    const auto m = word.match(bare.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString first = m.captured(1).toLower();
    Heading h;
    h.Label = inner;
    h.RestColumn = restColumn;
    if (first == QLatin1String("chorus") || first == QLatin1String("refrain"))
        h.Kind = Section::Chorus;
    else if (first == QLatin1String("bridge"))
        h.Kind = Section::Bridge;
    return h;
}

// The text of a line that is a note in brackets alone, "[Tablature, then chords]": not blank,
// and at most one bracket of its own.
std::optional<QString> BracketedNote(const QString& line)
{
    qsizetype from = 0, to = line.size();
    while (from < to && IsPatternSpace(line[from]))
        ++from;
    while (to > from && IsPatternSpace(line[to - 1]))
        --to;
    if (to - from < 2 || line[from] != QLatin1Char('[') || line[to - 1] != QLatin1Char(']'))
        return std::nullopt;
    const QStringView text = QStringView(line).mid(from + 1, to - from - 2);
    const qsizetype brackets = text.count(QLatin1Char('[')) + text.count(QLatin1Char(']'));
    if (brackets > 1 || (brackets == 0 && std::all_of(text.begin(), text.end(), IsPatternSpace)))
        return std::nullopt;
    return text.toString();
}

// A metadata line as the directive it becomes, or nothing. A value runs to its last
// non-blank greedily: a lazy one would look for the line's end after each character.
std::optional<QString> ReadMetadata(const QString& line)
{
    static const QRegularExpression crdField(QStringLiteral(R"(^\s*--\s*(title|subtitle)\s*:\s*(.*\S|\s)\s*$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression crdDirective(
        QStringLiteral(
            R"(^\s*--\s*(start of chorus|end of chorus|start of tab|end of tab|start of bridge|end of bridge|new page|column break|chorus)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression crdComment(QStringLiteral(R"(^\s*--\s+(\S(?:.*\S)?)\s*$)"));
    static const QRegularExpression field(
        QStringLiteral(
            R"(^\s*(title|subtitle|artist|composer|lyricist|album|year|key|capo|tempo|time|duration|copyright)\s*:\s*(\S(?:.*\S)?)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression capo(QStringLiteral(R"(^\s*capo\s+(\d+)(?:st|nd|rd|th)?(?:\s+fret)?\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);

    if (auto m = crdField.match(line); m.hasMatch())
        return QStringLiteral("{%1: %2}").arg(m.captured(1).toLower(), m.captured(2));
    if (auto m = crdDirective.match(line); m.hasMatch()) {
        QString name = m.captured(1).toLower();
        name.replace(kBlank, QLatin1Char('_'));
        return QLatin1Char('{') + name + QLatin1Char('}');
    }
    if (auto m = crdComment.match(line); m.hasMatch() && !m.captured(1).endsWith(QLatin1String("--")))
        return QStringLiteral("{c: %1}").arg(m.captured(1));
    if (auto m = field.match(line); m.hasMatch())
        return QStringLiteral("{%1: %2}").arg(m.captured(1).toLower(), m.captured(2));
    if (auto m = capo.match(line); m.hasMatch())
        return QStringLiteral("{capo: %1}").arg(m.captured(1));
    // A note in brackets would be read as a chord: it becomes a comment.
    if (const std::optional<QString> text = BracketedNote(line))
        return QStringLiteral("{c: %1}").arg(*text);
    return std::nullopt;
}

bool IsTabLine(const QString& line)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*[A-Ga-g][#b]?\s*[|:]?[-0-9|:hpbrsvxX/\\~()^.*<>= ]*$)"));
    auto staff = [](const QString& text) {
        if (!re.match(text).hasMatch())
            return false;
        const qsizetype dashes = text.count(QLatin1Char('-'));
        return dashes >= 6 && dashes * 2 >= text.trimmed().size();
    };
    if (staff(line))
        return true;
    // A remark after the staff's last bar: "e|-----| do not use e string".
    const qsizetype bar = line.lastIndexOf(QLatin1Char('|'));
    return bar > 0 && bar + 1 < line.size() && line[bar + 1] == QLatin1Char(' ') && staff(line.left(bar + 1));
}

bool IsUnderline(const QString& line)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*[-=_~*]{3,}\s*$)"));
    return re.match(line).hasMatch();
}

QString ChordLabel(const QString& word)
{
    if (IsChordWord(word)) {
        const QString letters = SheetSolfegeToLetters(word);
        return QLatin1Char('[') + (letters.isEmpty() ? word : letters) + QLatin1Char(']');
    }
    // Bar signs, repeat marks and chords in parentheses print as written, without a diagram.
    return QStringLiteral("['") + word + QLatin1Char(']');
}

// Song sites mark chords as "[ch]G[/ch]" and tablature as "[tab]...[/tab]"; the columns a
// reader sees are those without the tags.
QString WithoutSiteTags(QString line)
{
    static const QRegularExpression tags(QStringLiteral(R"(\[/?(?:ch|tab)\])"),
                                         QRegularExpression::CaseInsensitiveOption);
    return line.contains(QLatin1Char('[')) ? line.remove(tags) : line;
}

qsizetype LeadingBlanks(const QString& s)
{
    qsizetype k = 0;
    while (k < s.size() && s[k] == kBlank)
        ++k;
    return k;
}

// Walks a lyric by display columns, from its start to its end. The columns asked for never
// go back, so that a line of many chords is walked once.
class ColumnCursor {
public:
    explicit ColumnCursor(QString& lyric) : lyric_(lyric) {}

    // The character index at which a display column starts, lengthening the lyric with
    // blanks when it ends before the column.
    qsizetype IndexOf(qsizetype column)
    {
        while (i_ < lyric_.size() && width_ < column) {
            const auto [c, units] = CodePointAt(lyric_, i_);
            width_ += DisplayWidth(c);
            i_ += units;
        }
        // Marks that belong to the character before stay with it.
        while (i_ < lyric_.size() && DisplayWidth(lyric_[i_].unicode()) == 0)
            ++i_;
        if (width_ < column) {
            lyric_ += QString(column - width_, kBlank);
            width_ = column;
            i_ = lyric_.size();
        }
        return i_;
    }

private:
    QString& lyric_;
    qsizetype i_ = 0;
    qsizetype width_ = 0; // of the characters before i_
};

// The chords inserted into the lyric at their columns; a lyric shorter than its chords is
// lengthened with blanks. An indent the two lines share is dropped.
QString MergeAtColumns(const std::vector<Token>& chords, QString lyric)
{
    const qsizetype indent =
        std::min(lyric.isEmpty() ? chords.front().Column : LeadingBlanks(lyric), chords.front().Column);
    lyric.remove(0, indent);
    ColumnCursor cursor(lyric);
    std::vector<qsizetype> at;
    at.reserve(chords.size());
    for (const Token& t : chords)
        at.push_back(cursor.IndexOf(t.Column - indent));
    // Built front to back: inserting each chord into the lyric would move its tail every time.
    QString merged;
    merged.reserve(lyric.size() + qsizetype(chords.size()) * 6);
    qsizetype from = 0;
    for (size_t k = 0; k < chords.size(); ++k) {
        merged += QStringView(lyric).mid(from, at[k] - from);
        merged += ChordLabel(chords[k].Text);
        from = at[k];
    }
    merged += QStringView(lyric).mid(from);
    return TrimBlanksRight(merged);
}

QString Collapsed(const QString& s)
{
    return s.simplified();
}

// "Title - Artist", "\"Title\", by Artist": the title and the artist (empty when none).
std::pair<QString, QString> SplitTitle(const QString& line)
{
    QString text = Collapsed(line);
    QString artist;
    static const QRegularExpression separator(QStringLiteral(R"(\s+[-–—]\s+|,\s*by\s+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto m = separator.match(text);
    if (m.hasMatch()) {
        artist = text.mid(m.capturedEnd()).trimmed();
        text = text.left(m.capturedStart()).trimmed();
        static const QRegularExpression by(QStringLiteral(R"(^by\s+)"), QRegularExpression::CaseInsensitiveOption);
        artist.remove(by);
    }
    auto unquote = [](QString s) {
        if (s.size() >= 2 && (s.front() == QLatin1Char('"') || s.front() == QChar(0x201C)) &&
            (s.back() == QLatin1Char('"') || s.back() == QChar(0x201D)))
            s = s.mid(1, s.size() - 2);
        return s;
    };
    return {unquote(text), unquote(artist)};
}

} // namespace

bool IsChordWord(const QString& word)
{
    // A string of tablature ("E---2---") is no chord, whatever a chord parser makes of it.
    if (word.isEmpty() || word.contains(QLatin1String("--")) || !ChordPattern().match(word).hasMatch())
        return false;
    if (StartsWithSolfegeSyllable(word)) {
        const QString letters = SheetSolfegeToLetters(word);
        if (!letters.isEmpty())
            return ParseChord(letters).IsValid();
    }
    return ParseChord(word).IsValid();
}

SheetLine ClassifyLine(const QString& rawLine)
{
    const QString line = ExpandTabStops(WithoutSiteTags(rawLine));
    if (line.trimmed().isEmpty())
        return SheetLine::Blank;
    // "-- Chorus" is a directive of such files; "-- Chorus --" a decorated heading.
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1String("--")) && !trimmed.endsWith(QLatin1String("--")) && ReadMetadata(line))
        return SheetLine::Metadata;
    if (ReadHeading(line))
        return SheetLine::Heading;
    if (IsTabLine(line))
        return SheetLine::Tab;
    if (IsChordLine(Tokens(line)))
        return SheetLine::Chords;
    if (ReadMetadata(line))
        return SheetLine::Metadata;
    return SheetLine::Lyric;
}

namespace {

// One pass down a sheet: each line is written out by its kind, and what the lines above
// left open (a section, a tab, the title) decides how.
class SheetWriter {
public:
    explicit SheetWriter(const QString& sheet);
    Conversion Run();

private:
    void CloseSection();
    void CloseTab();
    void EmitChords(const std::vector<Token>& chords, const QString& lyric, bool merged);
    void BlankLine();
    void HeadingLine(const QString& line);
    void TabLine(const QString& line);
    void MetadataLine(const QString& line);
    // The index of the last line taken: the lyric under the chords goes with them.
    qsizetype ChordLine(qsizetype i);
    void LyricLine(qsizetype i, bool first, bool decoration);

    QStringList lines_;
    Conversion result_;
    QStringList out_;
    Section open_ = Section::None;
    bool sectionHasLines_ = false;
    bool inTab_ = false;
    bool seenText_ = false;     // the first non-blank line has been looked at
    bool afterHeading_ = false; // an underline here decorates the line above
    qsizetype titleLine_ = -1;
};

SheetWriter::SheetWriter(const QString& sheet) : lines_(SplitLines(sheet))
{
    for (QString& line : lines_)
        line = TrimBlanksRight(ExpandTabStops(WithoutSiteTags(line)));
}

Conversion SheetWriter::Run()
{
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString& line = lines_[i];
        const SheetLine kind = ClassifyLine(line);
        if (inTab_ && kind != SheetLine::Tab)
            CloseTab();
        const bool first = !seenText_ && kind != SheetLine::Blank;
        if (kind != SheetLine::Blank)
            seenText_ = true;
        const bool decoration = afterHeading_ && IsUnderline(line);
        afterHeading_ = false;

        switch (kind) {
        case SheetLine::Blank: BlankLine(); break;
        case SheetLine::Heading: HeadingLine(line); break;
        case SheetLine::Tab: TabLine(line); break;
        case SheetLine::Metadata: MetadataLine(line); break;
        case SheetLine::Chords: i = ChordLine(i); break;
        case SheetLine::Lyric: LyricLine(i, first, decoration); break;
        }
    }
    CloseTab();
    CloseSection();
    result_.SongText = out_.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return result_;
}

void SheetWriter::CloseSection()
{
    if (open_ == Section::Chorus)
        out_ << QStringLiteral("{eoc}");
    else if (open_ == Section::Bridge)
        out_ << QStringLiteral("{eob}");
    else if (open_ == Section::Block)
        out_ << QStringLiteral("{eoblk}");
    open_ = Section::None;
}

void SheetWriter::CloseTab()
{
    if (inTab_)
        out_ << QStringLiteral("{eot}");
    inTab_ = false;
}

void SheetWriter::EmitChords(const std::vector<Token>& chords, const QString& lyric, bool merged)
{
    ++result_.ChordLines;
    result_.MergedLines += merged ? 1 : 0;
    for (const Token& t : chords)
        result_.Chords += IsChordWord(t.Text) ? 1 : 0;
    out_ << MergeAtColumns(chords, lyric);
    sectionHasLines_ = true;
}

void SheetWriter::BlankLine()
{
    if (open_ != Section::None && sectionHasLines_)
        CloseSection();
    if (!out_.isEmpty())
        out_ << QString();
}

void SheetWriter::HeadingLine(const QString& line)
{
    const Heading h = *ReadHeading(line);
    CloseSection();
    ++result_.Headings;
    if (h.Kind == Section::Chorus)
        out_ << QStringLiteral("{soc}");
    else if (h.Kind == Section::Bridge)
        out_ << QStringLiteral("{sob}");
    else
        out_ << QStringLiteral("{soblk: %1}").arg(h.Label);
    open_ = h.Kind;
    sectionHasLines_ = false;
    afterHeading_ = true;
    if (h.RestColumn >= 0) {
        const QString rest = QString(h.RestColumn, kBlank) + line.mid(h.RestColumn);
        EmitChords(Tokens(rest), QString(), false);
    }
}

void SheetWriter::TabLine(const QString& line)
{
    if (!inTab_)
        out_ << QStringLiteral("{sot}");
    inTab_ = true;
    out_ << line;
    sectionHasLines_ = true;
}

void SheetWriter::MetadataLine(const QString& line)
{
    out_ << *ReadMetadata(line);
    afterHeading_ = true;
}

// A word that names a section when it stands alone, and is sung when chords stand over it.
bool IsSungUnderChords(const QString& line)
{
    return line.trimmed().compare(QLatin1String("end"), Qt::CaseInsensitive) == 0;
}

qsizetype SheetWriter::ChordLine(qsizetype i)
{
    const std::vector<Token> chords = Tokens(lines_[i]);
    if (i + 1 < lines_.size() &&
        (ClassifyLine(lines_[i + 1]) == SheetLine::Lyric || IsSungUnderChords(lines_[i + 1]))) {
        EmitChords(chords, lines_[i + 1], true);
        return i + 1;
    }
    EmitChords(chords, QString(), false);
    return i;
}

void SheetWriter::LyricLine(qsizetype i, bool first, bool decoration)
{
    if (decoration)
        return;
    const QString& line = lines_[i];
    if (first) {
        const auto [title, artist] = SplitTitle(line);
        out_ << QStringLiteral("{title: %1}").arg(title);
        if (!artist.isEmpty())
            out_ << QStringLiteral("{artist: %1}").arg(artist);
        afterHeading_ = true;
        titleLine_ = i;
        return;
    }
    // "Title" over "Artist" or a subtitle, then a blank line.
    if (i == titleLine_ + 1 && (i + 1 == lines_.size() || ClassifyLine(lines_[i + 1]) == SheetLine::Blank)) {
        out_ << QStringLiteral("{subtitle: %1}").arg(Collapsed(line));
        afterHeading_ = true;
        return;
    }
    out_ << line;
    sectionHasLines_ = true;
}

} // namespace

Conversion Convert(const QString& sheet)
{
    return SheetWriter(sheet).Run();
}

} // namespace SheetToSong
