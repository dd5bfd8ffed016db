#pragma once

#include <functional>

class MainActions;
class Program;
class QWidget;
class Song;

// The Tools commands that open the dictionaries, each modal over the parent.
void ConnectDictionaryCommands(const MainActions& actions, Program& program, QWidget* parent);
// A song's own fingerings; every change marks the song changed through the hook.
void OpenSongChordDictionary(Program& program, Song& song, const std::function<void()>& changed,
                             QWidget* parent);
void OpenPianoChordSearch(Program& program, QWidget* parent);
