// The main window's "&Options ..." command.
#include "gui/main/MainWindow.h"

#include "app/Program.h"
#include "gui/library/LibraryDock.h"
#include "gui/print/OptionsDialog.h"
#include "gui/song/SongWindow.h"
#include "song/SongFile.h"

void MainWindow::ShowOptions()
{
    SongWindow* active = ActiveForm();
    // Without a song window the song's part goes to the default song, which new songs start from.
    Song defaultSong;
    if (!active && !LoadFile(defaultSong, QString(), program_.Io()))
        return;
    Song& song = active ? active->Model() : defaultSong;
    OptionsDialog dialog(program_, song, active == nullptr, this);
    dialog.OnApplied = [this] {
        ShowInstrument();
        for (SongWindow* window : SongWindows())
            window->PaintPage();
    };
    dialog.OnLibraryFolders = [this](const QStringList& folders) { library_->SetFolders(folders); };
    dialog.exec();
}
