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
#include <vector>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

const QString kFace = QStringLiteral("Arial");
constexpr double kMargin = 1440;    // twips
constexpr double kTitleSize = 32;   // points
constexpr double kHeadingSize = 20;
constexpr double kEntrySize = 11;

// Prints the songs with page numbers that follow the front pages.
class BodyPrinter : public PdfPrinter {
public:
    BodyPrinter(const QString& path, const QPageSize& size, int before)
        : PdfPrinter(path, size), before_(before)
    {
    }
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
    return std::ceil(s.TextHeight(QStringLiteral("Contents")) * 2);
}

ContentsLayout LayoutContents(Surface& s, int entries)
{
    ContentsLayout layout;
    const double headingHeight = HeadingHeight(s);
    EntryFont(s);
    layout.RowHeight = std::ceil(s.TextHeight(QStringLiteral("Hg")) * 1.35);
    const double bottom = s.ScaleHeight() - kMargin;
    int page = 0;
    double y = kMargin + headingHeight;
    for (int k = 0; k < entries; ++k) {
        if (y + layout.RowHeight > bottom && y > kMargin) {
            ++page;
            y = kMargin;
        }
        layout.Rows.append({k, page, y});
        y += layout.RowHeight;
    }
    layout.Pages = page + 1;
    return layout;
}

// The text cut at its end, with "...", to fit the width.
QString Fitted(Surface& s, const QString& text, double width)
{
    if (s.TextWidth(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    int lo = 0, hi = int(text.size());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (s.TextWidth(text.left(mid) + dots) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo).trimmed() + dots;
}

void DrawPageNumber(Surface& s, int page)
{
    EntryFont(s);
    const QString text = QStringLiteral("Page ") + QString::number(page);
    s.SetCurrentX(s.ScaleWidth() - kMargin - s.TextWidth(text));
    s.SetCurrentY(s.ScaleHeight() - kMargin / 2);
    s.Print(text, false);
}

void DrawTitlePage(Surface& s, const QString& title)
{
    HeadingFont(s, kTitleSize);
    const double width = s.ScaleWidth() - 2 * kMargin;
    const QString shown = Fitted(s, title, width);
    s.SetCurrentX((s.ScaleWidth() - s.TextWidth(shown)) / 2);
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
    const double numberWidth = s.TextWidth(QStringLiteral("00000"));
    const double dotWidth = std::max(1.0, s.TextWidth(QStringLiteral(" .")));
    for (const ContentsLayout::Row& row : layout.Rows) {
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
        const int dots = int((numberX - titleEnd) / dotWidth) - 1;
        if (dots > 0) {
            const QString leader = QStringLiteral(" .").repeated(dots);
            s.SetCurrentX(numberX - dotWidth * 0.5 - s.TextWidth(leader));
            s.Print(leader, false);
        }
        s.SetCurrentX(numberX);
        s.Print(number, false);
    }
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
    int FrontPage; // page index in the book
    double Top, Height, Left, Right; // twips
    int TargetPage;                  // page index in the book
};

// The front pages put before the body, the contents entries made links, an outline entry
// per song; the book's bytes.
QByteArray AssembleBook(const QString& frontPath, const QString& bodyPath, const QList<Link>& links,
                        const QList<SongbookEntry>& songs, bool contentsEntry, int contentsPage,
                        int& pageCount)
{
    QPDF body;
    body.processFile(QFile::encodeName(bodyPath).constData());
    QPDF front;
    front.processFile(QFile::encodeName(frontPath).constData());
    QPDFPageDocumentHelper book(body);
    std::vector<QPDFPageObjectHelper> frontPages = QPDFPageDocumentHelper(front).getAllPages();
    for (auto it = frontPages.rbegin(); it != frontPages.rend(); ++it)
        book.addPage(*it, true);
    std::vector<QPDFPageObjectHelper> pages = book.getAllPages();
    pageCount = int(pages.size());

    for (const Link& link : links) {
        if (link.FrontPage >= pageCount || link.TargetPage >= pageCount)
            continue;
        QPDFPageObjectHelper& page = pages[size_t(link.FrontPage)];
        QPDFObjectHandle box = page.getMediaBox();
        const double top = box.isArray() && box.getArrayNItems() == 4 ? box.getArrayItem(3).getNumericValue() : 842;
        QPDFObjectHandle rect = QPDFObjectHandle::newArray();
        rect.appendItem(Real(link.Left / 20));
        rect.appendItem(Real(top - (link.Top + link.Height) / 20));
        rect.appendItem(Real(link.Right / 20));
        rect.appendItem(Real(top - link.Top / 20));
        QPDFObjectHandle annot = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Border [0 0 0] >>");
        annot.replaceKey("/Rect", rect);
        annot.replaceKey("/Dest", PageDestination(pages[size_t(link.TargetPage)]));
        QPDFObjectHandle pageObject = page.getObjectHandle();
        if (!pageObject.getKey("/Annots").isArray())
            pageObject.replaceKey("/Annots", QPDFObjectHandle::newArray());
        pageObject.getKey("/Annots").appendItem(body.makeIndirectObject(annot));
    }

    QPDFObjectHandle outlines = body.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    std::vector<QPDFObjectHandle> items;
    auto addItem = [&](const QString& title, int pageIndex) {
        if (pageIndex < 0 || pageIndex >= pageCount)
            return;
        QPDFObjectHandle item = body.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(Utf8(title)));
        item.replaceKey("/Parent", outlines);
        item.replaceKey("/Dest", PageDestination(pages[size_t(pageIndex)]));
        items.push_back(item);
    };
    if (contentsEntry)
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
        outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(qint64(items.size())));
        QPDFObjectHandle root = body.getRoot();
        root.replaceKey("/Outlines", outlines);
        root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
    }

    QPDFWriter writer(body);
    writer.setOutputMemory();
    // The pages are written as Qt compressed them: nothing is decoded and packed again.
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setStreamDataMode(qpdf_s_preserve);
    writer.write();
    std::unique_ptr<Buffer> buffer(writer.getBuffer());
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

