#pragma once

#include "album/Album.h"

#include <QPointer>
#include <QString>
#include <functional>

class AlbumWindow;
class CommonDialog;
class Program;
class QWidget;
class SongWindowHost;

// The "&Album" menu's commands. There is one album at a time, with at most one window; it
// stays in memory after its window closed, until the next New or Open.
class AlbumCommands {
public:
    AlbumCommands(Program& program, CommonDialog& dialogs, SongWindowHost* host, QWidget* parent);

    // Starts an empty album and shows its window.
    void NewAlbum();
    // Asks for an album file (path empty) and shows it; a cancelled dialog does nothing, a
    // file that holds no album is reported and a new album is shown instead.
    void OpenAlbum(const QString& path = QString());

    // Adds songs to the album and shows its window with them.
    void AddSongs(const QStringList& paths);
    // Closes the album's window, asking to save a changed album; false when it stays.
    bool CloseWindow();
    // The album's window while it is open, else null.
    AlbumWindow* Window() const;

    Album& Current() { return album_; }
    void SetDialogs(CommonDialog& dialogs) { dialogs_ = &dialogs; }
    // How the window is shown: beside the main window by default; tests look at it instead.
    void SetShow(std::function<void(AlbumWindow&)> show) { show_ = std::move(show); }

private:
    void ShowWindow();

    Program& program_;
    CommonDialog* dialogs_;
    SongWindowHost* host_;
    QWidget* parent_;
    Album album_;
    std::function<void(AlbumWindow&)> show_;
    QPointer<AlbumWindow> window_;
};
