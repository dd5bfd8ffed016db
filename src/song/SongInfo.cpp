#include "song/SongInfo.h"

#include "song/Directives.h"
#include "song/Song.h"
#include "base/TextCodec.h"
#include "base/TextLines.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace {

// Names indexed by pitch class 0..11; Name picks one table by UsesFlats.
const char* const kSharpNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
const char* const kFlatNames[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

// Semitones above C for a natural letter, either case; -1 for any other character, which ParseKey
// rejects.
int LetterPitch(QChar c)
{
    switch (c.toUpper().toLatin1()) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
    }
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

bool MusicalKey::UsesFlats() const
{
    // Major tonics F Bb Eb Ab Db Gb; their relative minors D G C F Bb Eb.
    const int major = Minor ? (Tonic + 3) % 12 : Tonic;
    return major == 5 || major == 10 || major == 3 || major == 8 || major == 1 || major == 6;
}

bool MusicalKey::SpellsFlat(int pitchClass) const
{
    // The double modulo keeps the degree in 0..11 below the tonic too: pitch 1 in A minor gives
    // ((1-9)%12+12)%12 = 4, the major third, spelled C#.
    const int degree = ((pitchClass - Tonic) % 12 + 12) % 12;
    if (Minor) {
        if (degree == 1)
            return true; // flat second
        if (degree == 4 || degree == 9 || degree == 11)
            return false; // major third, major sixth, leading note
    } else {
        if (degree == 1 || degree == 3 || degree == 8 || degree == 10)
            return true; // flat second, third, sixth, seventh
    }
    // Degrees not fixed above follow the key signature.
    return UsesFlats();
}

MusicalKey MusicalKey::Transposed(int n) const
{
    MusicalKey k = *this;
    // Tonic 2 moved by -5 gives ((-3)%12+12)%12 = 9, so the tonic never leaves 0..11.
    k.Tonic = ((Tonic + n) % 12 + 12) % 12;
    return k;
}

QString MusicalKey::Name() const
{
    // A minor key keeps its suffix as typed, so "Amin" names itself "Amin".
    const QString root = QLatin1String(UsesFlats() ? kFlatNames[Tonic] : kSharpNames[Tonic]);
    return Minor ? root + MinorSuffix : root;
}

std::optional<QString> TypedKey(const QString& text)
{
    // Returns normalized text, not a key: "g major" becomes "G major", loses its suffix, and "G"
    // is checked by ParseKey. The size test keeps "Major" alone from being stripped to nothing.
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t[0] = t[0].toUpper();
    // A major key is written by its letter alone.
    for (const char* major : {"major", "maj"})
        if (t.endsWith(QLatin1String(major), Qt::CaseInsensitive) && t.size() > qsizetype(std::strlen(major))) {
            t = t.left(t.size() - qsizetype(std::strlen(major))).trimmed();
            break;
        }
    if (!ParseKey(t))
        return std::nullopt;
    return t;
}

std::optional<MusicalKey> ParseKey(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int pc = LetterPitch(t[0]);
    // The letter must be uppercase; TypedKey capitalizes it before calling.
    if (pc < 0 || !t[0].isUpper())
        return std::nullopt;
    qsizetype i = 1;
    // ASCII '#' and 'b' or the Unicode sharp and flat signs; Cb gives -1 and B# gives 12, which
    // the wrap below turns into 11 and 0.
    if (i < t.size() && (t[i] == QLatin1Char('#') || t[i] == QChar(0x266F))) {
        pc += 1;
        ++i;
    } else if (i < t.size() && (t[i] == QLatin1Char('b') || t[i] == QChar(0x266D))) {
        pc -= 1;
        ++i;
    }
    MusicalKey key;
    key.Tonic = (pc + 12) % 12;
    const QString rest = t.mid(i);
    const QString lower = rest.trimmed().toLower();
    // Only a bare letter with an optional accidental is major here; TypedKey strips "maj" and
    // "major" before it calls.
    if (lower.isEmpty() || lower == QLatin1String("maj") || lower == QLatin1String("major")) {
        if (!lower.isEmpty())
            return std::nullopt; // "Gmajor" is rare; only plain names count as major
        return key;
    }
    if (lower == QLatin1String("m") || lower == QLatin1String("min") || lower == QLatin1String("minor")) {
        key.Minor = true;
        // Rest is untrimmed at its start, so "A min" keeps " min" as its suffix.
        key.MinorSuffix = rest;
        return key;
    }
    return std::nullopt;
}

std::optional<DirectiveParts> SplitDirective(const QString& line)
{
    qsizetype open = 0;
    while (open < line.size() && IsBlank(line[open]))
        ++open;
    if (open >= line.size() || line[open] != QLatin1Char('{'))
        return std::nullopt;
    // The last '}' closes the directive; without one after the '{', the value runs to the line
    // end, so "{title: X" still splits.
    qsizetype end = line.lastIndexOf(QLatin1Char('}'));
    if (end <= open)
        end = line.size();
    qsizetype p = open + 1;
    while (p < end && IsBlank(line[p]))
        ++p;
    const qsizetype nameStart = p;
    // Blanks are allowed around the colon: "  { Title : My Song }" gives name "title" and value
    // "My Song".
    while (p < end && line[p] != QLatin1Char(':') && !IsBlank(line[p]))
        ++p;
    DirectiveParts parts;
    parts.Name = line.mid(nameStart, p - nameStart).toLower();
    while (p < end && IsBlank(line[p]))
        ++p;
    if (p < end && line[p] == QLatin1Char(':'))
        ++p;
    while (p < end && IsBlank(line[p]))
        ++p;
    qsizetype valueEnd = end;
    while (valueEnd > p && IsBlank(line[valueEnd - 1]))
        --valueEnd;
    // ValueStart indexes the original line, leading blanks included.
    parts.ValueStart = p;
    parts.Value = line.mid(p, valueEnd - p);
    // "{}" or "{: x}" has no name and is not a directive.
    if (parts.Name.isEmpty())
        return std::nullopt;
    return parts;
}

namespace {

// Before and After frame a value that passes its field's check; for a value that fails, only a
// non-empty Before is used, with the value in quotes.
struct InfoField {
    DirectiveKind Kind;
    const char* Before; // written before the value
    const char* After;  // written after a value that makes sense
};

// In the order the line shows them, whatever the file's order.
const InfoField kInfoFields[] = {
    {DirectiveKind::Artist, "", ""},    {DirectiveKind::Composer, "", ""},  {DirectiveKind::Lyricist, "", ""},
    {DirectiveKind::Album, "", ""},     {DirectiveKind::Year, "", ""},      {DirectiveKind::Key, "Key ", ""},
    {DirectiveKind::Capo, "Capo ", ""}, {DirectiveKind::Tempo, "", " bpm"}, {DirectiveKind::Time, "", ""},
    {DirectiveKind::Duration, "", ""},
};

// The whole text must be a number: "2nd" fails.
bool PlainNumberIn(const QString& value, int low, int high)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    return ok && v >= low && v <= high;
}

} // namespace

