#pragma once

#include "album/Album.h"

#include <QString>
#include <functional>

class AlbumWindow;
class CommonDialog;
class Program;
class QWidget;
class SongWindowHost;

// The "&Album" menu's commands. There is one album at a time; it stays in memory after its
// window closed, until the next New or Open.
class AlbumCommands {
public:
    AlbumCommands(Program& program, CommonDialog& dialogs, SongWindowHost* host, QWidget* parent);

    // Starts an empty album and shows its window.
    void NewAlbum();
    // Asks for an album file (path empty) and shows it; a cancelled dialog does nothing, a
    // file that holds no album is reported and a new album is shown instead.
    void OpenAlbum(const QString& path = QString());

    Album& Current() { return album_; }
    void SetDialogs(CommonDialog& dialogs) { dialogs_ = &dialogs; }
    // How the window is shown: modal by default; tests look at it instead.
    void SetShow(std::function<void(AlbumWindow&)> show) { show_ = std::move(show); }

private:
    void ShowWindow();

    Program& program_;
    CommonDialog* dialogs_;
    SongWindowHost* host_;
    QWidget* parent_;
    Album album_;
    std::function<void(AlbumWindow&)> show_;
};
