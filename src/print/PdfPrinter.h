#pragma once

#include "platform/PainterSurface.h"

#include <QPageSize>
#include <QString>
#include <memory>

class QPdfWriter;
class SafeFile;

// The page size named "A4", "Letter", "Legal", "A5" ... (any case), or nothing.
std::optional<QPageSize> PageSizeFromName(const QString& name);
// The system's paper: /etc/papersize when it names one, else Letter in the US locale, A4
// elsewhere.
QPageSize SystemPageSize();
// For a process that prints many pages in a row: the PDF writer grows and frees large page
// buffers page after page, so freed memory is kept for the next page instead of handed back
// to the system each time.
void KeepPageBuffersBetweenPages();

namespace detail {
// Holds the writer so that it is made before, and outlives, the surface painting on it.
struct PdfWriterHolder {
    explicit PdfWriterHolder(const QString& path);
    ~PdfWriterHolder();
    std::unique_ptr<SafeFile> File;
    std::unique_ptr<QPdfWriter> Writer;
};
} // namespace detail

// A printer that writes a PDF file, fonts embedded, over the whole page (no margins of its
// own). The document goes to a temporary file beside the target, which replaces the target
// only when the document ended and every byte reached the disk; a discarded or failed
// document leaves the old file as it was.
class PdfPrinter : private detail::PdfWriterHolder, public PagedSurface {
public:
    PdfPrinter(const QString& path, const QPageSize& pageSize, int orientation = 1);
    ~PdfPrinter() override;

    QString FileName() const { return path_; }
    void SetDocumentTitle(const QString& title);
    // Whether the target can be written, tried before any work: the system's reason, or empty.
    QString CheckTarget();
    // The system's reason the last document was not written, or empty.
    QString Error() const { return error_; }
    // A document ended and its file replaced the target.
    bool Written() const { return written_; }

protected:
    void DiscardDocument() override;
    bool OpenDevice() override;
    void DeviceEnded(bool painted) override;

private:
    QString path_;
    QString error_;
    bool written_ = false;
    bool discarding_ = false;
};
