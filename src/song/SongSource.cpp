/*
 * Keeps a song file's own text so that saving rewrites only what changed. SplitSourceLines cuts
 * the read text into lines with their ends, and NoteSource records beside them what the song held
 * at load. At save, WriteKeptSongText runs KeptWriter, which pairs the recorded body with the
 * song's current lines through MatchLines. It then walks the source lines in order, copying
 * unchanged ones, dropping removed ones and writing new song lines where the replaced ones stood.
 * Titles, settings and fingerings are compared on their own, and what has no line in the file goes
 * after the last title line or at the top.
 */
#include "song/SongSource.h"

#include "song/SongFormat.h"
#include "base/TextLines.h"
#include "theory/SheetConversion.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <vector>

// Raw and End are cut apart so a line's content can be compared or replaced while its own line end
// is written back unchanged.
QList<SourceLine> SplitSourceLines(const QString& text)
{
    QList<SourceLine> lines;
    for (const LineSpan& s : LineSpans(text)) {
        SourceLine line;
        line.Raw = text.mid(s.Start, s.Length);
        line.End = text.mid(s.Start + s.Length, s.EndLength);
        lines.append(std::move(line));
    }
    return lines;
}

// Must run after the song has been read from these lines, since it copies the song's body, titles
// and settings as they stand then; those copies are what KeptWriter compares against at save.
// Fingerings below firstOwnDef, and those read from a kept line, are left out, so only fingerings
// the writer must write itself are compared.
void NoteSource(SongSource& source, QList<SourceLine> lines, const Song& song, qsizetype firstOwnDef)
{
    source.Lines = std::move(lines);
    source.Body = song.Lines;
    source.Title = song.SongTitle;
    source.SubTitle = song.SongSubTitle;
    source.Defs.clear();
    for (qsizetype k = firstOwnDef; k < song.ChordDefs.size(); ++k)
        if (!song.ChordDefs[k].FromLine)
            source.Defs.append(song.ChordDefs[k]);
    source.Settings = PageSetupLines(song);
    // The first non-empty line end becomes the one new lines take; if no line has one (no lines,
    // or one line without an end), the default stays.
    for (const SourceLine& line : std::as_const(source.Lines))
        if (!line.End.isEmpty()) {
            source.LineEnd = line.End;
            break;
        }
}

namespace {

// Beyond this many cells the lines between the common head and tail count as all changed.
constexpr qsizetype kMaxMatchCells = 4'000'000;

// A hash over the text, line type and each chord mark's name and position, used to fill the table
// cheaply; MatchLines still checks a hash hit with == before pairing, since different lines can
// share a hash.
size_t LineHash(const SongLine& line)
{
    size_t h = qHash(line.Text, line.LineType);
    for (const ChordMark& mark : line.Chords)
        h = qHashMulti(h, mark.Chord, mark.Position);
    return h;
}

} // namespace

