/*
 * Turns songs into a single HTML document. Each Song is read into one or more SongSheet values,
 * and every sheet becomes an article holding a header, its chord diagrams as inline SVG and its
 * sections. SongsToHtml drives the whole path: SheetHtml builds one article, SectionHtml builds
 * one section, and LyricHtml lays out a lyric line as word boxes whose pieces each carry a chord
 * over their syllable. The stylesheet in kStyle is written into the page head, so the class names
 * written here (w, ch, c, y, blank, label, chorus, bridge, keys and the rest) must keep matching
 * its rules. Text taken from a sheet passes through EscapeXml wherever it is written as markup
 * text.
 */
#include "share/HtmlExport.h"

#include "platform/SvgSurface.h"
#include "print/ChordDiagram.h"
#include "share/SongSheet.h"

namespace {

// The palette lives in custom properties (--paper, --ink, --muted, --chord, --rule), so the
// dark-scheme and print blocks only reassign them. A chord box (.ch) is an inline block that
// stacks the chord name (.c, a block) over its syllable (.y, a block). An empty .y gets a no-break
// space, so a chord with nothing under it still keeps its row height. Print puts a page break
// after the contents and before each later song.
const char* const kStyle = R"css(
:root { color-scheme: light dark; --paper: #fff; --ink: #1a1a1a; --muted: #5a5a5a; --chord: #b3261e; --rule: #c9c9c9; }
@media (prefers-color-scheme: dark) {
  :root { --paper: #121212; --ink: #ececec; --muted: #a8a8a8; --chord: #ff8a80; --rule: #4a4a4a; }
}
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; }
body { margin: 0 auto; padding: 1rem; max-width: 50rem; background: var(--paper); color: var(--ink);
  font: 1.05rem/1.35 "Liberation Sans", Arial, Helvetica, sans-serif; overflow-wrap: anywhere; }
h1 { font-size: 1.6rem; margin: 0 0 .2rem; text-align: center; }
header { margin-bottom: 1rem; }
header p { margin: 0; text-align: center; }
.subtitle { font-size: 1.15rem; }
.info { color: var(--muted); font-size: .95rem; }
.song + .song { margin-top: 2.5rem; border-top: 1px solid var(--rule); padding-top: 1.5rem; }
.contents ol { padding-left: 1.6rem; }
.contents a { color: inherit; }
.diagrams { display: flex; flex-wrap: wrap; align-items: flex-end; gap: .4rem 1rem; margin: 0 0 1rem; }
.diagrams svg { display: block; }
.keys svg { color: #000; --paper: #fff; background: #fff; }
section { margin: 0 0 1rem; }
.label { font-size: 1rem; font-style: italic; margin: 0 0 .2rem; color: var(--muted); }
.chorus { border-left: 3px solid var(--chord); padding-left: .75rem; }
.bridge { border-left: 3px dotted var(--muted); padding-left: .75rem; }
.line { white-space: pre-wrap; min-height: 1.35em; }
.w { display: inline-block; max-width: 100%; }
.ch { display: inline-block; vertical-align: baseline; max-width: 100%; }
.c { display: block; color: var(--chord); font-weight: bold; font-size: .9em; line-height: 1.25; padding-right: .35em; white-space: pre; }
.y { display: block; white-space: pre-wrap; }
.y:empty::before { content: "\a0"; }
.blank { height: .8em; }
.comment { margin: .3rem 0; color: var(--muted); }
.comment.italic { font-style: italic; }
.comment.boxed { display: inline-block; border: 1px solid currentColor; padding: 0 .4rem; }
pre { font: .9rem/1.3 "DejaVu Sans Mono", "Liberation Mono", monospace; margin: 0 0 .3rem; overflow-x: auto; max-width: 100%; }
.copyright { margin-top: 1rem; font-size: .85rem; color: var(--muted); text-align: center; }
@media print {
  :root { --paper: #fff; --ink: #000; --muted: #333; --chord: #000; --rule: #999; }
  body { max-width: none; padding: 0; font-size: 11pt; }
  .contents { break-after: page; }
  .song + .song { break-before: page; border: 0; margin: 0; padding: 0; }
  .line, pre, .diagrams svg { break-inside: avoid; }
  a { text-decoration: none; }
}
)css";

// One part of a word: the text from a chord (or the line's start) to the next chord.
struct Piece {
    // Null for the text before a word's first chord; such a piece is written as bare text, with no
    // chord box.
    const SheetChord* Chord = nullptr;
    QString Text;
};

// A chorded piece becomes a .ch box with the chord name over the text. The text span may be empty,
// for example for a chord past the line's end or one standing on a blank.
QString PieceHtml(const Piece& p)
{
    if (!p.Chord)
        return EscapeXml(p.Text);
    return QStringLiteral("<span class=\"ch\"><span class=\"c\">") + EscapeXml(p.Chord->Shown) +
           QStringLiteral("</span><span class=\"y\">") + EscapeXml(p.Text) + QStringLiteral("</span></span>");
}

// A lyric line: each chord over the start of its syllable, in a box that moves with it;
// blanks are where the line wraps. The pieces of a word are boxed together, so that they go
// to the next line as one unless the word is wider than the screen (a long word, or a line of
// a script written without blanks): then it wraps inside, rather than run off a phone.
QString LyricHtml(const SheetLine& line)
{
    const QString& text = line.Text;
    QString out = QStringLiteral("<div class=\"line\">");
    QList<Piece> word;
    // Writes the pieces gathered for one word. A word of two or more pieces is wrapped in a .w box
    // so its syllables wrap together; a single piece goes out alone.
    auto flushWord = [&] {
        if (word.isEmpty())
            return;
        const bool group = word.size() > 1;
        if (group)
            out += QStringLiteral("<span class=\"w\">");
        for (const Piece& p : std::as_const(word))
            out += PieceHtml(p);
        if (group)
            out += QStringLiteral("</span>");
        word.clear();
    };
    qsizetype next = 0; // the next chord
    // The loop runs one step past the text, so at i == text.size() every chord not yet placed,
    // including any whose Position lies beyond the end, is attached with empty text. Chords are
    // taken in list order, each as soon as its Position is reached. Example: "Hallelujah" with C
    // at 0 and G at 3 gives the pieces {C,"Hal"} and {G,"lelujah"}, boxed together as one word.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        while (next < line.Chords.size() && (line.Chords[next].Position <= i || i == text.size())) {
            word.append({&line.Chords[next++], QString()});
        }
        if (i == text.size())
            break;
        const QChar c = text[i];
        // A blank or tab ends the word and is written as is; under pre-wrap it is where the line
        // may break. A chord standing on a blank has already been added to the word, so it goes
        // out as a box with an empty syllable.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            flushWord();
            out += c;
            continue;
        }
        // This is text before the word's first chord: "ab" with a chord at 1 gives {null,"a"} and
        // then {chord,"b"}.
        if (word.isEmpty())
            word.append({nullptr, QString()});
        word.last().Text += c;
    }
    flushWord();
    return out + QStringLiteral("</div>");
}