QList<int> ContentsOrder(const QList<SongbookEntry>& songs, bool alphabetical)
{
    QList<int> order;
    for (int i = 0; i < songs.size(); ++i)
        order << i;
    if (alphabetical) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return QString::localeAwareCompare(songs[a].Title.toLower(), songs[b].Title.toLower()) < 0;
        });
    }
    return order;
}

} // namespace

QString ContentsTitle(const QString& songTitle, const QString& path)
{
    const QString title = songTitle.simplified();
    return title.isEmpty() ? QFileInfo(path).completeBaseName() : title;
}

SongbookResult WriteSongbook(Program& p, const QList<AlbumEntry>& entries, const SongbookOptions& options,
                             const QString& outPath, const SongProgress& progress)
{
    SongbookResult r;
    const QString cannot = QStringLiteral("The file ") + outPath + QStringLiteral(" cannot be written.");
    {
        PdfPrinter probe(outPath, options.PageSize);
        if (const QString problem = probe.CheckTarget(); !problem.isEmpty()) {
            r.Error = cannot + QStringLiteral(" ") + problem;
            return r;
        }
    }
    std::vector<Song> songs;
    songs.reserve(size_t(entries.size()));
    for (const AlbumEntry& e : entries) {
        Song song;
        if (!LoadAlbumSong(p, e, song)) {
            ++r.Skipped;
            continue;
        }
        r.Songs.append({ContentsTitle(song.SongTitle, e.Path), 0});
        songs.push_back(std::move(song));
    }
    if (songs.empty()) {
        r.Error = QStringLiteral("No song to print");
        return r;
    }

    QTemporaryDir work;
    if (!work.isValid()) {
        r.Error = cannot + QStringLiteral(" ") + work.errorString();
        return r;
    }
    const QString frontPath = work.filePath(QStringLiteral("front.pdf"));
    const QString bodyPath = work.filePath(QStringLiteral("body.pdf"));
    PdfPrinter front(frontPath, options.PageSize);
    const ContentsLayout layout = LayoutContents(front, int(songs.size()));
    const int titlePages = options.Title.isEmpty() ? 0 : 1;
    r.FrontPages = titlePages + layout.Pages;

    BodyPrinter body(bodyPath, options.PageSize, r.FrontPages);
    body.SetDocumentTitle(options.Title);
    {
        PrintRun job(PrintContextFor(p), body);
        const int n = int(songs.size());
        for (int i = 0; i < n; ++i) {
            if (progress && !progress(i + 1, n)) {
                body.KillDoc();
                r.Cancelled = true;
                return r;
            }
            r.Songs[i].FirstPage = job.Songs() == 0 ? body.Page() : body.Page() + 1;
            job.AddSong(songs[size_t(i)]);
            songs[size_t(i)] = Song(); // printed: its memory goes back
        }
        job.Finish();
    }
    if (!body.Written()) {
        r.Error = body.Error().isEmpty() ? cannot : cannot + QStringLiteral(" ") + body.Error();
        return r;
    }

    const QList<int> order = ContentsOrder(r.Songs, options.Alphabetical);
    if (titlePages) {
        DrawTitlePage(front, options.Title);
        front.NewPage();
    }
    DrawContents(front, layout, r.Songs, order, titlePages + 1);
    front.EndDoc();
    if (!front.Written()) {
        r.Error = front.Error().isEmpty() ? cannot : cannot + QStringLiteral(" ") + front.Error();
        return r;
    }

    QList<Link> links;
    for (const ContentsLayout::Row& row : layout.Rows)
        links.append({titlePages + row.Page, row.Top, layout.RowHeight, kMargin,
                      front.ScaleWidth() - kMargin, r.Songs[order[row.Entry]].FirstPage - 1});
    QByteArray bytes;
    try {
        bytes = AssembleBook(frontPath, bodyPath, links, r.Songs, true, titlePages, r.Pages);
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
