#pragma once

#include "platform/PainterSurface.h"

#include <QStringList>
#include <memory>

class QPrinter;

namespace detail {
// Holds the printer so that it is made before, and outlives, the surface painting on it.
struct QPrinterHolder {
    explicit QPrinterHolder(const QString& printerName);
    ~QPrinterHolder();
    std::unique_ptr<QPrinter> Qprinter;
};
} // namespace detail

// A system printer (CUPS) as a printer surface over the whole page: setFullPage, page
// size in twips from the printer's paper, the job started by the first drawing and sent
// by EndDoc, aborted by KillDoc.
class SystemPrinter : private detail::QPrinterHolder, public PagedSurface {
public:
    // The named printer, or the system's default one when the name is empty.
    explicit SystemPrinter(const QString& printerName = QString());
    ~SystemPrinter() override;

    // The printers the system offers, and the default one (empty when there is none).
    static QStringList PrinterNames();
    static QString DefaultPrinterName();

    QPrinter& Printer() { return *Qprinter; }
    // After the printer's paper or layout was changed (a printer dialog), re-read the page.
    void PageLayoutChanged() { ResetGeometry(); }

protected:
    void DiscardDocument() override;
    void ApplyColorMode(bool color) override;
};
