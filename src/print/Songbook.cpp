/*
 * Writes a songbook PDF in one pass. The songs print first, through a PrintRun on a BookPrinter
 * whose page numbers are raised by the front pages kept for them, and each song's title and first
 * page are gathered as it prints. Before any song prints, a separate printer measures how many
 * contents pages the expected song count needs, so that raise is known from the start. After the
 * last song, PrintFrontPages draws the title page and the contents with their links and page
 * numbers, adds the outline, and has the writer move those last pages to the front. Every link and
 * outline target is therefore a page index in print order, not a book page number.
 */
#include "print/Songbook.h"

#include "print/PdfPrinter.h"
#include "song/Song.h"

#include <QCollator>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

const QString kFace = QStringLiteral("Arial");
// A twip is 1/1440 inch, so every front page has a one-inch margin.
constexpr double kMargin = 1440;  // twips
constexpr double kTitleSize = 32; // points
constexpr double kHeadingSize = 20;
constexpr double kEntrySize = 11;

// Prints the songs with page numbers that follow the front pages, printed after them.
class BookPrinter : public PdfPrinter {
public:
    BookPrinter(const QString& path, const QPageSize& size) : PdfPrinter(path, size, 1, Writer::Own) {}
    void SetPagesBefore(int before) { before_ = before; }
    // Song footers read this number, so the songs count the front pages; the base counts from 1
    // (Printed subtracts one), so with two front pages the first printed page reads as page 3.
    int Page() const override { return PdfPrinter::Page() + before_; }
    // The page being printed, from 0 in the order printed.
    int Printed() const { return PdfPrinter::Page() - 1; }

private:
    // The front pages counted into Page(); 0 until WriteSongbook sets it before the songs print.
    int before_ = 0;
};

void EntryFont(Surface& s)
{
    s.SetFontName(kFace);
    s.SetFontSize(kEntrySize);
    s.SetFontBold(false);
    s.SetFontItalic(false);
}

void HeadingFont(Surface& s, double size)
{
    s.SetFontName(kFace);
    s.SetFontSize(size);
    s.SetFontBold(true);
    s.SetFontItalic(false);
}

double HeadingHeight(Surface& s)
{
    HeadingFont(s, kHeadingSize);
    // Twice the heading's text height, rounded up, leaves a blank line's room under "Contents"
    // before the first row.
    return std::ceil(s.TextHeight(QStringLiteral("Contents")) * 2);
}

ContentsLayout LayoutContents(Surface& s, int entries)
{
    ContentsLayout layout;
    const double headingHeight = HeadingHeight(s);
    EntryFont(s);
    // The row pitch is 1.35 times the entry font's height, rounded up; "Hg" measures a letter with
    // both a tall stroke and a descender.
    layout.RowHeight = std::ceil(s.TextHeight(QStringLiteral("Hg")) * 1.35);
    const double bottom = s.ScaleHeight() - kMargin;
    int page = 0;
    double y = kMargin + headingHeight;
    for (int k = 0; k < entries; ++k) {
        // A row goes to a new page when it would cross the bottom margin, but not when it is first
        // on a page, so a row taller than the page is placed once instead of paging forever.
        if (y + layout.RowHeight > bottom && y > kMargin) {
            ++page;
            y = kMargin;
        }
        layout.Rows.append({k, page, y});
        y += layout.RowHeight;
    }
    // With no entries the layout still counts one page, for the heading.
    layout.Pages = page + 1;
    return layout;
}

