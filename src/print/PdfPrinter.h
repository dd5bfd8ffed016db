#pragma once

#include "platform/Surface.h"

#include <QPageSize>
#include <QString>
#include <memory>
#include <optional>

class QIODevice;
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

class PagedSurface;
class PdfSurface;

// A printer that writes a PDF file, fonts embedded, over the whole page (no margins of its
// own). The document goes to a temporary file beside the target, which replaces the target
// only when the document ended and every byte reached the disk; a discarded or failed
// document leaves the old file as it was.
//
// The pages are written by our own PDF writer; with MELVANO_PDF_WRITER=qt in the
// environment, by Qt's (slower, larger page streams), to compare the two.
class PdfPrinter : public PrinterSurface {
public:
    // Own: always our writer, for a document that needs what only it writes (links, an
    // outline, pages in another order than drawn).
    enum class Writer { FromEnvironment, Own };
    PdfPrinter(const QString& path, const QPageSize& pageSize, int orientation = 1,
               Writer writer = Writer::FromEnvironment);
    ~PdfPrinter() override;

    QString FileName() const { return path_; }
    void SetDocumentTitle(const QString& title);
    // Whether the target can be written, tried before any work: the system's reason, or empty.
    QString CheckTarget();
    // The system's reason the last document was not written, or empty.
    QString Error() const { return error_; }
    // A document ended and its file replaced the target.
    bool Written() const { return written_; }
    // The file could not be opened when a document began.
    bool BeginFailed() const;
    // Pages finished by NewPage or EndDoc since the printer was made, over all documents.
    qint64 PagesPrinted() const;
    // Qt's PDF writer draws the pages (MELVANO_PDF_WRITER=qt).
    bool UsesQtWriter() const { return qt_ != nullptr; }

    // The document's structure, with our own writer (nothing with Qt's). Pages count from 0
    // in the order printed; a link is on the page being printed, in the surface's units.
    void AddLink(double left, double top, double right, double bottom, int targetPage);
    void AddOutlineEntry(const QString& title, int page);
    // The last `count` pages printed come first in the document.
    void MoveLastPagesToFront(int count);

    void SetFontName(const QString& name) override { s_->SetFontName(name); }
    QString FontName() const override { return s_->FontName(); }
    void SetFontSize(double points) override { s_->SetFontSize(points); }
    double FontSize() const override { return s_->FontSize(); }
    void SetFontBold(bool bold) override { s_->SetFontBold(bold); }
    bool FontBold() const override { return s_->FontBold(); }
    void SetFontItalic(bool italic) override { s_->SetFontItalic(italic); }
    bool FontItalic() const override { return s_->FontItalic(); }
    void SetForeColor(quint32 rgb) override { s_->SetForeColor(rgb); }
    quint32 ForeColor() const override { return s_->ForeColor(); }
    void SetDrawStyle(int style) override { s_->SetDrawStyle(style); }
    int DrawStyle() const override { return s_->DrawStyle(); }
    void SetDrawWidth(int width) override { s_->SetDrawWidth(width); }
    int DrawWidth() const override { return s_->DrawWidth(); }
    void SetFillStyle(int style) override { s_->SetFillStyle(style); }
    int FillStyle() const override { return s_->FillStyle(); }
    void SetFillColor(quint32 rgb) override { s_->SetFillColor(rgb); }
    quint32 FillColor() const override { return s_->FillColor(); }
    void SetCurrentX(double x) override { s_->SetCurrentX(x); }
    double CurrentX() const override { return s_->CurrentX(); }
    void SetCurrentY(double y) override { s_->SetCurrentY(y); }
    double CurrentY() const override { return s_->CurrentY(); }
    double TextWidth(const QString& text) override { return s_->TextWidth(text); }
    double TextHeight(const QString& text) override { return s_->TextHeight(text); }
    std::pair<double, double> TextInk(const QString& text) override { return s_->TextInk(text); }
    void Print(const QString& text, bool lineBreak) override { s_->Print(text, lineBreak); }
    void Line(double x1, double y1, double x2, double y2) override { s_->Line(x1, y1, x2, y2); }
    void LineRel(double dx, double dy) override { s_->LineRel(dx, dy); }
    void Box(double x1, double y1, double x2, double y2) override { s_->Box(x1, y1, x2, y2); }
    void FilledBox(double x1, double y1, double x2, double y2) override { s_->FilledBox(x1, y1, x2, y2); }
    void Circle(double cx, double cy, double radius) override { s_->Circle(cx, cy, radius); }
    void DrawImage(const QImage& image, double x1, double y1, double x2, double y2) override
    {
        s_->DrawImage(image, x1, y1, x2, y2);
    }
    void Cls() override { s_->Cls(); }
    double ScaleWidth() const override { return s_->ScaleWidth(); }
    double ScaleHeight() const override { return s_->ScaleHeight(); }
    void SetScale(double width, double height) override { s_->SetScale(width, height); }
    int Page() const override { return s_->Page(); }
    void NewPage() override { s_->NewPage(); }
    void EndDoc() override { s_->EndDoc(); }
    void KillDoc() override { s_->KillDoc(); }
    void SetOrientation(int orientation) override { s_->SetOrientation(orientation); }
    int Orientation() const override { return s_->Orientation(); }
    void SetColorMode(bool color) override { s_->SetColorMode(color); }
    bool ColorMode() const override { return s_->ColorMode(); }

private:
    class OwnWriter;
    class QtWriter;
    // The file a document begins in, open, or null with Error() set.
    QIODevice* OpenFile();
    // Commits the file of a whole document, discards any other.
    void FileEnded(bool whole);

    QString path_;
    QString error_;
    bool written_ = false;
    std::unique_ptr<SafeFile> file_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<PrinterSurface> surface_;
    PrinterSurface* s_ = nullptr;
    PdfSurface* own_ = nullptr;
    PagedSurface* qt_ = nullptr;
};
