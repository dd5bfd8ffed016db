/*
 * Reads a Song into SongSheet values, the layout-free form that the text and HTML exports write.
 * ReadSongSheets splits the file at each new song. ReadOneSheet lays each part out with the print
 * code only to learn which chords get diagrams and with what settings, then feeds every line
 * through a SheetReader. The reader always appends to the sheet's last section and carries mode
 * state from line to line: tab or grid, verbatim block, chorus recording and the current
 * transposition. A final pass trims blank lines at section ends and drops empty unnamed sections.
 */
#include "share/SongSheet.h"

#include "platform/SvgSurface.h"
#include "print/DiagramRows.h"
#include "print/SongLayout.h"
#include "song/Directives.h"
#include "song/SongFormat.h"
#include "song/SongInfo.h"

#include <QPageSize>

namespace {

using K = DirectiveKind;
using Section = SheetSection::Kind;

class SheetReader {
public:
    // Starting with an unnamed None section keeps Sections from ever being empty, which every
    // last() call below relies on.
    SheetReader(const PrintContext& context, SongSheet& out) : ctx_(context), out_(out) { Open(Section::None); }

    void Read(const SongLine& line)
    {
        // A chorus keeps every line, those of a verbatim section in it too, so that it is
        // played again whole.
        if (inChorus_ && line.LineType != LtStartChorus)
            chorus_.append(line);
        // Inside a verbatim block, ReadVerbatim consumes every line; outside one, a line whose
        // trimmed text starts with "#" is dropped.
        if (ReadVerbatim(line) || line.Text.trimmed().startsWith(QLatin1Char('#')))
            return;
        // The chorus-start line begins the recording, so chorus_ always holds that start line
        // first; ChorusAgain skips it when replaying.
        if (line.LineType == LtStartChorus) {
            inChorus_ = true;
            chorus_ = {line};
        } else if (line.LineType == LtEndChorus && inChorus_) {
            inChorus_ = false;
            lastChorus_ = chorus_;
        }
        // A transpose line sets the shift for all later chords, replacing any earlier shift rather
        // than adding to it, and shows nothing itself.
        if (const std::optional<qint16> n = TransposeDirective(line)) {
            transpose_ = *n;
            return;
        }
        Shown(line);
    }

private:
    // Before opening, a trailing unnamed section with no lines is removed, so repeated opens and
    // closes leave no empty stretches.
    void Open(Section kind, const QString& label = QString())
    {
        // An empty unnamed stretch between two sections says nothing.
        if (!out_.Sections.isEmpty() && out_.Sections.last().Lines.isEmpty() && out_.Sections.last().Label.isEmpty())
            out_.Sections.removeLast();
        out_.Sections.append({kind, label, {}});
    }
    void Close()
    {
        // After a section ends, later lines go into a fresh unnamed None section. When the last
        // section already is one, nothing is opened, so a second Close is harmless.
        if (out_.Sections.last().Type != Section::None || !out_.Sections.last().Label.isEmpty())
            Open(Section::None);
    }
    void Add(const SheetLine& line) { out_.Sections.last().Lines.append(line); }
    void AddText(SheetLine::Kind kind, const QString& text, SheetLine::Look look = SheetLine::Look::Plain)
    {
        SheetLine l;
        l.Type = kind;
        l.Text = text;
        l.Style = look;
        Add(l);
    }

    // While a verbatim block is open, this returns true for every line. The matching end directive
    // clears the block and closes its section. Any other line is kept as written: as a Lyric in a
    // text block so it wraps, and as Fixed otherwise, unless the block is hidden.
    bool ReadVerbatim(const SongLine& line)
    {
        if (verbatimEnd_ == K::Unknown)
            return false;
        if (line.LineType == LtDirective) {
            const std::optional<DirectiveParts> d = SplitDirective(line.Text);
            if (d && FindDirective(d->Name) == verbatimEnd_) {
                verbatimEnd_ = K::Unknown;
                Close();
                return true;
            }
        }
        if (!hideVerbatim_)
            AddText(out_.Sections.last().Type == Section::TextBlock ? SheetLine::Kind::Lyric : SheetLine::Kind::Fixed,
                    line.Text);
        return true;
    }

