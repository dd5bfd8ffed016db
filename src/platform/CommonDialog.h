#pragma once

#include <QString>

// The program's common file dialog ("Dialogo"), owned by the main window. The desktop
// program shows the system's dialogs; tests script the answers.
class CommonDialog {
public:
    virtual ~CommonDialog() = default;
    // The chosen file, or empty when the dialog was cancelled.
    virtual QString ShowOpen(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString ShowSave(const QString& title, const QString& proposed, const QString& folder,
                             const QString& filter, const QString& defaultSuffix) = 0;
};
