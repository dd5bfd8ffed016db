#include "app/Program.h"

#include "midi/MidiPlayer.h"

#include <QDir>

Program::Program(const Services& services)
    : services_(services),
      player_(std::make_unique<MidiPlayer>(*services.Midi, *services.Time, *services.Msg, *services.Settings))
{
}

Program::~Program() = default;

QString Program::DefaultSongFile() const
{
    return QDir(ProgramFolder).filePath(QStringLiteral("Default.mlv"));
}

QString Program::DictionaryFile() const
{
    return QDir(ProgramFolder).filePath(QStringLiteral("Chords.dat"));
}

SongIo Program::Io()
{
    return SongIo{Msg(), Settings(), ChordTypes, DefaultSongFile()};
}

bool Program::LoadGlobalDictionary()
{
    DictionaryLoaded = LoadDictionary(GlobalDictionary, DictionaryFile(), Io());
    return DictionaryLoaded;
}

bool Program::SaveGlobalDictionary()
{
    // A dictionary that could not be read would be replaced by an empty one.
    if (!DictionaryLoaded)
        return false;
    return SaveDictionary(GlobalDictionary, DictionaryFile(), Io());
}