// The text cut at its end, with "...", to fit the width.
QString Fitted(Surface& s, const QString& text, double width)
{
    if (s.TextWidth(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    // Binary search for the longest prefix that fits with the dots: lo always fits and mid rounds
    // up, so the loop ends. If not even one character fits, lo stays 0 and only "..." is returned.
    int lo = 0, hi = int(text.size());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (s.TextWidth(text.left(mid) + dots) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // The trim drops a space left before the dots: "Amazing Grace" cut after "Amazing " gives
    // "Amazing...".
    return text.left(lo).trimmed() + dots;
}

void DrawPageNumber(Surface& s, int page)
{
    EntryFont(s);
    const QString text = QStringLiteral("Page ") + QString::number(page);
    // Right-aligned on the right margin, set half a margin above the page bottom, inside the
    // bottom margin.
    s.SetCurrentX(s.ScaleWidth() - kMargin - s.TextWidth(text));
    s.SetCurrentY(s.ScaleHeight() - kMargin / 2);
    s.Print(text, false);
}

void DrawTitlePage(Surface& s, const QString& title)
{
    HeadingFont(s, kTitleSize);
    const double width = s.ScaleWidth() - 2 * kMargin;
    // A long title is cut to the width between the margins, then centred a third of the way down
    // the page.
    const QString shown = Fitted(s, title, width);
    s.SetCurrentX((s.ScaleWidth() - s.TextWidth(shown)) / 2);
    s.SetCurrentY(s.ScaleHeight() / 3);
    s.Print(shown, false);
}

// The contents rows, entry k of the contents order being songs[order[k]].
// A row of dots ending at `right`, in pieces short enough that the surface keeps them shaped:
// every row of the contents draws one.
void DrawLeader(Surface& s, int dots, double right)
{
    constexpr int kPiece = 12;
    // A piece is 12 " ." pairs: 30 dots print as two pieces and a rest of 6.
    const QString piece = QStringLiteral(" .").repeated(kPiece);
    const QString rest = QStringLiteral(" .").repeated(dots % kPiece);
    // The width is measured piece by piece, as it prints, so starting at right minus it makes the
    // last dot end at right.
    double width = (dots / kPiece) * s.TextWidth(piece);
    if (!rest.isEmpty())
        width += s.TextWidth(rest);
    s.SetCurrentX(right - width);
    for (int k = 0; k < dots / kPiece; ++k)
        s.Print(piece, false);
    if (!rest.isEmpty())
        s.Print(rest, false);
}

// Each row is a link to its song, whose first page was printed frontPages pages before the
// book's page number says.
void DrawContents(BookPrinter& s, const ContentsLayout& layout, const QList<SongbookEntry>& songs,
                  const QList<int>& order, int firstPageNumber, int frontPages)
{
    const double right = s.ScaleWidth() - kMargin;
    HeadingFont(s, kHeadingSize);
    s.SetCurrentX(kMargin);
    s.SetCurrentY(kMargin);
    s.Print(QStringLiteral("Contents"), false);
    int page = 0;
    EntryFont(s);
    // Room is kept for a five-digit page number and three dots, so a cut title is still followed
    // by a short leader.
    const double numberWidth = s.TextWidth(QStringLiteral("00000"));
    // At least one twip, so the dot count below never divides by zero.
    const double dotWidth = std::max(1.0, s.TextWidth(QStringLiteral(" .")));
    for (const ContentsLayout::Row& row : layout.Rows) {
        // When the rows reach a new page, the finished one gets its number first; the font is set
        // again because DrawPageNumber changed it.
        if (row.Page != page) {
            DrawPageNumber(s, firstPageNumber + page);
            s.NewPage();
            page = row.Page;
            EntryFont(s);
        }
        const SongbookEntry& e = songs[order[row.Entry]];
        const QString title = Fitted(s, e.Title, right - kMargin - numberWidth - 3 * dotWidth);
        const QString number = QString::number(e.FirstPage);
        s.SetCurrentX(kMargin);
        s.SetCurrentY(row.Top);
        s.Print(title, false);
        const double titleEnd = s.CurrentX();
        const double numberX = right - s.TextWidth(number);
        // One dot fewer than fills the gap, so the leader stops short of the number: a 1000-twip
        // gap with 80-twip dots gives 12 - 1 = 11 dots.
        const int dots = int((numberX - titleEnd) / dotWidth) - 1;
        if (dots > 0)
            DrawLeader(s, dots, numberX - dotWidth * 0.5);
        s.SetCurrentX(numberX);
        s.Print(number, false);
        // The whole row links to the song's first page as an index in print order: its book page,
        // less one for the 0 base, less the front pages, which print after the songs.
        s.AddLink(kMargin, row.Top, right, row.Top + layout.RowHeight, e.FirstPage - 1 - frontPages);
    }
    // The last contents page gets its number here, since the loop numbers a page only when it
    // leaves it.
    DrawPageNumber(s, firstPageNumber + page);
}

QList<int> ContentsOrder(const QList<SongbookEntry>& songs, bool alphabetical)
{
    QStringList titles;
    for (const SongbookEntry& song : songs)
        titles << song.Title;
    if (alphabetical)
        return AlphabeticalOrder(titles);
    QList<int> order;
    for (int i = 0; i < songs.size(); ++i)
        order << i;
    return order;
}

} // namespace

QList<int> AlphabeticalOrder(const QStringList& titles)
{
    // One collation whatever the user's locale (in the C locale Qt compares code points and
    // puts Ángel after Zebra): English's, which is Unicode's root order, accents with their
    // letter, case ignored.
    QCollator collator{QLocale(QLocale::English, QLocale::UnitedStates)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    QList<int> order;
    for (int i = 0; i < titles.size(); ++i)
        order << i;
    // Indices are sorted rather than titles, so callers map back to songs; the stable sort keeps
    // book order among titles that compare equal, and numeric mode puts "Song 2" before "Song 10".
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return collator.compare(titles[a], titles[b]) < 0; });
    return order;
}

QString ContentsTitle(const QString& songTitle, const QString& path)
{
    const QString title = songTitle.simplified();
    // simplified() trims and collapses whitespace, so a blank title falls back to the file's name
    // without its last suffix: "songs/My Song.cho" gives "My Song".
    return title.isEmpty() ? QFileInfo(path).completeBaseName() : title;
}

namespace {

// The title page and the contents, after the songs; the writer puts them first.
void PrintFrontPages(BookPrinter& book, const SongbookOptions& options, SongbookResult& r, int contentsPages)
{
    const int titlePages = options.Title.isEmpty() ? 0 : 1;
    // Laid out for the songs that actually printed, not for the expected count the room was
    // measured with.
    const ContentsLayout layout = LayoutContents(book, int(r.Songs.size()));
    const QList<int> order = ContentsOrder(r.Songs, options.Alphabetical);
    book.SetOrientation(1);
    book.NewPage();
    // The front pages start on a fresh page after the last song; first is that page's index in
    // print order.
    const int first = book.Printed();
    if (titlePages) {
        DrawTitlePage(book, options.Title);
        book.NewPage();
    }
    DrawContents(book, layout, r.Songs, order, titlePages + 1, r.FrontPages);
    // Pages kept for the expected songs but not filled by the ones that printed are still emitted
    // and numbered, so the reserved count holds.
    for (int extra = layout.Pages; extra < contentsPages; ++extra) {
        book.NewPage();
        DrawPageNumber(book, titlePages + extra + 1);
    }
    book.AddOutlineEntry(QStringLiteral("Contents"), first + titlePages);
    for (const SongbookEntry& e : std::as_const(r.Songs))
        book.AddOutlineEntry(e.Title, e.FirstPage - 1 - r.FrontPages);
    // The front pages are the last FrontPages printed, so this puts the title page and contents
    // ahead of the songs.
    book.MoveLastPagesToFront(r.FrontPages);
    // Printed() counts from 0, so the book's page count is one more.
    r.Pages = book.Printed() + 1;
}

} // namespace

SongbookResult WriteSongbook(const PrintContext& context, const SongbookSongs& songs, const SongbookOptions& options,
                             const QString& outPath, const SongProgress& progress)
{
    SongbookResult r;
    const QString cannot = QStringLiteral("The file ") + outPath + QStringLiteral(" cannot be written.");
    BookPrinter book(outPath, options.PageSize);
    // The target is checked before anything is drawn, so an unwritable path fails before any song
    // is laid out.
    if (const QString problem = book.CheckTarget(); !problem.isEmpty()) {
        r.Error = cannot + QStringLiteral(" ") + problem;
        return r;
    }
    // The contents' room is kept before the songs print (their footers count it): a row
    // for every song expected. A song that then does not read leaves its row empty at the
    // end.
    const int titlePages = options.Title.isEmpty() ? 0 : 1;
    int contentsPages = 1;
    {
        // A separate printer on the same path and page size is used only for this measure, and is
        // scoped so that it is gone before the songs print.
        PdfPrinter measure(outPath, options.PageSize);
        contentsPages = LayoutContents(measure, std::max(songs.Expected, 1)).Pages;
    }
    r.FrontPages = titlePages + contentsPages;
    // Set before any song prints, so every song footer includes the front pages.
    book.SetPagesBefore(r.FrontPages);
    book.SetDocumentTitle(options.Title);

    PrintRun job(context, book);
    const int n = int(songs.Paths.size());
    for (int i = 0; i < n; ++i) {
        // Progress gets a 1-based index and the total; a false return abandons the document and
        // reports the book as cancelled.
        if (progress && !progress(i + 1, n)) {
            book.KillDoc();
            r.Cancelled = true;
            return r;
        }
        Song song;
        // With no loader set, every song counts as skipped.
        if (!songs.Load || !songs.Load(i, song)) {
            ++r.Skipped;
            continue;
        }
        // The first song starts on the current page; each later song's first page is counted as
        // the one after the current page.
        const int first = job.Songs() == 0 ? book.Page() : book.Page() + 1;
        job.AddSong(song);
        r.Songs.append({ContentsTitle(song.SongTitle, songs.Paths[i]), first});
    }
    // When every song was skipped there is no book; the document is abandoned with an error.
    if (r.Songs.isEmpty()) {
        book.KillDoc();
        r.Error = QStringLiteral("No song to print");
        return r;
    }
    // The front pages print after the last song and before the run finishes.
    PrintFrontPages(book, options, r, contentsPages);
    job.Finish();
    if (!book.Written()) {
        // The error carries the printer's own reason when it gives one.
        r.Error = book.Error().isEmpty() ? cannot : cannot + QStringLiteral(" ") + book.Error();
        return r;
    }
    r.Written = true;
    return r;
}
