/*
 * Implements the platform CommonDialog interface with Qt's file dialogs, each parented to the
 * widget given at construction.
 */
#pragma once

#include "platform/CommonDialog.h"

class QWidget;

// The system's file dialogs.
class QtCommonDialog : public CommonDialog {
public:
    explicit QtCommonDialog(QWidget* parent) : parent_(parent) {}

    QString ShowOpen(const QString& title, const QString& folder, const QString& filter) override;
    QStringList ShowOpenMany(const QString& title, const QString& folder, const QString& filter) override;
    QString ShowSave(const QString& title, const QString& proposed, const QString& folder, const QString& filter,
                     const QString& defaultSuffix) override;

private:
    // Passed as the parent of every dialog. This class never deletes it.
    QWidget* parent_;
};