    void Shown(const SongLine& line)
    {
        switch (line.LineType) {
        case LtDirective: Directive(line); return;
        case LtLyric:
            // In a tab or grid, a chorded lyric line is flattened back to text by
            // LyricLineToString and kept as Fixed, so its columns stay as written.
            if (inTab_)
                AddText(SheetLine::Kind::Fixed, LyricLineToString(line));
            else
                Lyric(line);
            return;
        case LtComment: AddText(SheetLine::Kind::Comment, line.Text); return;
        case LtStartChorus: Open(Section::Chorus, QStringLiteral("Chorus")); return;
        case LtStartBridge: Open(Section::Bridge, QStringLiteral("Bridge")); return;
        case LtStartBlock: Open(Section::Part, line.Text); return;
        case LtStartTab:
            inTab_ = true;
            Open(Section::Tab);
            return;
        // Ending a tab also clears inTab_, then closes the section like the other end lines.
        case LtEndTab: inTab_ = false; [[fallthrough]];
        case LtEndChorus:
        case LtEndBridge:
        case LtEndBlock: Close(); return;
        default: return; // page and column flow mean nothing off paper
        }
    }

    void Lyric(const SongLine& line)
    {
        SheetLine l;
        // ChordsOnly drops the text of lines that have chords, while lines without chords keep
        // theirs. LyricsOnly keeps the text but drops every chord.
        l.Text = ctx_.Options.ChordsOnly && !line.Chords.isEmpty() ? QString() : line.Text;
        if (ctx_.Options.LyricsOnly) {
            Add(l);
            return;
        }
        for (const ChordMark& mark : line.Chords) {
            // Each chord is transposed first by the current shift, when there is one, then written
            // in the chosen notation; its Position is kept as given.
            const QString text = transpose_ != 0 ? TransposedChordText(mark.Chord, transpose_) : mark.Chord;
            l.Chords.append({ShownChord(text, ctx_.Options.Notation), mark.Position});
        }
        Add(l);
    }

    void Directive(const SongLine& line)
    {
        const std::optional<DirectiveParts> d = SplitDirective(line.Text);
        if (!d)
            return;
        // A directive bound to an instrument is re-read as an unbound line only when the
        // instrument matches the current one, and then goes through Read like a whole line.
        // Otherwise it is dropped.
        if (const InstrumentDirective i = SplitInstrument(d->Name); !i.Instrument.isEmpty()) {
            if (InstrumentMatches(i.Instrument, ctx_.Options.InstrumentName()))
                Read(LineWithoutInstrument(FindDirective(i.Name), d->Value));
            return;
        }
        const K kind = FindDirective(d->Name);
        const QString label = SectionLabel(d->Value);
        switch (kind) {
        case K::CommentItalic: AddText(SheetLine::Kind::Comment, d->Value, SheetLine::Look::Italic); return;
        case K::ColumnBreak:
            if (d->Name != QLatin1String("cb"))
                return;
            [[fallthrough]];
        case K::CommentBox: AddText(SheetLine::Kind::Comment, d->Value, SheetLine::Look::Boxed); return;
        // A chorus start records from this directive line and is labelled "Chorus" when the
        // directive gives no label.
        case K::StartOfChorus:
            inChorus_ = true;
            chorus_ = {line};
            Open(Section::Chorus, label.isEmpty() ? QStringLiteral("Chorus") : label);
            return;
        case K::StartOfBridge: Open(Section::Bridge, label.isEmpty() ? QStringLiteral("Bridge") : label); return;
        case K::StartOfVerse: Open(Section::Verse, label); return;
        case K::StartOfPart: Open(Section::Part, label); return;
        // Tab and grid both set inTab_, so their lyric lines are kept as Fixed text.
        case K::StartOfTab:
            inTab_ = true;
            Open(Section::Tab, label);
            return;
        case K::StartOfGrid:
            inTab_ = true;
            Open(Section::Grid, label);
            return;
        case K::EndOfTab:
        case K::EndOfGrid: inTab_ = false; [[fallthrough]];
        // When a chorus is being recorded, the recording ends here and becomes the one {chorus}
        // replays.
        case K::EndOfChorus:
            if (inChorus_) {
                inChorus_ = false;
                lastChorus_ = chorus_;
            }
            [[fallthrough]];
        case K::EndOfVerse:
        case K::EndOfPart:
        case K::EndOfBridge: Close(); return;
        case K::StartOfAbc:
        case K::StartOfLy:
        case K::StartOfSvg:
        case K::StartOfTextblock:
            // Remembers which directive ends the block. SVG blocks are hidden and open no section;
            // text blocks become TextBlock sections, and ABC and LilyPond blocks become Notation
            // sections.
            verbatimEnd_ = VerbatimSectionEnd(kind);
            hideVerbatim_ = kind == K::StartOfSvg;
            if (!hideVerbatim_)
                Open(kind == K::StartOfTextblock ? Section::TextBlock : Section::Notation, label);
            return;
        case K::Chorus: ChorusAgain(d->Value); return;
        case K::Title: AddText(SheetLine::Kind::Title, d->Value); return;
        case K::SubTitle: AddText(SheetLine::Kind::SubTitle, d->Value); return;
        default: return;
        }
    }

