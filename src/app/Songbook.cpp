/*
 * Prints album songs into one PDF songbook with an optional title page, a contents list whose rows
 * link to the songs, and an outline entry per song. WriteSongbook checks the target, reserves
 * contents pages for the songs whose files exist, and prints the songs through a PrintRun onto a
 * printer whose page numbers count the front pages in. The front pages are drawn last, at the end
 * of the same temporary PDF. AssembleBook then moves them to the front, adds links and outline,
 * and returns the bytes written to the target path.
 */
#include "app/Songbook.h"

#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "base/SafeFile.h"
#include "platform/Messages.h"
#include "print/PdfPrinter.h"
#include "print/PrintRun.h"
#include "song/Song.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

const QString kFace = QStringLiteral("Arial");
// 1440 twips is one inch on every side.
constexpr double kMargin = 1440;  // twips
constexpr double kTitleSize = 32; // points
constexpr double kHeadingSize = 20;
constexpr double kEntrySize = 11;

// Prints the songs with page numbers that follow the front pages.
class BodyPrinter : public PdfPrinter {
public:
    BodyPrinter(const QString& path, const QPageSize& size, int before) : PdfPrinter(path, size), before_(before) {}
    // Song footers read Page(), so with a title page and one contents page the body's first page
    // reports 3.
    int Page() const override { return PdfPrinter::Page() + before_; }

private:
    int before_;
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
    // Twice the heading's text height leaves a gap below "Contents" before the first row.
    return std::ceil(s.TextHeight(QStringLiteral("Contents")) * 2);
}

ContentsLayout LayoutContents(Surface& s, int entries)
{
    ContentsLayout layout;
    const double headingHeight = HeadingHeight(s);
    EntryFont(s);
    // Each row is 1.35 times the height of "Hg", rounded up to whole twips.
    layout.RowHeight = std::ceil(s.TextHeight(QStringLiteral("Hg")) * 1.35);
    const double bottom = s.ScaleHeight() - kMargin;
    int page = 0;
    double y = kMargin + headingHeight;
    for (int k = 0; k < entries; ++k) {
        // A row that would cross the bottom margin starts a new page at the top margin, without
        // the heading. The y > kMargin test stops a row taller than the printable height from
        // moving on to page after page.
        if (y + layout.RowHeight > bottom && y > kMargin) {
            ++page;
            y = kMargin;
        }
        layout.Rows.append({k, page, y});
        y += layout.RowHeight;
    }
    // There is always at least one page, even for zero entries.
    layout.Pages = page + 1;
    return layout;
}

