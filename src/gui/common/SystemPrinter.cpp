/*
 * Builds a high-resolution QPrinter before the paged surface that paints on it, and ends that
 * painting while the printer still exists. The printer list and default printer come from
 * QPrinterInfo. Discarding a document and choosing colour go straight to the printer.
 */
#include "gui/common/SystemPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace detail {
QPrinterHolder::QPrinterHolder(const QString& printerName)
    : Qprinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // With an empty name, QPrinter keeps the printer it chose by itself.
    if (!printerName.isEmpty())
        Qprinter->setPrinterName(printerName);
    Qprinter->setFullPage(true);
}
QPrinterHolder::~QPrinterHolder() = default;
} // namespace detail

// QPrinterHolder is the first base, so Qprinter is constructed before PagedSurface receives its
// pointer.
SystemPrinter::SystemPrinter(const QString& printerName)
    : detail::QPrinterHolder(printerName), PagedSurface(Qprinter.get())
{
}

SystemPrinter::~SystemPrinter()
{
    // Painting ends here, while the holder base and its printer are still alive; bases are
    // destroyed only after this body runs.
    EndPainting();
}

QStringList SystemPrinter::PrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinter::DefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

void SystemPrinter::DiscardDocument()
{
    Qprinter->abort();
}

void SystemPrinter::ApplyColorMode(bool color)
{
    Qprinter->setColorMode(color ? QPrinter::Color : QPrinter::GrayScale);
}