    void ChorusAgain(const QString& label)
    {
        const QString shown = label.isEmpty() ? QStringLiteral("Chorus") : label;
        // Only a labelled, empty chorus section is written in three cases: when the settings ask
        // for labels only, when no chorus has been recorded yet, or while a replay is already
        // running. The last case keeps a {chorus} met during a replay from starting another
        // replay.
        if (ctx_.Options.ChorusLabelOnly || lastChorus_.isEmpty() || replaying_) {
            Open(Section::Chorus, shown);
            Close();
            return;
        }
        // The recorded lines are copied before the replay, and the copy is put back afterwards, so
        // the next {chorus} repeats these same lines whatever the replay records.
        const QList<SongLine> again = lastChorus_;
        replaying_ = true;
        Open(Section::Chorus, shown);
        // Index 0 is the chorus-start line; it is skipped so the section opened just above is not
        // opened again.
        for (qsizetype i = 1; i < again.size(); ++i)
            Read(again[i]);
        Close();
        replaying_ = false;
        lastChorus_ = again;
    }

    const PrintContext& ctx_;
    SongSheet& out_;
    bool inTab_ = false, inChorus_ = false, replaying_ = false, hideVerbatim_ = false;
    K verbatimEnd_ = K::Unknown;
    qint16 transpose_ = 0;
    QList<SongLine> chorus_, lastChorus_;
};

SongSheet ReadOneSheet(const PrintContext& context, const Song& song)
{
    SongSheet sheet;
    // The print's own reading gives the chords that get diagrams and the diagram settings.
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    // The measuring surface is twenty A4 pages wide and twenty high, in points.
    SvgSurface measure(a4.width() * 20, a4.height() * 20);
    PrintContext quiet = context;
    // The layout runs with reduction reports and the lyrics-only and chords-only choices turned
    // off, so it gathers every chord the song uses. A chord joins DiagramChords only when
    // PrintsDiagram accepts it for the printed song.
    quiet.Options.ReportReductions = false;
    quiet.Options.LyricsOnly = quiet.Options.ChordsOnly = false;
    SongMarkup markup = LayOutSong(quiet, measure, song, false);
    for (const ChordSymbol& chord : std::as_const(markup.UsedChords))
        if (PrintsDiagram(markup.Printed, chord))
            sheet.DiagramChords.append(chord);
    sheet.Printed = std::move(markup.Printed);
    sheet.Title = song.SongTitle.trimmed();
    sheet.SubTitle = song.SongSubTitle.trimmed();
    sheet.Info = SongInfoLine(song);
    sheet.Copyright = SongCopyright(song);

    // The reader uses the caller's settings narrowed to this song, not the quiet copy, so
    // lyrics-only and chords-only do apply to the sheet's lines.
    const PrintContext own = context.ForSong(song);
    SheetReader reader(own, sheet);
    for (const SongLine& line : song.Lines)
        reader.Read(line);
    // Blank lines at a section's ends only push it apart from the next.
    for (SheetSection& s : sheet.Sections) {
        auto blank = [](const SheetLine& l) {
            return l.Type == SheetLine::Kind::Lyric && l.Chords.isEmpty() && l.Text.trimmed().isEmpty();
        };
        while (!s.Lines.isEmpty() && blank(s.Lines.first()))
            s.Lines.removeFirst();
        while (!s.Lines.isEmpty() && blank(s.Lines.last()))
            s.Lines.removeLast();
    }
    // An unnamed section left with no lines after trimming is removed. A labelled one stays even
    // when empty, so a bare heading such as a Chorus label is still shown.
    sheet.Sections.removeIf([](const SheetSection& s) { return s.Lines.isEmpty() && s.Label.isEmpty(); });
    return sheet;
}

} // namespace

// SplitAtNewSong gives the parts, and each is read with its own reader, so choruses and
// transposition do not carry over from one song to the next.
QList<SongSheet> ReadSongSheets(const PrintContext& context, const Song& song)
{
    QList<SongSheet> sheets;
    for (const Song& part : SplitAtNewSong(song))
        sheets.append(ReadOneSheet(context, part));
    return sheets;
}