// The text cut at its end, with "...", to fit the width.
QString Fitted(Surface& s, const QString& text, double width)
{
    if (s.TextWidth(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    // This is a binary search for the longest prefix that fits together with the dots. lo always
    // fits, and hi is the largest length not yet ruled out. mid rounds up so that lo = mid always
    // makes progress.
    int lo = 0, hi = int(text.size());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (s.TextWidth(text.left(mid) + dots) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // Trailing spaces of the cut text are dropped before the dots. When not even "..." fits, lo
    // ends at 0 and only "..." remains.
    return text.left(lo).trimmed() + dots;
}

void DrawPageNumber(Surface& s, int page)
{
    EntryFont(s);
    const QString text = QStringLiteral("Page ") + QString::number(page);
    s.SetCurrentX(s.ScaleWidth() - kMargin - s.TextWidth(text));
    // The page number sits half a margin above the bottom edge, inside the bottom margin.
    s.SetCurrentY(s.ScaleHeight() - kMargin / 2);
    s.Print(text, false);
}

void DrawTitlePage(Surface& s, const QString& title)
{
    HeadingFont(s, kTitleSize);
    const double width = s.ScaleWidth() - 2 * kMargin;
    const QString shown = Fitted(s, title, width);
    s.SetCurrentX((s.ScaleWidth() - s.TextWidth(shown)) / 2);
    // The title is centred across the page a third of the way down.
    s.SetCurrentY(s.ScaleHeight() / 3);
    s.Print(shown, false);
}

// The contents rows, entry k of the contents order being songs[order[k]].
void DrawContents(PrinterSurface& s, const ContentsLayout& layout, const QList<SongbookEntry>& songs,
                  const QList<int>& order, int firstPageNumber)
{
    const double right = s.ScaleWidth() - kMargin;
    HeadingFont(s, kHeadingSize);
    s.SetCurrentX(kMargin);
    s.SetCurrentY(kMargin);
    s.Print(QStringLiteral("Contents"), false);
    int page = 0;
    EntryFont(s);
    // Room is kept for page numbers of up to five digits.
    const double numberWidth = s.TextWidth(QStringLiteral("00000"));
    const double dotWidth = std::max(1.0, s.TextWidth(QStringLiteral(" .")));
    for (const ContentsLayout::Row& row : layout.Rows) {
        // Rows come in page order. On each change of page the finished page gets its number before
        // the new page begins, and the entry font is set again for the new page.
        if (row.Page != page) {
            DrawPageNumber(s, firstPageNumber + page);
            s.NewPage();
            page = row.Page;
            EntryFont(s);
        }
        const SongbookEntry& e = songs[order[row.Entry]];
        // The title leaves room for the number column and at least three dot widths of leader.
        const QString title = Fitted(s, e.Title, right - kMargin - numberWidth - 3 * dotWidth);
        const QString number = QString::number(e.FirstPage);
        s.SetCurrentX(kMargin);
        s.SetCurrentY(row.Top);
        s.Print(title, false);
        const double titleEnd = s.CurrentX();
        const double numberX = right - s.TextWidth(number);
        // This is the number of " ." pairs between the end of the title and the number, less one
        // for a gap. With 3000 twips free and a pair 150 wide, that gives 19.
        const int dots = int((numberX - titleEnd) / dotWidth) - 1;
        if (dots > 0) {
            const QString leader = QStringLiteral(" .").repeated(dots);
            // The leader ends half a dot width before the number.
            s.SetCurrentX(numberX - dotWidth * 0.5 - s.TextWidth(leader));
            s.Print(leader, false);
        }
        s.SetCurrentX(numberX);
        s.Print(number, false);
    }
    // The last contents page is numbered here, since no later row changes the page.
    DrawPageNumber(s, firstPageNumber + page);
}

QPDFObjectHandle Real(double v)
{
    return QPDFObjectHandle::newReal(v, 2);
}

QPDFObjectHandle PageDestination(QPDFPageObjectHelper& page)
{
    QPDFObjectHandle dest = QPDFObjectHandle::newArray();
    dest.appendItem(page.getObjectHandle());
    // /XYZ with three nulls keeps the viewer's current position and zoom; only the page changes.
    dest.appendItem(QPDFObjectHandle::newName("/XYZ"));
    dest.appendItem(QPDFObjectHandle::newNull());
    dest.appendItem(QPDFObjectHandle::newNull());
    dest.appendItem(QPDFObjectHandle::newNull());
    return dest;
}

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

struct Link {
    int FrontPage;                   // page index in the book
    double Top, Height, Left, Right; // twips
    int TargetPage;                  // page index in the book
};

QPDFObjectHandle LinkAnnotation(QPDFPageObjectHelper& page, const Link& link, QPDFPageObjectHelper& target)
{
    QPDFObjectHandle box = page.getMediaBox();
    // PDF coordinates count upward from the bottom in points. The MediaBox's fourth value is the
    // page top; when the box is not a four-number array, 842 is used.
    const double top = box.isArray() && box.getArrayNItems() == 4 ? box.getArrayItem(3).getNumericValue() : 842;
    QPDFObjectHandle rect = QPDFObjectHandle::newArray();
    // Twips divided by 20 give points. A row at Top 1440 with Height 300, on a page top of 842,
    // spans y 755 to 770.
    rect.appendItem(Real(link.Left / 20));
    rect.appendItem(Real(top - (link.Top + link.Height) / 20));
    rect.appendItem(Real(link.Right / 20));
    rect.appendItem(Real(top - link.Top / 20));
    // /Border [0 0 0] draws no box around the link.
    QPDFObjectHandle annot = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Border [0 0 0] >>");
    annot.replaceKey("/Rect", rect);
    annot.replaceKey("/Dest", PageDestination(target));
    return annot;
}

// The last "startxref" offset of a PDF, or -1.
qint64 StartXref(const QByteArray& pdf)
{
    // The last "startxref" is taken because every incremental update appends another one.
    const qsizetype at = pdf.lastIndexOf("startxref");
    if (at < 0)
        return -1;
    bool ok = false;
    // This reads the first number within 32 bytes after the nine-letter keyword.
    const qint64 offset = pdf.mid(at + 9, 32).simplified().split(' ').value(0).toLongLong(&ok);
    return ok ? offset : -1;
}

// The pages of the body are songs, then the front pages: the front pages go first, the
// contents entries become links, and an outline entry is made per song. The file Qt wrote
// stays as it is; the changes are appended as an update (changed objects, a new cross-
// reference section), so a book of thousands of pages is not written twice.
QByteArray AssembleBook(const QString& bodyPath, int frontPages, const QList<Link>& links,
                        const QList<SongbookEntry>& songs, int contentsPage, int& pageCount)
{
    QFile file(bodyPath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    // qpdf reads from these bytes as it goes: they stay untouched until it is done.
    const QByteArray original = file.readAll();
    file.close();
    const qint64 previous = StartXref(original);

    QPDF pdf;
    pdf.processMemoryFile("book", original.constData(), size_t(original.size()));
    QPDFObjectHandle root = pdf.getRoot();
    QPDFObjectHandle tree = root.getKey("/Pages");
    QPDFObjectHandle kids = tree.getKey("/Kids");
    std::vector<QPDFPageObjectHelper> bodyPages = QPDFPageDocumentHelper(pdf).getAllPages();
    pageCount = int(bodyPages.size());
    // The appended update is used only when the file has a startxref, one /Kids array holds every
    // page, the trailer has no /XRefStm, and there are no more front pages than pages. Any other
    // file is written out whole.
    const bool flat = previous > 0 && kids.isArray() && kids.getArrayNItems() == pageCount &&
                      !pdf.getTrailer().hasKey("/XRefStm") && frontPages <= pageCount;

    // The book's order: the front pages (last in the body) first.
    std::vector<QPDFPageObjectHelper> pages;
    // With 12 body pages and 2 front pages, the book order is body pages 10 and 11, then 0 to 9.
    for (int i = pageCount - frontPages; i < pageCount; ++i)
        pages.push_back(bodyPages[size_t(i)]);
    for (int i = 0; i < pageCount - frontPages; ++i)
        pages.push_back(bodyPages[size_t(i)]);

    std::vector<QPDFObjectHandle> changed{root, tree};
    if (flat) {
        QPDFObjectHandle ordered = QPDFObjectHandle::newArray();
        for (QPDFPageObjectHelper& page : pages)
            ordered.appendItem(page.getObjectHandle());
        // Replacing /Kids reorders the pages without touching the page objects themselves.
        tree.replaceKey("/Kids", ordered);
    } else {
        QPDFPageDocumentHelper helper(pdf);
        // The front pages are taken last one first, and each is removed and added at the front, so
        // they end up in book order.
        for (int i = 0; i < frontPages; ++i) {
            QPDFPageObjectHelper page = pages[size_t(frontPages - 1 - i)];
            helper.removePage(page);
            helper.addPage(page, true);
        }
    }

    for (const Link& link : links) {
        // Links to pages the PDF does not have are dropped.
        if (link.FrontPage >= pageCount || link.TargetPage >= pageCount)
            continue;
        // FrontPage indexes pages, which is already in book order.
        QPDFPageObjectHelper& page = pages[size_t(link.FrontPage)];
        QPDFObjectHandle pageObject = page.getObjectHandle();
        if (!pageObject.getKey("/Annots").isArray())
            pageObject.replaceKey("/Annots", QPDFObjectHandle::newArray());
        QPDFObjectHandle annots = pageObject.getKey("/Annots");
        // Qt gives every page an array of its own, an object apart: that one changes.
        changed.push_back(annots.isIndirect() ? annots : pageObject);
        // Each annotation is an indirect object of its own, so it gets its own entry in the new
        // cross-reference section.
        QPDFObjectHandle annot = pdf.makeIndirectObject(LinkAnnotation(page, link, pages[size_t(link.TargetPage)]));
        annots.appendItem(annot);
        changed.push_back(annot);
    }

    QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    changed.push_back(outlines);
    std::vector<QPDFObjectHandle> items;
    auto addItem = [&](const QString& title, int pageIndex) {
        if (pageIndex < 0 || pageIndex >= pageCount)
            return;
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(Utf8(title)));
        item.replaceKey("/Parent", outlines);
        item.replaceKey("/Dest", PageDestination(pages[size_t(pageIndex)]));
        items.push_back(item);
        changed.push_back(item);
    };
    // The contents page index equals titlePages: 0 without a title page, 1 with one. Song
    // FirstPage values count from 1, so their index is one less.
    addItem(QStringLiteral("Contents"), contentsPage);
    for (const SongbookEntry& e : songs)
        addItem(e.Title, e.FirstPage - 1);
    for (size_t k = 0; k < items.size(); ++k) {
        if (k > 0)
            items[k].replaceKey("/Prev", items[k - 1]);
        if (k + 1 < items.size())
            items[k].replaceKey("/Next", items[k + 1]);
    }
    if (!items.empty()) {
        outlines.replaceKey("/First", items.front());
        outlines.replaceKey("/Last", items.back());
        // /Count is the number of top-level items, and a positive value shows them all when the
        // outline opens.
        outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(qint64(items.size())));
    }
    root.replaceKey("/Outlines", outlines);
    // /UseOutlines asks viewers to open the document with the outline panel shown.
    root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));

    if (!flat) {
        // A document of another shape: written whole, its pages as they were compressed.
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // With no stream decoding and stream data preserved, page contents are copied as they were
        // compressed instead of being encoded again.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setStreamDataMode(qpdf_s_preserve);
        writer.write();
        std::unique_ptr<Buffer> buffer(writer.getBuffer());
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    }

    std::map<int, std::pair<qint64, int>> offsets; // object number: offset, generation
    // The update starts on a fresh line after the original bytes, which stay unchanged.
    QByteArray bytes = original;
    if (!bytes.endsWith('\n'))
        bytes += '\n';
    // /Size must exceed the highest object number, so new objects raise it.
    int size = int(pdf.getTrailer().getKey("/Size").getIntValueAsInt());
    for (QPDFObjectHandle& o : changed) {
        const QPDFObjGen og = o.getObjGen();
        // root, tree, a page object or its /Annots can be listed more than once, for example for
        // several links on one page; each object is written only once.
        if (offsets.count(og.getObj()))
            continue;
        // The offsets are byte positions in the whole file, because the update follows the
        // original bytes.
        offsets[og.getObj()] = {bytes.size(), og.getGen()};
        bytes += QByteArray::number(og.getObj()) + ' ' + QByteArray::number(og.getGen()) + " obj\n";
        bytes += QByteArray::fromStdString(o.unparseResolved());
        bytes += "\nendobj\n";
        size = std::max(size, og.getObj() + 1);
    }
    const qint64 xref = bytes.size();
    bytes += "xref\n";
    // Consecutive object numbers are grouped into subsections: objects 1, 2 and 40 give "1 2" with
    // two entries, then "40 1".
    for (auto it = offsets.begin(); it != offsets.end();) {
        auto end = it;
        int count = 0;
        while (end != offsets.end() && end->first == it->first + count) {
            ++end;
            ++count;
        }
        bytes += QByteArray::number(it->first) + ' ' + QByteArray::number(count) + '\n';
        for (; it != end; ++it)
            bytes += QStringLiteral("%1 %2 n\r\n")
                         .arg(it->second.first, 10, 10, QLatin1Char('0'))
                         .arg(it->second.second, 5, 10, QLatin1Char('0'))
                         .toLatin1();
    }
    // /Prev points at the original cross-reference section, where readers find every object left
    // unchanged. /Info is carried over only when it is an indirect reference.
    bytes += "trailer\n<< /Size " + QByteArray::number(size) + " /Root " + QByteArray::fromStdString(root.unparse());
    if (QPDFObjectHandle info = pdf.getTrailer().getKey("/Info"); info.isIndirect())
        bytes += " /Info " + QByteArray::fromStdString(info.unparse());
    bytes += " /Prev " + QByteArray::number(previous) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return bytes;
}