// Unlisted kinds and None map to "lyrics"; only chorus and bridge have their own rules in kStyle.
QString SectionClass(SheetSection::Kind kind)
{
    switch (kind) {
    case SheetSection::Kind::Verse: return QStringLiteral("verse");
    case SheetSection::Kind::Chorus: return QStringLiteral("chorus");
    case SheetSection::Kind::Bridge: return QStringLiteral("bridge");
    case SheetSection::Kind::Part: return QStringLiteral("part");
    case SheetSection::Kind::Tab: return QStringLiteral("tab");
    case SheetSection::Kind::Grid: return QStringLiteral("grid");
    case SheetSection::Kind::Notation: return QStringLiteral("notation");
    case SheetSection::Kind::TextBlock: return QStringLiteral("textblock");
    case SheetSection::Kind::None: break;
    }
    return QStringLiteral("lyrics");
}

QString SectionHtml(const SheetSection& section)
{
    QString out = QStringLiteral("<section class=\"") + SectionClass(section.Type) + QStringLiteral("\">\n");
    if (!section.Label.isEmpty())
        out += QStringLiteral("<h2 class=\"label\">") + EscapeXml(section.Label) + QStringLiteral("</h2>\n");
    QStringList fixed; // tablature lines wait to become one block
    // Consecutive Fixed lines are collected and written as one pre block, so a tab keeps its
    // columns aligned in a single scrollable box. The block is flushed when any other kind of line
    // arrives and once more after the loop.
    auto flushFixed = [&] {
        if (fixed.isEmpty())
            return;
        out += QStringLiteral("<pre>") + EscapeXml(fixed.join(QLatin1Char('\n'))) + QStringLiteral("</pre>\n");
        fixed.clear();
    };
    for (const SheetLine& line : section.Lines) {
        if (line.Type == SheetLine::Kind::Fixed) {
            fixed << line.Text;
            continue;
        }
        flushFixed();
        switch (line.Type) {
        case SheetLine::Kind::Lyric:
            // A lyric line with no chords and only blanks becomes a spacer div rather than an
            // empty line box.
            if (line.Chords.isEmpty() && line.Text.trimmed().isEmpty())
                out += QStringLiteral("<div class=\"blank\"></div>\n");
            else
                out += LyricHtml(line) + QLatin1Char('\n');
            break;
        case SheetLine::Kind::Comment: {
            const QString look = line.Style == SheetLine::Look::Italic  ? QStringLiteral(" italic")
                                 : line.Style == SheetLine::Look::Boxed ? QStringLiteral(" boxed")
                                                                        : QString();
            out += QStringLiteral("<p class=\"comment") + look + QStringLiteral("\">") + EscapeXml(line.Text) +
                   QStringLiteral("</p>\n");
            break;
        }
        case SheetLine::Kind::Title:
            out += QStringLiteral("<h2 class=\"title\">") + EscapeXml(line.Text) + QStringLiteral("</h2>\n");
            break;
        case SheetLine::Kind::SubTitle:
            out += QStringLiteral("<p class=\"subtitle\">") + EscapeXml(line.Text) + QStringLiteral("</p>\n");
            break;
        // Fixed lines were already handled before the switch; this case keeps the switch covering
        // every kind.
        case SheetLine::Kind::Fixed: break;
        }
    }
    flushFixed();
    return out + QStringLiteral("</section>\n");
}

