#include "print/PdfPrinter.h"

#include <QFile>
#include <QLocale>
#include <QPageLayout>
#include <QPdfWriter>
#include <malloc.h>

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
PdfWriterHolder::PdfWriterHolder(const QString& path) : Writer(std::make_unique<QPdfWriter>(path)) {}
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
    EndPainting();
    QFile::remove(path_);
}

void KeepPageBuffersBetweenPages()
{
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
}