QList<int> ContentsOrder(const QList<SongbookEntry>& songs, bool alphabetical)
{
    QList<int> order;
    for (int i = 0; i < songs.size(); ++i)
        order << i;
    if (alphabetical) {
        // stable_sort keeps album order among titles that compare equal once lowercased; the
        // comparison follows the user's locale.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return QString::localeAwareCompare(songs[a].Title.toLower(), songs[b].Title.toLower()) < 0;
        });
    }
    return order;
}

} // namespace

QString ContentsTitle(const QString& songTitle, const QString& path)
{
    // Runs of whitespace collapse. An empty title falls back to the file name without its last
    // suffix, so "Songs/My.Song.mlv" gives "My.Song".
    const QString title = songTitle.simplified();
    return title.isEmpty() ? QFileInfo(path).completeBaseName() : title;
}

SongbookResult WriteSongbook(Program& p, const QList<AlbumEntry>& entries, const SongbookOptions& options,
                             const QString& outPath, const SongProgress& progress)
{
    SongbookResult r;
    const QString cannot = QStringLiteral("The file ") + outPath + QStringLiteral(" cannot be written.");
    {
        // The probe only checks the target and is destroyed before the body is printed.
        PdfPrinter probe(outPath, options.PageSize);
        if (const QString problem = probe.CheckTarget(); !problem.isEmpty()) {
            r.Error = cannot + QStringLiteral(" ") + problem;
            return r;
        }
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        r.Error = cannot + QStringLiteral(" ") + work.errorString();
        return r;
    }
    // The contents' room is kept before the songs print (their footers count it): a row
    // for every song whose file is there. A song that then does not read leaves its row
    // empty at the end.
    int expected = 0;
    for (const AlbumEntry& e : entries) {
        const QFileInfo info(e.Path);
        // Entries with the Album status, and entries whose file is missing, get no row.
        expected += e.Status != AlbumEntry::State::Album && info.isFile() ? 1 : 0;
    }
    const QString bodyPath = work.filePath(QStringLiteral("book.pdf"));
    const int titlePages = options.Title.isEmpty() ? 0 : 1;
    int contentsPages = 1;
    {
        PdfPrinter measure(bodyPath, options.PageSize);
        // The number of front pages must be known before the songs print, because BodyPrinter adds
        // it to every page number.
        contentsPages = LayoutContents(measure, std::max(expected, 1)).Pages;
    }
    r.FrontPages = titlePages + contentsPages;

    BodyPrinter body(bodyPath, options.PageSize, r.FrontPages);
    body.SetDocumentTitle(options.Title);
    PrintRun job(PrintContextFor(p), body);
    const int n = int(entries.size());
    for (int i = 0; i < n; ++i) {
        if (progress && !progress(i + 1, n)) {
            body.KillDoc();
            r.Cancelled = true;
            return r;
        }
        Song song;
        if (!LoadAlbumSong(p, entries[i], song)) {
            ++r.Skipped;
            continue;
        }
        // The first song starts on the printer's current page. For each later song, its first page
        // is taken as the one after the current page.
        const int first = job.Songs() == 0 ? body.Page() : body.Page() + 1;
        job.AddSong(song);
        r.Songs.append({ContentsTitle(song.SongTitle, entries[i].Path), first});
    }
    if (r.Songs.isEmpty()) {
        body.KillDoc();
        r.Error = QStringLiteral("No song to print");
        return r;
    }

    // The front pages, drawn after the songs, once their pages are known.
    ContentsLayout layout = LayoutContents(body, int(r.Songs.size()));
    const QList<int> order = ContentsOrder(r.Songs, options.Alphabetical);
    // The front pages are portrait, whatever orientation the last song used.
    body.SetOrientation(1);
    body.NewPage();
    if (titlePages) {
        DrawTitlePage(body, options.Title);
        body.NewPage();
    }
    DrawContents(body, layout, r.Songs, order, titlePages + 1);
    // Each padding page keeps the reserved count, so the song page numbers printed earlier stay
    // right.
    for (int extra = layout.Pages; extra < contentsPages; ++extra) {
        body.NewPage();
        DrawPageNumber(body, titlePages + extra + 1);
    }
    job.Finish();
    if (!body.Written()) {
        r.Error = body.Error().isEmpty() ? cannot : cannot + QStringLiteral(" ") + body.Error();
        return r;
    }

    QList<Link> links;
    for (const ContentsLayout::Row& row : layout.Rows)
        links.append({titlePages + row.Page, row.Top, layout.RowHeight, kMargin, body.ScaleWidth() - kMargin,
                      r.Songs[order[row.Entry]].FirstPage - 1});
    QByteArray bytes;
    try {
        // AssembleBook also sets r.Pages to the number of pages in the PDF.
        bytes = AssembleBook(bodyPath, r.FrontPages, links, r.Songs, titlePages, r.Pages);
    } catch (const std::exception& e) {
        r.Error = cannot + QStringLiteral(" ") + QString::fromUtf8(e.what());
        return r;
    }
    if (const QString error = WriteFileBytes(outPath, bytes); !error.isEmpty()) {
        r.Error = cannot + QStringLiteral(" ") + error;
        return r;
    }
    r.Written = true;
    return r;
}
