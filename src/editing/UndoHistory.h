#pragma once

#include "song/Song.h"

#include <QList>
#include <QString>

// The changes of a song, step by step: each step keeps a copy of the lines, the title and
// the subtitle from before the change, and where the page and the caret stood. Undo steps
// back, Redo forward again; a new change forgets what could be redone.
struct SongSnapshot {
    QList<SongLine> Lines;
    QString Title;
    QString SubTitle;
    int TopLine = 1;
    int LastShownLine = 0;
    int CurrentBox = 0;
    int Caret = 0;
    qint16 ActiveLine = 0;
    qint16 ActiveChord = 0;
};

class UndoHistory {
public:
    static constexpr int kMaxSteps = 100;

    // Keeps the state from before a change. Changes of one run of typing in one place
    // (the same group, not empty) share one step.
    void Take(const SongSnapshot& before, const QString& group = QString());
    // The step back: hands over the state to restore and keeps `now` for Redo.
    bool Undo(const SongSnapshot& now, SongSnapshot& restore);
    bool Redo(const SongSnapshot& now, SongSnapshot& restore);
    // A typing run ends (a click elsewhere, a command): the next typing is a new step.
    void EndGroup() { group_.clear(); }
    void Clear();

    bool CanUndo() const { return !undo_.isEmpty(); }
    bool CanRedo() const { return !redo_.isEmpty(); }
    int UndoSteps() const { return int(undo_.size()); }
    int RedoSteps() const { return int(redo_.size()); }

private:
    QList<SongSnapshot> undo_;
    QList<SongSnapshot> redo_;
    QString group_;
};