// Lines equal at the start and at the end are paired first without the table, so an edit in one
// place costs only the lines around it. Example: before A B C D, after A X C D gives a head of 1
// and a tail of 2, leaving B against X, and the result [0, -1, 2, 3].
QList<int> MatchLines(const QList<SongLine>& before, const QList<SongLine>& after)
{
    QList<int> match(before.size(), -1);
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        match[head] = int(head);
        ++head;
    }
    qsizetype endA = before.size(), endB = after.size();
    // The endA > head and endB > head bounds keep the tail from reusing a line the head already
    // paired, as when one list is a prefix of the other.
    while (endA > head && endB > head && before[endA - 1] == after[endB - 1]) {
        --endA;
        --endB;
        match[endA] = int(endB);
    }
    const qsizetype n = endA - head, m = endB - head;
    // With either middle empty nothing is left to pair; past kMaxMatchCells the middle stays
    // unpaired, so its old lines are dropped and the new ones written fresh. The cap also keeps
    // the shorter middle at 2000 lines or fewer, so every entry fits in quint16.
    if (n == 0 || m == 0 || n * m > kMaxMatchCells)
        return match;
    std::vector<size_t> ha(n), hb(m);
    for (qsizetype i = 0; i < n; ++i)
        ha[i] = LineHash(before[head + i]);
    for (qsizetype j = 0; j < m; ++j)
        hb[j] = LineHash(after[head + j]);
    // Lengths of the longest common subsequence of the two tails from (i, j).
    const qsizetype width = m + 1;
    // length[i * width + j] is the common subsequence length of the middles from i and j; the
    // extra row and column are the zero cases the loops read at i + 1 and j + 1.
    std::vector<quint16> length((n + 1) * width, 0);
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            length[i * width + j] = ha[i] == hb[j] ? quint16(length[(i + 1) * width + j + 1] + 1)
                                                   : std::max(length[(i + 1) * width + j], length[i * width + j + 1]);
    qsizetype i = 0, j = 0;
    // A pair is taken only when the lines are truly equal; otherwise the walk steps along the side
    // that keeps the longer common subsequence, skipping a line of before on ties.
    while (i < n && j < m) {
        if (ha[i] == hb[j] && before[head + i] == after[head + j]) {
            match[head + i] = int(head + j);
            ++i;
            ++j;
        } else if (length[(i + 1) * width + j] >= length[i * width + j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return match;
}

namespace {

// A title line with another title, its spelling kept: "{title: Old}" to "{title: New}".
QString WithArgument(const QString& raw, DirectiveKind kind, const QString& argument)
{
    const qsizetype colon = raw.indexOf(QLatin1Char(':'));
    const qsizetype close = raw.lastIndexOf(QLatin1Char('}'));
    // Without a colon, or with the last brace before it, the line is not in this shape and is
    // written afresh in the program's spelling.
    if (colon < 0 || close < colon)
        return TitleLine(kind, argument);
    // Spaces after the colon and before the brace are kept and only what lies between is replaced:
    // "{title: Old}" gives start 8 and end 11, and "New" yields "{title: New}".
    qsizetype start = colon + 1;
    while (start < close && raw[start] == QLatin1Char(' '))
        ++start;
    qsizetype end = close;
    while (end > start && raw[end - 1] == QLatin1Char(' '))
        --end;
    return raw.left(start) + argument + raw.mid(end);
}

// The constructor does all the comparing; Text then runs once, in source order, with cursor_ as
// the index of the next song line not yet written, so each song line is reached once and in order.
class KeptWriter {
public:
    KeptWriter(const Song& song) : song_(song), source_(*song.Source)
    {
        match_ = MatchLines(source_.Body, song.Lines);
        // For each line as read, the song's line that the next unchanged one became.
        nextMatch_.resize(match_.size() + 1);
        // For each source body line, the song index of the first paired line at or after it, and
        // the song's size past the end. Example: match_ [0, -1, -1, 3] in a four-line song gives
        // [0, 3, 3, 3, 4].
        nextMatch_[match_.size()] = int(song.Lines.size());
        for (qsizetype j = match_.size() - 1; j >= 0; --j)
            nextMatch_[j] = match_[j] >= 0 ? match_[j] : nextMatch_[j + 1];
        NoteChangedSettings();
        NoteKeptDefinitions();
    }

    // A missing title goes first of all; Header() then runs once, right after the last title or
    // subtitle line, or at the top when the file has neither.
    QString Text()
    {
        const QList<SourceLine>& lines = source_.Lines;
        qsizetype headerAt = -1; // the titles' lines; what the file lacks goes after them
        for (qsizetype k = 0; k < lines.size(); ++k)
            if (lines[k].What == SourceLine::Role::Title || lines[k].What == SourceLine::Role::SubTitle)
                headerAt = k;
        if (!HasLine(SourceLine::Role::Title) && NotBlank(song_.SongTitle))
            Fresh(TitleLine(DirectiveKind::Title, song_.SongTitle));
        if (headerAt < 0)
            Header();
        for (qsizetype k = 0; k < lines.size(); ++k) {
            Write(lines[k]);
            if (k == headerAt)
                Header();
        }
        // Song lines after the last paired source line, such as lines added at the end, are
        // written here.
        WriteSongLinesUpTo(song_.Lines.size());
        return Joined();
    }

private:
    struct Out {
        QString Text;
        QString End;
    };

    bool HasLine(SourceLine::Role role) const
    {
        return std::any_of(source_.Lines.cbegin(), source_.Lines.cend(),
                           [role](const SourceLine& l) { return l.What == role; });
    }

    // Fresh lines take the file's line end; kept lines keep their own, even an empty one.
    void Fresh(const QString& text) { out_.append({text, source_.LineEnd}); }
    void Kept(const SourceLine& line) { out_.append({line.Raw, line.End}); }

    // A setting counts as changed when its line differs from the one recorded at load, or its key
    // was not recorded then, since a missing key reads as an empty string.
    void NoteChangedSettings()
    {
        QHash<QString, QString> then;
        for (const auto& [key, line] : source_.Settings)
            then.insert(key, line);
        for (const auto& [key, line] : PageSetupLines(song_))
            if (then.value(key) != line)
                changed_.append({key, line});
    }

    // The fingerings the song owns now that it had when read, each matched once.
    void NoteKeptDefinitions()
    {
        for (const ChordDef& def : song_.ChordDefs)
            if (!def.FromLine)
                defsNow_.append(def);
        QList<bool> used(defsNow_.size(), false);
        defKept_.fill(false, source_.Defs.size());
        // Each recorded fingering claims the first equal unclaimed one now, so duplicates pair one
        // for one: two equal recorded lines need two equal fingerings now to both be kept. Those
        // left unclaimed now are new and go to the header.
        for (qsizetype k = 0; k < source_.Defs.size(); ++k)
            for (qsizetype j = 0; j < defsNow_.size(); ++j)
                if (!used[j] && defsNow_[j] == source_.Defs[k]) {
                    used[j] = true;
                    defKept_[k] = true;
                    break;
                }
        newDefs_.clear();
        for (qsizetype j = 0; j < defsNow_.size(); ++j)
            if (!used[j])
                newDefs_.append(defsNow_[j]);
    }

    // What the song has now and the file had no line for: a subtitle, changed settings, new
    // fingerings.
    void Header()
    {
        // Each part is written only where the file has no line of its own for it; a changed
        // setting that has one is rewritten in place by Write instead.
        if (!HasLine(SourceLine::Role::SubTitle) && NotBlank(song_.SongSubTitle))
            Fresh(TitleLine(DirectiveKind::SubTitle, song_.SongSubTitle));
        for (const auto& [key, line] : changed_)
            if (!HasSettingLine(key))
                Fresh(line);
        for (const ChordDef& def : newDefs_)
            Fresh(ChordDefLine(def));
    }

    bool HasSettingLine(const QString& key) const
    {
        return std::any_of(source_.Lines.cbegin(), source_.Lines.cend(),
                           [&key](const SourceLine& l) { return l.What == SourceLine::Role::Setting && l.Key == key; });
    }

    // Lines SongLineText cannot render are skipped but still counted, so cursor_ always ends at
    // limit.
    void WriteSongLinesUpTo(qsizetype limit)
    {
        for (; cursor_ < limit; ++cursor_)
            if (const std::optional<QString> text = SongLineText(song_.Lines[cursor_]))
                Fresh(*text);
    }

    void WriteTitle(const SourceLine& line, DirectiveKind kind, const QString& then, const QString& now)
    {
        // An unchanged title keeps its line untouched, a changed one keeps the line's spelling
        // around the new text, and one now blank drops the line.
        if (now == then)
            Kept(line);
        else if (NotBlank(now))
            out_.append({WithArgument(line.Raw, kind, now), line.End});
    }

    void Write(const SourceLine& line)
    {
        switch (line.What) {
        case SourceLine::Role::Body:
            // New and changed lines stand where the lines they replace stood.
            if (match_[line.Index] < 0) {
                // An unpaired line writes nothing of its own: the song lines up to the next paired
                // one take its place. An isolated bar line whose chords alone changed is rewritten
                // in its own layout and consumes that one song line.
                if (const std::optional<QString> bars = ChangedBarLine(line)) {
                    out_.append({*bars, line.End});
                    ++cursor_;
                    break;
                }
                WriteSongLinesUpTo(nextMatch_[line.Index]);
            } else {
                // New song lines before this one are written first, then the line as read, and the
                // cursor moves past its partner.
                WriteSongLinesUpTo(match_[line.Index]);
                Kept(line);
                cursor_ = match_[line.Index] + 1;
            }
            break;
        case SourceLine::Role::Title: WriteTitle(line, DirectiveKind::Title, source_.Title, song_.SongTitle); break;
        case SourceLine::Role::SubTitle:
            WriteTitle(line, DirectiveKind::SubTitle, source_.SubTitle, song_.SongSubTitle);
            break;
        case SourceLine::Role::Setting: {
            // A changed setting replaces its first line in the file; later lines with the same key
            // are dropped so the setting appears once.
            const auto it = std::find_if(changed_.cbegin(), changed_.cend(),
                                         [&line](const auto& c) { return c.first == line.Key; });
            if (it == changed_.cend())
                Kept(line);
            else if (!settingsWritten_.contains(line.Key)) {
                out_.append({it->second, line.End});
                settingsWritten_.insert(line.Key);
            }
            break;
        }
        case SourceLine::Role::Definition:
            // A recorded fingering with no equal one now was removed or changed, so its line is
            // left out; a changed one is written as new in the header. QList::value gives false
            // for an index out of range.
            if (defKept_.value(line.Index))
                Kept(line);
            break;
        case SourceLine::Role::Kept: Kept(line); break;
        }
    }

    // A line of bar notation whose chords alone changed (transposed) stays bar notation: the
    // one line that replaces it has the same marks at the same places.
    std::optional<QString> ChangedBarLine(const SourceLine& line) const
    {
        const int j = line.Index;
        // Only a line whose neighbours both stay, and which exactly one song line replaces,
        // qualifies; tabs are expanded before the layout is tested.
        const bool alone = (j == 0 || match_[j - 1] >= 0) && (j + 1 == match_.size() || match_[j + 1] >= 0);
        QString expanded = line.Raw;
        ExpandTabs(expanded);
        if (!alone || nextMatch_[j] - cursor_ != 1 || !IsBarNotationLine(TrimBlanks(expanded)))
            return std::nullopt;
        // The replacement must keep the text, type, mark count and each mark's position; only
        // chord names may differ.
        const SongLine& before = source_.Body[j];
        const SongLine& after = song_.Lines[cursor_];
        if (after.LineType != before.LineType || after.Text != before.Text ||
            after.Chords.size() != before.Chords.size())
            return std::nullopt;
        QStringList chords; // the new name of each word between the bars, in order
        for (qsizetype k = 0; k < before.Chords.size(); ++k) {
            if (after.Chords[k].Position != before.Chords[k].Position)
                return std::nullopt;
            // Marks spelled "'|" are left out, so the list must then hold one entry per word; an
            // unchanged chord gets an empty name so its word is kept as written.
            if (before.Chords[k].Chord != QLatin1String("'|"))
                chords << (before.Chords[k].Chord == after.Chords[k].Chord ? QString() : after.Chords[k].Chord);
        }
        // The words of the line as written, each replaced by its new name where it changed.
        static const QRegularExpression word(QStringLiteral("[^|\\s]+"));
        QString raw = line.Raw;
        QList<QRegularExpressionMatch> words;
        for (auto it = word.globalMatch(raw); it.hasNext();)
            words << it.next();
        // If words and chords do not pair one to one, the line is not rewritten.
        if (words.size() != chords.size())
            return std::nullopt;
        // Replacing from the last word back keeps earlier words' offsets valid when a new name has
        // another length.
        for (qsizetype k = words.size() - 1; k >= 0; --k)
            if (!chords[k].isEmpty())
                raw.replace(words[k].capturedStart(), words[k].capturedLength(), chords[k]);
        return raw;
    }

    // Every line but the last ends; the last ends as the file's last line did.
    QString Joined()
    {
        // The last line takes the file's last end, which may be empty, so a file that ended
        // without a line end still does; with no source lines the default end is used.
        const QString lastEnd = source_.Lines.isEmpty() ? source_.LineEnd : source_.Lines.last().End;
        QString text;
        qsizetype size = 0;
        for (const Out& o : std::as_const(out_))
            size += o.Text.size() + 2;
        text.reserve(size);
        for (qsizetype k = 0; k < out_.size(); ++k) {
            text += out_[k].Text;
            if (k + 1 == out_.size())
                text += lastEnd;
            else
                text += out_[k].End.isEmpty() ? source_.LineEnd : out_[k].End;
        }
        return text;
    }

    const Song& song_;
    const SongSource& source_;
    QList<int> match_;
    QList<int> nextMatch_;
    qsizetype cursor_ = 0;
    QList<QPair<QString, QString>> changed_;
    QSet<QString> settingsWritten_;
    QList<ChordDef> defsNow_;
    QList<bool> defKept_;
    QList<ChordDef> newDefs_;
    QList<Out> out_;
};

} // namespace

// song.Source must be set, since the writer's constructor dereferences it.
QString WriteKeptSongText(const Song& song)
{
    return KeptWriter(song).Text();
}
