/*
 * Owns the one album and its window, and runs New, Open and Add Songs on them. A command that
 * replaces the album first closes the window, which may ask to save and may refuse. The window is
 * created on first show, deletes itself when closed, and the QPointer then reads null.
 */
#include "gui/album/AlbumCommands.h"

#include "album/AlbumFile.h"
#include "app/FileCommands.h"
#include "app/Program.h"
#include "gui/album/AlbumWindow.h"
#include "gui/song/SongWindowHost.h"
#include "platform/CommonDialog.h"

#include <QDir>
#include <QFileInfo>

AlbumCommands::AlbumCommands(Program& program, CommonDialog& dialogs, SongWindowHost* host, QWidget* parent)
    : program_(program), dialogs_(&dialogs), host_(host), parent_(parent)
{
}

void AlbumCommands::NewAlbum()
{
    // Closing first lets the window ask to save the old album; a refusal leaves everything as it
    // was.
    if (!CloseWindow())
        return;
    album_.Clear();
    ShowWindow();
}

void AlbumCommands::OpenAlbum(const QString& path)
{
    QString name = path;
    if (name.isEmpty()) {
        const QString folder =
            album_.FileName.isEmpty() ? QDir::currentPath() : QFileInfo(album_.FileName).absolutePath();
        name = dialogs_->ShowOpen(QStringLiteral("Open Album"), folder, AlbumFilter());
        if (name.isEmpty())
            return;
    }
    // The album shown now is asked about before another takes its place.
    if (!CloseWindow())
        return;
    const QString title = host_ ? host_->MessageTitle() : QStringLiteral("Melvano Manager");
    // On failure the album has started anew, as New does.
    FileCommands::OpenAlbumFile(album_, name, program_.Msg(), title);
    ShowWindow();
}

void AlbumCommands::ShowWindow()
{
    // With a show hook set, a window is built on the stack for this call alone and handed over;
    // window_ stays null, so AddSongs then adds straight to the album.
    if (show_) {
        AlbumWindow window(program_, album_, *dialogs_, host_, parent_);
        show_(window);
        return;
    }
    if (!window_) {
        window_ = new AlbumWindow(program_, album_, *dialogs_, host_, parent_);
        // WA_DeleteOnClose frees the window when it closes, and the QPointer then reads null.
        window_->setAttribute(Qt::WA_DeleteOnClose);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void AlbumCommands::AddSongs(const QStringList& paths)
{
    ShowWindow();
    if (window_)
        window_->AddFiles(paths);
    else
        album_.AddAll(paths);
}

bool AlbumCommands::CloseWindow()
{
    if (!window_)
        return true;
    if (!window_->close())
        return false;
    window_ = nullptr; // deleted once the event loop runs
    return true;
}

AlbumWindow* AlbumCommands::Window() const
{
    return window_.data();
}
