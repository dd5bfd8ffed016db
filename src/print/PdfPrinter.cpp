/*
 * Chooses a paper size from a name or from the system's settings, and builds a printer that writes
 * a PDF through one of two page writers. The constructor picks the writer from its Writer argument
 * and an environment variable. surface_ owns that writer and s_ forwards every drawing call to it,
 * while own_ or qt_ records which writer it is. Each writer calls OpenFile when a document begins
 * and FileEnded when it ends. FileEnded commits or cancels the SafeFile and keeps the system's
 * reason in error_, and the destructor finishes any document still open.
 */
#include "print/PdfPrinter.h"

#include "base/SafeFile.h"
#include "platform/PainterSurface.h"
#include "platform/PdfSurface.h"

#include <QFile>
#include <QLocale>
#include <QPageLayout>
#include <QPdfWriter>
#include <malloc.h>
#include <utility>

// The trimmed name is compared, ignoring case, with each page size's key and its readable name,
// skipping Custom; the first id in enum order that matches wins, and a blank name gives nothing.
std::optional<QPageSize> PageSizeFromName(const QString& name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto sizeId = QPageSize::PageSizeId(id);
        if (sizeId == QPageSize::Custom)
            continue;
        if (QPageSize::key(sizeId).compare(wanted, Qt::CaseInsensitive) == 0 ||
            QPageSize::name(sizeId).compare(wanted, Qt::CaseInsensitive) == 0)
            return QPageSize(sizeId);
    }
    return std::nullopt;
}

// Only the first line that is neither blank nor a comment counts: a name there that no page size
// matches ends the search. A missing or unreadable file also leaves the choice to the locale's
// measurement system.
QPageSize SystemPageSize()
{
    QFile papersize(QStringLiteral("/etc/papersize"));
    if (papersize.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : papersize.readAll().split('\n')) {
            const QString word = QString::fromLatin1(line).trimmed();
            if (word.isEmpty() || word.startsWith(QLatin1Char('#')))
                continue;
            if (auto size = PageSizeFromName(word))
                return *size;
            break;
        }
    }
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize(QPageSize::Letter)
                                                                              : QPageSize(QPageSize::A4);
}

// The own writer asks the printer for its output only when a document begins, and reports back
// whether the document was whole when it ends.
class PdfPrinter::OwnWriter : public PdfSurface {
public:
    OwnWriter(PdfPrinter& printer, const QPageSize& pageSize, int orientation)
        : PdfSurface(pageSize, orientation), printer_(printer)
    {
        SetDocumentCreator(QStringLiteral("Melvano Manager"));
    }

protected:
    QIODevice* OpenOutput() override { return printer_.OpenFile(); }
    void OutputEnded(bool whole) override { printer_.FileEnded(whole); }

private:
    PdfPrinter& printer_;
};

class PdfPrinter::QtWriter : public PagedSurface {
public:
    QtWriter(PdfPrinter& printer, QPdfWriter* writer) : PagedSurface(writer), printer_(printer) {}
    using PagedSurface::EndPainting;

protected:
    bool OpenDevice() override { return printer_.OpenFile() != nullptr; }
    // std::exchange reads discarding_ and clears it in one step, so a discarded document is
    // cancelled rather than committed, and the next document starts with the flag clear.
    void DeviceEnded(bool painted) override { printer_.FileEnded(painted && !std::exchange(discarding_, false)); }
    // The flag is set before painting ends so that DeviceEnded, which reads it, cancels the file
    // instead of committing it.
    void DiscardDocument() override
    {
        discarding_ = true;
        EndPainting();
    }

private:
    PdfPrinter& printer_;
    bool discarding_ = false;
};

