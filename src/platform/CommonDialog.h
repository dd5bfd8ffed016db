#pragma once

#include <QString>
#include <QStringList>

// The program's common file dialog ("Dialogo"), owned by the main window. The desktop
// program shows the system's dialogs; tests script the answers.
class CommonDialog {
public:
    virtual ~CommonDialog() = default;
    // The chosen file, or empty when the dialog was cancelled.
    virtual QString ShowOpen(const QString& title, const QString& folder, const QString& filter) = 0;
    // Several files chosen in one dialog; none when cancelled.
    virtual QStringList ShowOpenMany(const QString& title, const QString& folder, const QString& filter)
    {
        const QString one = ShowOpen(title, folder, filter);
        return one.isEmpty() ? QStringList() : QStringList{one};
    }
    virtual QString ShowSave(const QString& title, const QString& proposed, const QString& folder,
                             const QString& filter, const QString& defaultSuffix) = 0;
};
