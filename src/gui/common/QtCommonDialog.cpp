#include "gui/common/QtCommonDialog.h"

#include <QDir>
#include <QFileDialog>

QString QtCommonDialog::ShowOpen(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent_, title, folder, filter);
}

QStringList QtCommonDialog::ShowOpenMany(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent_, title, folder, filter);
}

QString QtCommonDialog::ShowSave(const QString& title, const QString& proposed, const QString& folder,
                                 const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(parent_, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    if (!proposed.isEmpty())
        dialog.selectFile(QDir(folder).filePath(proposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
