/*
 * Keeps the links, outline entries and front-page count gathered while pages are written, and
 * writes them out as objects at the end. Links are turned into points on PDF's upward y axis when
 * they are added, because the page's scale and height are known then. Page numbers index pageIds_,
 * which is in written order. Targets beyond the pages written are dropped at output.
 */
#include "platform/PdfDocument.h"

#include <algorithm>

// The document's structure beyond its pages: their order, the links between them and the
// outline. Pages are numbered from 0 in the order written.

void PdfDocument::AddLink(double left, double top, double right, double bottom, int targetPage)
{
    // Outside a page there is nowhere to put a link, and a negative target names no page.
    if (!inPage_ || targetPage < 0)
        return;
    // Top and bottom swap because content y runs down and PDF's runs up. For example, height 842,
    // top 10 and bottom 30 at scale 1 give Y1 812 and Y2 832.
    pageLinks_.push_back(
        {left * scaleX_, pageHeight_ - bottom * scaleY_, right * scaleX_, pageHeight_ - top * scaleY_, targetPage});
}

void PdfDocument::AddOutlineEntry(const QString& title, int page)
{
    if (page >= 0)
        outline_.emplace_back(title, page);
}

void PdfDocument::MoveLastPagesToFront(int count)
{
    // Negative counts become 0. The last call wins, and it only takes effect in WritePageTree.
    frontPages_ = std::max(count, 0);
}

void PdfDocument::AppendDestination(QByteArray& out, int page) const
{
    out.append("[");
    // Needs a page below pageIds_.size(); both callers check this first.
    AppendPdfInt(out, pageIds_[size_t(page)]);
    out.append(" 0 R /XYZ null null null]");
}

void PdfDocument::WriteLinks()
{
    for (const auto& [id, links] : linkArrays_) {
        QByteArray d("[");
        for (const Link& link : links) {
            // A link to a page never written is left out, but its array is still written, possibly
            // empty.
            if (link.Target >= int(pageIds_.size()))
                continue;
            d.append("<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [");
            AppendPdfNumber(d, link.X1);
            d.append(' ');
            AppendPdfNumber(d, link.Y1);
            d.append(' ');
            AppendPdfNumber(d, link.X2);
            d.append(' ');
            AppendPdfNumber(d, link.Y2);
            d.append("] /Dest ");
            AppendDestination(d, link.Target);
            d.append(" >>");
        }
        d.append("]\nendobj\n");
        StartObject(id);
        Write(d);
    }
}

int PdfDocument::WriteOutline()
{
    std::vector<std::pair<QString, int>> entries;
    for (const auto& entry : outline_)
        if (entry.second < int(pageIds_.size()))
            entries.push_back(entry);
    // 0 tells the caller there is no outline to reference.
    if (entries.empty())
        return 0;
    // Every id is reserved first, so each entry can name a next sibling that is not yet written.
    const int root = NewObject();
    std::vector<int> ids;
    for (size_t k = 0; k < entries.size(); ++k)
        ids.push_back(NewObject());
    for (size_t k = 0; k < entries.size(); ++k) {
        QByteArray d("<< /Title ");
        AppendPdfTextString(d, entries[k].first);
        d.append(" /Parent ");
        AppendPdfInt(d, root);
        d.append(" 0 R");
        if (k > 0) {
            d.append(" /Prev ");
            AppendPdfInt(d, ids[k - 1]);
            d.append(" 0 R");
        }
        if (k + 1 < entries.size()) {
            d.append(" /Next ");
            AppendPdfInt(d, ids[k + 1]);
            d.append(" 0 R");
        }
        d.append(" /Dest ");
        AppendDestination(d, entries[k].second);
        d.append(" >>\nendobj\n");
        StartObject(ids[k]);
        Write(d);
    }
    QByteArray d("<< /Type /Outlines /First ");
    AppendPdfInt(d, ids.front());
    d.append(" 0 R /Last ");
    AppendPdfInt(d, ids.back());
    d.append(" 0 R /Count ");
    AppendPdfInt(d, qint64(ids.size()));
    d.append(" >>\nendobj\n");
    StartObject(root);
    Write(d);
    return root;
}

void PdfDocument::WritePageTree()
{
    // The pages in the document's order: the last ones written may go first.
    const size_t n = pageIds_.size();
    // The clamp keeps a count above the pages written from indexing past the end.
    const size_t front = std::min(size_t(frontPages_), n);
    QByteArray d("<< /Type /Pages /Kids [");
    for (size_t k = 0; k < n; ++k) {
        if (k)
            d.append(' ');
        // With n 5 and front 2, positions 0 and 1 take written pages 3 and 4, and positions 2 to 4
        // take pages 0 to 2.
        AppendPdfInt(d, pageIds_[k < front ? n - front + k : k - front]);
        d.append(" 0 R");
    }
    d.append("] /Count ");
    AppendPdfInt(d, qint64(n));
    d.append(" >>\nendobj\n");
    StartObject(pagesId_);
    Write(d);
}
