/*
 * Runs Qt's file dialogs modally over the parent to open one file, open several, or save one.
 * MakeRoomy enlarges each dialog before it shows. ShowOpen and ShowOpenMany share OpenOne, which
 * differs between them only in file mode and in whether the whole selection is handed back.
 * ShowSave sets its own accept mode, default suffix and proposed file. A cancelled dialog or an
 * empty selection gives an empty string or list.
 */
#include "gui/common/QtCommonDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace {

// Qt's own dialog (no desktop dialog is at hand under every window manager) opens small, with
// the file names cut: it gets room for them, in the details view.
void MakeRoomy(QFileDialog& dialog)
{
    dialog.setViewMode(QFileDialog::Detail);
    // The size is capped at nine tenths of the primary screen's available area. For example,
    // 800x500 available gives a 720x450 cap, so the dialog opens at 720x450 instead of 820x500.
    // Without a primary screen, the size stays 820x500.
    QSize size(820, 500);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    dialog.resize(size);
    // The name takes the room left by the size, type and date, which show whole.
    if (auto* view = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        // Only column 0 stretches. Turning off stretchLastSection keeps the date column from
        // taking the spare width.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int k = 1; k < header->count(); ++k)
            header->setSectionResizeMode(k, QHeaderView::ResizeToContents);
    }
}

// The mode chooses one file or several. When many is not null, it receives the whole selection,
// but only on acceptance. The first selected file is returned, or an empty string on cancel or an
// empty selection.
QString OpenOne(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                QFileDialog::FileMode mode, QStringList* many)
{
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mode);
    MakeRoomy(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (many)
        *many = dialog.selectedFiles();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtCommonDialog::ShowOpen(const QString& title, const QString& folder, const QString& filter)
{
    return OpenOne(parent_, title, folder, filter, QFileDialog::ExistingFile, nullptr);
}

QStringList QtCommonDialog::ShowOpenMany(const QString& title, const QString& folder, const QString& filter)
{
    // The list stays empty on cancel, because OpenOne writes to it only after the dialog was
    // accepted with files.
    QStringList files;
    OpenOne(parent_, title, folder, filter, QFileDialog::ExistingFiles, &files);
    return files;
}

QString QtCommonDialog::ShowSave(const QString& title, const QString& proposed, const QString& folder,
                                 const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(parent_, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt appends this suffix to a typed name that has none. An empty suffix leaves names as typed.
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    // The proposed name is joined to the folder so that the dialog opens on that file. For
    // example, folder "songs" and proposed "a.txt" select "songs/a.txt".
    if (!proposed.isEmpty())
        dialog.selectFile(QDir(folder).filePath(proposed));
    MakeRoomy(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
