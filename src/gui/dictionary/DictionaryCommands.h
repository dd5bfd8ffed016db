#pragma once

#include <functional>

class MainActions;
class Program;
class QWidget;
class Song;
class SongWindow;

// The Tools commands that open the dictionaries, each modal over the parent. The guitar
// chord search opens the chord window over the active song, and does nothing without one.
void ConnectDictionaryCommands(const MainActions& actions, Program& program, QWidget* parent,
                               const std::function<SongWindow*()>& activeSong);
// A song's own fingerings; every change marks the song changed through the hook.
void OpenSongChordDictionary(Program& program, Song& song, const std::function<void()>& changed, QWidget* parent);
void OpenPianoChordSearch(Program& program, QWidget* parent);
