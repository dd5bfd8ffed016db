#include "gui/dictionary/DictionaryCommands.h"

#include "app/Program.h"
#include "gui/dictionary/ChordTypesDialog.h"
#include "gui/dictionary/FingeringListDialog.h"
#include "gui/dictionary/PianoDialog.h"
#include "gui/main/MainActions.h"
#include "song/Song.h"

#include <QAction>
#include <QPointer>

void ConnectDictionaryCommands(const MainActions& actions, Program& program, QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    QObject::connect(actions.GlobalChords, &QAction::triggered, parent,
                     [&program, owner] { OpenGlobalChordDictionary(program, owner); });
    QObject::connect(actions.ChordTypesDictionary, &QAction::triggered, parent,
                     [&program, owner] { OpenChordTypesDictionary(program, owner); });
    QObject::connect(actions.PianoSearch, &QAction::triggered, parent,
                     [&program, owner] { OpenPianoChordSearch(program, owner); });
}

void OpenSongChordDictionary(Program& program, Song& song, const std::function<void()>& changed, QWidget* parent)
{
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
