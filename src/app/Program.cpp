#include "app/Program.h"

#include "app/StartUp.h"

#include "midi/MidiPlayer.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

Program::Program(const Services& services)
    : services_(services),
      player_(std::make_unique<MidiPlayer>(*services.Midi, *services.Time, *services.Msg, *services.Settings))
{
}

Program::~Program() = default;

void Program::ForgetSettingsProblems()
{
    Settings().TakeSaveProblem();
}

bool Program::ReportSettingsProblem()
{
    const QString problem = Settings().TakeSaveProblem();
    if (problem.isEmpty())
        return true;
    Msg().Show(problem, Messages::Buttons::OK, Messages::Icon::Exclamation);
    return false;
}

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
    // The user's file could not be read: the shipped chords serve this run, and the file is
    // never written over. A dictionary already in memory stays.
    if (!DictionaryLoaded && GlobalDictionary.ChordDefs.isEmpty() && ChordTypes.Count() == 0) {
        const QFileInfo shipped(QDir(StartUp::InstalledDataFolder()).filePath(QStringLiteral("Chords.dat")));
        if (shipped.isFile() && shipped.canonicalFilePath() != QFileInfo(DictionaryFile()).canonicalFilePath())
            LoadDictionary(GlobalDictionary, shipped.filePath(), Io());
    }
    return DictionaryLoaded;
}

bool Program::SaveGlobalDictionary()
{
    // A dictionary that could not be read would be replaced by an empty one.
    if (!DictionaryLoaded)
        return false;
    return SaveDictionary(GlobalDictionary, DictionaryFile(), Io());
}