namespace {
// Zero margins let the surface span the whole page; orientation 2 gives landscape and any other
// value portrait, at 1200 dots per inch.
QPdfWriter* Prepared(QPdfWriter* writer, const QPageSize& pageSize, int orientation)
{
    writer->setCreator(QStringLiteral("Melvano Manager"));
    writer->setResolution(1200);
    writer->setPageLayout(QPageLayout(pageSize, orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    return writer;
}
} // namespace

PdfPrinter::PdfPrinter(const QString& path, const QPageSize& pageSize, int orientation, Writer writer)
    : path_(path), file_(std::make_unique<SafeFile>(path))
{
    // Qt's writer is used only when the choice is left to the environment and the variable is
    // exactly "qt"; Writer::Own, or any other value, gives the own writer.
    if (writer == Writer::FromEnvironment && qEnvironmentVariable("MELVANO_PDF_WRITER") == QLatin1String("qt")) {
        // writer_ is declared before surface_, so it is destroyed after the QtWriter that paints
        // on it.
        writer_ = std::make_unique<QPdfWriter>(file_->Device());
        auto qt = std::make_unique<QtWriter>(*this, Prepared(writer_.get(), pageSize, orientation));
        qt_ = qt.get();
        surface_ = std::move(qt);
    } else {
        auto own = std::make_unique<OwnWriter>(*this, pageSize, orientation);
        own_ = own.get();
        surface_ = std::move(own);
    }
    s_ = surface_.get();
}

// The constructor sets exactly one of qt_ and own_, so one of the two branches always has a writer
// to finish.
PdfPrinter::~PdfPrinter()
{
    // A document still open is finished and written, as ending the painter did.
    if (qt_)
        static_cast<QtWriter*>(qt_)->EndPainting();
    else
        own_->FinishDocument();
}

// Links, outline entries and page reordering exist only in the own writer; with Qt's writer these
// three calls do nothing.
void PdfPrinter::AddLink(double left, double top, double right, double bottom, int targetPage)
{
    if (own_)
        own_->AddLink(left, top, right, bottom, targetPage);
}

void PdfPrinter::AddOutlineEntry(const QString& title, int page)
{
    if (own_)
        own_->AddOutlineEntry(title, page);
}

void PdfPrinter::MoveLastPagesToFront(int count)
{
    if (own_)
        own_->MoveLastPagesToFront(count);
}

// writer_ is set only when Qt's writer was chosen, so the title goes to the writer that draws the
// pages.
void PdfPrinter::SetDocumentTitle(const QString& title)
{
    if (writer_)
        writer_->setTitle(title);
    else
        own_->SetDocumentTitle(title);
}

bool PdfPrinter::BeginFailed() const
{
    return qt_ ? qt_->BeginFailed() : own_->BeginFailed();
}

qint64 PdfPrinter::PagesPrinted() const
{
    return qt_ ? qt_->PagesPrinted() : own_->PagesPrinted();
}

// While a document is being painted its file is already open, so no probe is made. Otherwise the
// probe opens a file for the path the same way a document would, and then cancels it.
QString PdfPrinter::CheckTarget()
{
    if (qt_ ? qt_->Painter()->isActive() : own_->Painting())
        return QString();
    // The temporary file would be renamed over a FIFO or a device.
    if (const QString problem = NotRegularFileProblem(path_); !problem.isEmpty())
        return problem;
    SafeFile probe(path_);
    if (!probe.Open())
        return probe.Error();
    probe.Cancel();
    return QString();
}

// written_ is cleared first, so a new document that fails never reports the previous one as
// written. A target that is not a regular file fails before any file is opened.
QIODevice* PdfPrinter::OpenFile()
{
    written_ = false;
    error_ = NotRegularFileProblem(path_);
    if (!error_.isEmpty())
        return nullptr;
    if (file_->Open())
        return file_->Device();
    error_ = file_->Error();
    return nullptr;
}

// The reason is read before Cancel so that it is kept; an error already set by OpenFile takes
// precedence over it.
void PdfPrinter::FileEnded(bool whole)
{
    if (!whole) {
        // A document that could not be written whole keeps the system's reason.
        const QString reason = file_->Error();
        file_->Cancel();
        if (error_.isEmpty())
            error_ = reason;
        return;
    }
    // written_ becomes true only when Commit succeeds; otherwise the file's error replaces error_.
    written_ = file_->Commit();
    if (!written_)
        error_ = file_->Error();
}

// With glibc's mallopt, up to 256 MiB of free memory may stay at the top of the heap before it is
// trimmed, and each heap growth adds 64 MiB of padding. Only blocks of 64 MiB or more get their
// own mapping, so smaller page buffers are taken from the heap and returned to it.
void KeepPageBuffersBetweenPages()
{
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
}