// Values are grouped by field in kInfoFields order and kept once per field. Named meta fields come
// next, then the tags on one entry, all joined by " · ". For example, {tempo: 90}, {artist: X},
// {capo: 2} give "X · Capo 2 · 90 bpm".
QString SongInfoLine(const Song& song)
{
    QStringList values[std::size(kInfoFields)];
    QStringList metaOthers, tags;
    for (const SongLine& line : song.Lines) {
        if (line.LineType != LtDirective)
            continue;
        std::optional<DirectiveParts> d = SplitDirective(line.Text);
        if (!d || d->Value.isEmpty())
            continue;
        DirectiveKind kind = FindDirective(d->Name);
        // "{meta: composer Someone}" is treated like {composer: Someone}. A meta value without a
        // blank has no value and is skipped.
        if (kind == DirectiveKind::Meta) {
            // {meta: name value}
            const QString v = d->Value;
            const qsizetype blank = v.indexOf(QLatin1Char(' '));
            if (blank < 0)
                continue;
            const QString name = v.left(blank).toLower();
            kind = FindDirective(name);
            d->Value = v.mid(blank + 1).trimmed();
            if (d->Value.isEmpty())
                continue;
            if (name == QLatin1String("tags") || name == QLatin1String("tag")) {
                kind = DirectiveKind::Tag;
            } else if (kind == DirectiveKind::Unknown || kind == DirectiveKind::Title ||
                       kind == DirectiveKind::SubTitle) {
                // Any other field by its own name: "Arranger: Someone".
                if (kind == DirectiveKind::Unknown && !name.startsWith(QLatin1Char('_')) &&
                    !name.startsWith(QLatin1String("sort"))) {
                    const QString shown = name.left(1).toUpper() + name.mid(1) + QStringLiteral(": ") + d->Value;
                    if (!metaOthers.contains(shown))
                        metaOthers.append(shown);
                }
                continue;
            }
        }
        if (kind == DirectiveKind::Tag) {
            // "rock, ,folk" gives "#rock #folk"; a piece blank after trimming is only "#" and is
            // dropped.
            for (const QString& tag : d->Value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (const QString shown = QLatin1Char('#') + tag.trimmed(); shown.size() > 1 && !tags.contains(shown))
                    tags.append(shown);
            continue;
        }
        for (size_t k = 0; k < std::size(kInfoFields); ++k) {
            if (kind != kInfoFields[k].Kind)
                continue;
            QString shown = d->Value;
            // Values that do not mean what the field says are shown as written, alone.
            bool sensible = true;
            if (kind == DirectiveKind::Capo)
                sensible = PlainNumberIn(shown, 1, 24);
            else if (kind == DirectiveKind::Tempo)
                sensible = PlainNumberIn(shown, 1, 999);
            else if (kind == DirectiveKind::Key)
                sensible = ParseKey(shown).has_value();
            // Checked after the range test, so capo "0" shows nothing rather than Capo "0".
            if (kind == DirectiveKind::Capo && shown == QLatin1String("0"))
                break; // no capo
            // "{capo: high}" shows as Capo "high"; a tempo of "fast" has no Before and shows as
            // "fast", without " bpm".
            if (sensible)
                shown = QLatin1String(kInfoFields[k].Before) + shown + QLatin1String(kInfoFields[k].After);
            else if (*kInfoFields[k].Before)
                shown = QLatin1String(kInfoFields[k].Before) + QStringLiteral("\"") + shown + QStringLiteral("\"");
            if (!values[k].contains(shown))
                values[k].append(shown);
            break;
        }
    }
    QStringList parts;
    for (const QStringList& v : values)
        parts += v;
    parts += metaOthers;
    if (!tags.isEmpty())
        parts += tags.join(QLatin1Char(' '));
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString SectionLabel(const QString& value)
{
    // Only a value made wholly of name="text" pairs counts as attributes. It returns its label:
    // label="Verse 1" id="v" gives "Verse 1", and such a value without a label gives empty text.
    // Any other value, such as "Verse 1", comes back as it is.
    static const QRegularExpression attributes(QStringLiteral(R"re(^\s*(?:[A-Za-z_][\w-]*\s*=\s*"[^"]*"\s*)+$)re"));
    if (!attributes.match(value).hasMatch())
        return value;
    static const QRegularExpression label(QStringLiteral(R"re((?:^|\s)label\s*=\s*"([^"]*)")re"));
    return label.match(value).captured(1);
}

std::optional<qint16> TransposeDirective(const SongLine& line)
{
    if (line.LineType != LtDirective)
        return std::nullopt;
    const std::optional<DirectiveParts> d = SplitDirective(line.Text);
    if (!d || FindDirective(d->Name) != DirectiveKind::Transpose)
        return std::nullopt;
    bool ok = false;
    const int n = d->Value.trimmed().toInt(&ok);
    // The remainder keeps its sign (-14 gives -2). A value that is not a number gives 0, not
    // nullopt, so the directive still counts as present.
    return qint16(ok ? n % 12 : 0);
}

int SongCapo(const Song& song)
{
    for (const SongLine& line : song.Lines) {
        if (line.LineType != LtDirective)
            continue;
        const std::optional<DirectiveParts> d = SplitDirective(line.Text);
        if (!d || FindDirective(d->Name) != DirectiveKind::Capo)
            continue;
        bool ok = false;
        const int n = d->Value.trimmed().toInt(&ok);
        // Only the first capo directive decides; a non-number or a value outside 1..24 gives 0
        // even when a later one is valid.
        return ok && n >= 1 && n <= 24 ? n : 0;
    }
    return 0;
}

QString SongInstrument(const Song& song)
{
    for (const SongLine& line : song.Lines) {
        // Any line type whose text starts with '{' is looked at, and the name is compared as text
        // rather than through FindDirective.
        if (!line.Text.startsWith(QLatin1Char('{')))
            continue;
        const std::optional<DirectiveParts> d = SplitDirective(line.Text);
        if (d && d->Name.compare(QLatin1String("instrument"), Qt::CaseInsensitive) == 0)
            return d->Value.trimmed();
    }
    return {};
}

double InfoLineSize(double subtitleSize)
{
    // A subtitle of 12 gives 8.4; below about 8.6 the floor of 6 applies.
    return std::max(6.0, subtitleSize * 0.7);
}

QString SongCopyright(const Song& song)
{
    for (const SongLine& line : song.Lines) {
        if (line.LineType != LtDirective)
            continue;
        const std::optional<DirectiveParts> d = SplitDirective(line.Text);
        if (!d)
            continue;
        const DirectiveKind kind = FindDirective(d->Name);
        if (kind == DirectiveKind::Copyright && !d->Value.isEmpty())
            return d->Value;
        if (kind == DirectiveKind::Meta && d->Value.startsWith(QLatin1String("copyright "), Qt::CaseInsensitive))
            return d->Value.mid(10).trimmed();
    }
    return QString();
}

QList<Song> SplitAtNewSong(const Song& song)
{
    // One song shares its lines rather than copy them.
    const bool several = std::any_of(song.Lines.cbegin(), song.Lines.cend(), [](const SongLine& line) {
        if (line.LineType != LtDirective)
            return false;
        const std::optional<DirectiveParts> d = SplitDirective(line.Text);
        return d && FindDirective(d->Name) == DirectiveKind::NewSong;
    });
    // With no new-song directive the song comes back whole, as a one-element list.
    if (!several)
        return {song};
    QList<Song> songs;
    Song part = song;
    part.Lines.clear();
    // Each later part starts as a copy of the song with no lines; its title and subtitle are
    // cleared below, so a part without its own title has none.
    const Song empty = part;
    bool first = true;
    for (const SongLine& line : song.Lines) {
        const std::optional<DirectiveParts> d = line.LineType == LtDirective ? SplitDirective(line.Text) : std::nullopt;
        const DirectiveKind kind = d ? FindDirective(d->Name) : DirectiveKind::Unknown;
        // The new-song lines themselves are dropped; one at the very start leaves a first part
        // with no lines.
        if (kind == DirectiveKind::NewSong) {
            songs.append(part);
            part = empty;
            part.SongTitle.clear();
            part.SongSubTitle.clear();
            first = false;
            continue;
        }
        // In the first part title lines stay lines and the song's own title is kept. Later title
        // and subtitle lines set the part's fields instead of staying lines. For example, A,
        // {new_song}, {t:B}, x gives [A] and [x] titled B.
        if (!first && kind == DirectiveKind::Title) {
            part.SongTitle = d->Value;
            continue;
        }
        if (!first && kind == DirectiveKind::SubTitle) {
            part.SongSubTitle = d->Value;
            continue;
        }
        part.Lines.append(line);
    }
    songs.append(part);
    return songs;
}

QString SongFileTitle(const QString& path)
{
    // A FIFO or a device would block the reader.
    if (!QFileInfo(path).isFile())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // At most 64 KiB is read, so only a title near the top of the file is found.
    const QString text = DecodeText(file.read(64 * 1024)).Text;
    LineSpanCursor lines(text);
    for (LineSpan span; lines.Next(span);) {
        // Lines are trimmed, so an indented title directive counts.
        const QString line = text.mid(span.Start, span.Length).trimmed();
        if (!line.startsWith(QLatin1Char('{')))
            continue;
        const std::optional<DirectiveParts> d = SplitDirective(line);
        if (!d || FindDirective(d->Name) != DirectiveKind::Title)
            continue;
        const QString title = d->Value.trimmed();
        // The template's title hint is skipped and the search goes on to a later title.
        if (!title.isEmpty() && title != kTitleHint)
            return title;
    }
    return QString();
}
