#include "print/PdfPrinter.h"

#include "base/SafeFile.h"

#include <QFile>
#include <QLocale>
#include <QPageLayout>
#include <QPdfWriter>
#include <malloc.h>
#include <utility>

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
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
               ? QPageSize(QPageSize::Letter)
               : QPageSize(QPageSize::A4);
}

namespace detail {
PdfWriterHolder::PdfWriterHolder(const QString& path)
    : File(std::make_unique<SafeFile>(path)), Writer(std::make_unique<QPdfWriter>(File->Device()))
{
}
PdfWriterHolder::~PdfWriterHolder() = default;
} // namespace detail

namespace {
QPdfWriter* Prepared(QPdfWriter* writer, const QPageSize& pageSize, int orientation)
{
    writer->setCreator(QStringLiteral("Melvano Manager"));
    writer->setResolution(1200);
    writer->setPageLayout(QPageLayout(pageSize,
                                      orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    return writer;
}
} // namespace

PdfPrinter::PdfPrinter(const QString& path, const QPageSize& pageSize, int orientation)
    : detail::PdfWriterHolder(path),
      PagedSurface(Prepared(Writer.get(), pageSize, orientation)),
      path_(path)
{
}

PdfPrinter::~PdfPrinter()
{
    EndPainting();
}

void PdfPrinter::SetDocumentTitle(const QString& title)
{
    Writer->setTitle(title);
}

void PdfPrinter::DiscardDocument()
{
    discarding_ = true;
    EndPainting();
}

QString PdfPrinter::CheckTarget()
{
    if (Painting())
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

bool PdfPrinter::OpenDevice()
{
    written_ = false;
    discarding_ = false;
    error_ = NotRegularFileProblem(path_);
    if (!error_.isEmpty())
        return false;
    if (File->Open())
        return true;
    error_ = File->Error();
    return false;
}

void PdfPrinter::DeviceEnded(bool painted)
{
    if (std::exchange(discarding_, false) || !painted) {
        File->Cancel();
        return;
    }
    written_ = File->Commit();
    if (!written_)
        error_ = File->Error();
}

void KeepPageBuffersBetweenPages()
{
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
}
