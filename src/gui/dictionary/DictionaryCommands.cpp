/*
 * Connects the Tools actions to the dictionary dialogs and runs the song's own fingering list and
 * the piano search, each modally. Every connection uses parent as its context object, so the
 * connection ends when parent is destroyed. The lambdas hold parent as a QPointer, so a dialog
 * gets null as its parent once parent is gone. Program is captured by reference and must outlive
 * these connections.
 */
#include "gui/dictionary/DictionaryCommands.h"

#include "app/Program.h"
#include "gui/dictionary/ChordTypesDialog.h"
#include "gui/dictionary/FingeringListDialog.h"
#include "gui/dictionary/PianoDialog.h"
#include "gui/main/MainActions.h"
#include "gui/song/ChordDialog.h"
#include "gui/song/SongWindow.h"
#include "song/Song.h"

#include <QAction>
#include <QPointer>

void ConnectDictionaryCommands(const MainActions& actions, Program& program, QWidget* parent,
                               const std::function<SongWindow*()>& activeSong)
{
    // The QPointer turns null if parent is deleted, where a raw pointer would dangle.
    QPointer<QWidget> owner(parent);
    QObject::connect(actions.GlobalChords, &QAction::triggered, parent,
                     [&program, owner] { OpenGlobalChordDictionary(program, owner); });
    QObject::connect(actions.ChordTypesDictionary, &QAction::triggered, parent,
                     [&program, owner] { OpenChordTypesDictionary(program, owner); });
    QObject::connect(actions.GuitarSearch, &QAction::triggered, parent, [&program, activeSong] {
        // An empty activeSong, or one that returns null, means no song window, so no dialog opens.
        SongWindow* song = activeSong ? activeSong() : nullptr;
        if (!song)
            return;
        // A look at chords and their fingerings: nothing goes into the song.
        ChordDialog dialog(program, song->Model(), song);
        dialog.Init(QString());
        dialog.Run();
    });
    QObject::connect(actions.PianoSearch, &QAction::triggered, parent,
                     [&program, owner] { OpenPianoChordSearch(program, owner); });
}

void OpenSongChordDictionary(Program& program, Song& song, const std::function<void()>& changed, QWidget* parent)
{
    // song.ChordDefs is passed twice: once as the list to show and once by address for the dialog
    // to change.
    FingeringListDialog dialog(program, song.ChordDefs, &song.ChordDefs,
                               QStringLiteral("Song Custom Guitar Chord Dictionary"), parent);
    dialog.Changed = changed;
    dialog.exec();
}

void OpenPianoChordSearch(Program& program, QWidget* parent)
{
    PianoDialog dialog(program, parent);
    dialog.exec();
}
