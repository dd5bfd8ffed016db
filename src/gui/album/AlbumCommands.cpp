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
    const QString title = host_ ? host_->MessageTitle() : QStringLiteral("Melvano Manager");
    // On failure the album has started anew, as New does.
    FileCommands::OpenAlbumFile(album_, name, program_.Msg(), title);
    ShowWindow();
}

void AlbumCommands::ShowWindow()
{
    AlbumWindow window(program_, album_, *dialogs_, host_, parent_);
    if (show_)
        show_(window);
    else
        window.exec();
}
