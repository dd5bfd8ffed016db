#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;
class SongWindow;
class SystemPrinter;

// What a song window needs from the window that holds it. The main window is the one host
// of the program; tests may stand in with a small one.
class SongWindowHost {
public:
    virtual ~SongWindowHost() = default;

    // The host's File, View, Window and Help entries for a song window's menu of that object
    // name ("mnuFile", "mnuView" ...), in order; null stands for a separator. The same
    // actions serve every song window and act on the active one.
    virtual QList<QAction*> SongMenuEntries(const QString& menuName) const = 0;

    // A song was loaded: the song buttons and the toolbar are shown.
    virtual void ButtonsShow() = 0;
    virtual void ShowToolbar() = 0;

    // File dialogs; an empty name when cancelled.
    virtual QString AskSaveFileName(const QString& proposed) = 0;
    virtual QString AskPdfFileName(const QString& proposed) = 0;
    // Any other file the song is written into: the dialog's title, its filter ("Text Files
    // (*.txt)") and the suffix a name typed without one gets.
    virtual QString AskExportFileName(const QString& title, const QString& proposed, const QString& filter,
                                      const QString& suffix) = 0;
    // A file saved under a new name joins the recent files.
    virtual void NoteRecentFile(const QString& path) = 0;

    // The program's printer, or null when printing goes into PDF files.
    virtual SystemPrinter* Printer() = 0;
    // The title the song window's questions carry.
    virtual QString MessageTitle() const = 0;

    // The song window active now, where a dialog that does not block acts; null for none.
    virtual SongWindow* ActiveSongWindow() const { return nullptr; }

    // The window has closed; it is deleted later.
    virtual void SongWindowClosed(SongWindow* song) = 0;
    // The Window menu is about to show: its list of windows brought up to date.
    virtual void FillWindowMenu(QMenu* /*menu*/) {}
};