QString DiagramsHtml(const PrintContext& context, const SongSheet& sheet)
{
    // With no diagram chords nothing is written, not even an empty container.
    if (sheet.DiagramChords.isEmpty())
        return QString();
    // The context is narrowed to the printed song and given the diagram sizes for its chord size,
    // for a piano or a fretted instrument.
    PrintContext ctx = context.ForSong(sheet.Printed);
    ctx.Options.Diagram = DiagramSizesFor(sheet.Printed.ChordSize, ctx.Options.Piano());
    // A keyboard keeps its white and black keys in a dark scheme too.
    QString out = ctx.Options.Piano() ? QStringLiteral("<div class=\"diagrams keys\">\n")
                                      : QStringLiteral("<div class=\"diagrams\">\n");
    for (const ChordSymbol& chord : sheet.DiagramChords) {
        // Each chord draws on a fresh SvgSurface starting at the origin. The surface yields one
        // svg element, titled with the chord name in the chosen notation.
        SvgSurface surface;
        surface.SetCurrentX(0);
        surface.SetCurrentY(0);
        DrawChordDiagram(ctx, surface, chord, sheet.Printed.ChordDefs, sheet.Printed.InstrumentDefs);
        out += surface.Svg(ChordToText(chord, ctx.Options.Notation)) + QLatin1Char('\n');
    }
    return out + QStringLiteral("</div>\n");
}

QString SheetHtml(const PrintContext& context, const SongSheet& sheet, const QString& id)
{
    // The id is the anchor that the contents list links to.
    QString out = QStringLiteral("<article class=\"song\" id=\"") + id + QStringLiteral("\">\n<header>\n");
    out += QStringLiteral("<h1>") + EscapeXml(sheet.Title) + QStringLiteral("</h1>\n");
    if (!sheet.SubTitle.isEmpty())
        out += QStringLiteral("<p class=\"subtitle\">") + EscapeXml(sheet.SubTitle) + QStringLiteral("</p>\n");
    if (!sheet.Info.isEmpty())
        out += QStringLiteral("<p class=\"info\">") + EscapeXml(sheet.Info) + QStringLiteral("</p>\n");
    // The diagrams stand between the header and the first section.
    out += QStringLiteral("</header>\n") + DiagramsHtml(context, sheet);
    for (const SheetSection& section : sheet.Sections)
        out += SectionHtml(section);
    if (!sheet.Copyright.isEmpty())
        out += QStringLiteral("<footer class=\"copyright\">© ") + EscapeXml(sheet.Copyright) +
               QStringLiteral("</footer>\n");
    return out + QStringLiteral("</article>\n");
}

} // namespace

QString SongsToHtml(const PrintContext& context, const QList<Song>& songs, const HtmlExportOptions& options)
{
    // A song file may split into several sheets at {new_song}, so below it is the sheets, not the
    // songs, that are counted and numbered.
    QList<SongSheet> sheets;
    for (const Song& song : songs)
        sheets.append(ReadSongSheets(context, song));
    // An empty option title falls back to the first sheet's title, and then to "Songs" when there
    // is no sheet or the first one has no title.
    QString title = options.Title;
    if (title.isEmpty())
        title = sheets.isEmpty() || sheets.first().Title.isEmpty() ? QStringLiteral("Songs") : sheets.first().Title;

    QString out = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                                 "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                                 "<meta name=\"color-scheme\" content=\"light dark\">\n<title>") +
                  EscapeXml(title) + QStringLiteral("</title>\n<style>") + QString::fromLatin1(kStyle) +
                  QStringLiteral("</style>\n</head>\n<body>\n");
    // Contents appear when asked for or when there is more than one sheet. Entries and articles
    // are both numbered from 1, so link i+1 reaches the article with id song-(i+1).
    if (options.Contents || sheets.size() > 1) {
        out += QStringLiteral("<nav class=\"contents\">\n<h1>") + EscapeXml(title) + QStringLiteral("</h1>\n<ol>\n");
        for (qsizetype i = 0; i < sheets.size(); ++i)
            out += QStringLiteral("<li><a href=\"#song-%1\">").arg(i + 1) +
                   EscapeXml(sheets[i].Title.isEmpty() ? QStringLiteral("(untitled)") : sheets[i].Title) +
                   QStringLiteral("</a></li>\n");
        out += QStringLiteral("</ol>\n</nav>\n");
    }
    for (qsizetype i = 0; i < sheets.size(); ++i)
        out += SheetHtml(context, sheets[i], QStringLiteral("song-%1").arg(i + 1));
    return out + QStringLiteral("</body>\n</html>\n");
}
