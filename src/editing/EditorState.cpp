/*
 * Saves a song window's lines, page position and caret into its one undo snapshot, and puts them
 * back.
 */
#include "editing/EditorState.h"

UndoSnapshot TakeUndoSnapshot(Song& song, const EditorState& state, int caret)
{
    UndoSnapshot s;
    s.Taken = true;
    s.UndoLines = song.Lines;
    s.UndoTopLine = state.TopLine;
    s.UndoLastShownLine = state.LastShownLine;
    s.UndoCurrentBox = state.CurrentBox;
    s.UndoCaret = caret;
    // The active line and chord go into the song's own U fields, not the snapshot, so a restore
    // brings back those of the latest take.
    song.ActiveLineU = song.ActiveLine;
    song.ActiveChordU = song.ActiveChord;
    return s;
}

int RestoreUndo(Song& song, EditorState& state, const UndoSnapshot& snapshot)
{
    song.Lines = snapshot.UndoLines;
    state.TopLine = snapshot.UndoTopLine;
    state.LastShownLine = snapshot.UndoLastShownLine;
    state.CurrentBox = snapshot.UndoCurrentBox;
    song.ActiveLine = song.ActiveLineU;
    song.ActiveChord = song.ActiveChordU;
    return snapshot.UndoCaret;
}
