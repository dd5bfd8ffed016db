#include "share/TextExport.h"

#include "base/TextLines.h"
#include "convert/SheetToSong.h"

namespace {

// A negative count gives an empty string.
QString Blanks(qsizetype n)
{
    return QString(std::max<qsizetype>(n, 0), QLatin1Char(' '));
}

// The rows of a section. A row of chords with no lyric under it is followed by an empty row
// when the next would read as its lyric, as it prints: a reader, and the sheet converter,
// would put those chords on that lyric.
class Rows {
public:
    explicit Rows(QStringList& out) : out_(out) {}
    void Add(const QString& row, bool chordsAlone = false)
    {
        // The sheet converter is asked how it would read the row; only a non-blank row it calls a
        // lyric gets an empty row in front of it.
        if (lastChordsAlone_ && !row.trimmed().isEmpty() &&
            SheetToSong::ClassifyLine(row) == SheetToSong::SheetLine::Lyric)
            out_ << QString();
        out_ << row;
        lastChordsAlone_ = chordsAlone;
    }

private:
    QStringList& out_;
    bool lastChordsAlone_ = false;
};

void SectionText(const SheetSection& section, QStringList& lines)
{
    Rows out(lines);
    if (!section.Label.isEmpty())
        out.Add(section.Label + QLatin1Char(':'));
    for (const SheetLine& line : section.Lines) {
        switch (line.Type) {
        case SheetLine::Kind::Lyric: {
            if (line.Chords.isEmpty()) {
                out.Add(TrimBlanksRight(line.Text));
                break;
            }
            const TextRows rows = ChordAndLyricRows(line.Text, line.Chords);
            const bool alone = rows.Lyric.trimmed().isEmpty();
            out.Add(rows.Chords, alone);
            if (!alone)
                out.Add(rows.Lyric);
            break;
        }
        case SheetLine::Kind::Comment:
            // Boxed comments are put in brackets; italic ones lose their style.
            out.Add(line.Style == SheetLine::Look::Boxed ? QLatin1Char('[') + line.Text + QLatin1Char(']') : line.Text);
            break;
        case SheetLine::Kind::Fixed:
        case SheetLine::Kind::Title:
        case SheetLine::Kind::SubTitle: out.Add(TrimBlanksRight(line.Text)); break;
        }
    }
}

} // namespace

TextRows ChordAndLyricRows(const QString& text, const QList<SheetChord>& chords)
{
    TextRows rows;
    qsizetype rowColumns = 0, lyricColumns = 0, from = 0;
    for (const SheetChord& chord : chords) {
        // Each chord's Position is clamped between the previous chord's position and the end of
        // the text, and the lyric is copied up to that point. Example: "Hi there" with Am7 at 0
        // and G at 1. Am7 fills columns 0 to 2, so G needs column 4; three blanks go into the
        // lyric after "H", giving "Am7 G" over "H   i there".
        const qsizetype at = std::clamp<qsizetype>(chord.Position, from, text.size());
        const QString before = text.mid(from, at - from);
        rows.Lyric += before;
        lyricColumns += DisplayColumns(before);
        from = at;
        // A Position past the end of the text puts the chord that many columns beyond the lyric's
        // last column.
        qsizetype column = lyricColumns + std::max<qsizetype>(0, chord.Position - text.size());
        // One blank at least between two chord names.
        const qsizetype needed = rows.Chords.isEmpty() ? 0 : rowColumns + 1;
        if (column < needed) {
            // At the end of the text there is no syllable to push, so only the chord moves right.
            if (at < text.size()) {
                rows.Lyric += Blanks(needed - column);
                lyricColumns += needed - column;
            }
            column = needed;
        }
        rows.Chords += Blanks(column - rowColumns) + chord.Shown;
        rowColumns = column + DisplayColumns(chord.Shown);
    }
    rows.Lyric += text.mid(from);
    rows.Lyric = TrimBlanksRight(rows.Lyric);
    return rows;
}

QString SongToText(const PrintContext& context, const Song& song)
{
    QStringList out;
    for (const SongSheet& sheet : ReadSongSheets(context, song)) {
        if (!out.isEmpty())
            out << QString() << QString();
        if (!sheet.Title.isEmpty())
            out << sheet.Title;
        if (!sheet.SubTitle.isEmpty())
            out << sheet.SubTitle;
        if (!sheet.Info.isEmpty())
            out << QString() << sheet.Info;
        for (const SheetSection& section : sheet.Sections) {
            if (!out.isEmpty())
                out << QString();
            SectionText(section, out);
        }
        if (!sheet.Copyright.isEmpty())
            out << QString() << QStringLiteral("© ") + sheet.Copyright;
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
