#pragma once

#include "song/Song.h"

#include <QList>
#include <QString>

// Where a song window stands on its song: the page position, the box with the focus and
// whether the edit commands act on the lines or on the title boxes.
struct EditorState {
    int TopLine = 1;
    int LastShownLine = 0;
    int CurrentBox = 0;
    bool LyricFocus = false;
    QString PendingChordAction;
    // The next paint adds the chords it shows to LastChords.
    bool CollectChords = true;
};

// The one level of undo of a song window. Title, subtitle and definitions are not in it.
struct UndoSnapshot {
    bool Taken = false;
    QList<SongLine> UndoLines;
    int UndoTopLine = 1;
    int UndoLastShownLine = 0;
    int UndoCurrentBox = 0;
    int UndoCaret = 0;
};

// Takes the snapshot; the caret is that of box CurrentBox.
UndoSnapshot TakeUndoSnapshot(Song& song, const EditorState& state, int caret);
// Puts the snapshot back (Modified stays as it is) and returns the caret to restore.
int RestoreUndo(Song& song, EditorState& state, const UndoSnapshot& snapshot);
