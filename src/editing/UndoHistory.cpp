/*
 * Keeps two stacks of song snapshots: Take pushes the state from before a change and empties redo,
 * while Undo and Redo each trade the current state for the top of one stack and push it onto the
 * other.
 */
#include "editing/UndoHistory.h"

void UndoHistory::Take(const SongSnapshot& before, const QString& group)
{
    // Only the first change of a typing run is kept, so one Undo returns to before the whole run.
    if (!group.isEmpty() && group == group_ && !undo_.isEmpty())
        return;
    group_ = group;
    undo_.append(before);
    if (undo_.size() > kMaxSteps)
        undo_.removeFirst();
    redo_.clear();
}

bool UndoHistory::Undo(const SongSnapshot& now, SongSnapshot& restore)
{
    group_.clear();
    if (undo_.isEmpty())
        return false;
    redo_.append(now); // before restore is written: the two may be one object
    restore = undo_.takeLast();
    return true;
}

bool UndoHistory::Redo(const SongSnapshot& now, SongSnapshot& restore)
{
    group_.clear();
    if (redo_.isEmpty())
        return false;
    undo_.append(now);
    restore = redo_.takeLast();
    return true;
}

void UndoHistory::Clear()
{
    undo_.clear();
    redo_.clear();
    group_.clear();
}
