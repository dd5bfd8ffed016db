/*
 * Builds the program-wide object around the platform services and a MIDI player made from them,
 * and resolves the files kept in ProgramFolder. It loads and saves the global chord dictionary,
 * with the shipped file as a read-only fallback. Instrument dictionaries are read on first use
 * into a cache keyed by name and string count. Later reads, edits in the dictionary window and
 * SaveInstrumentDictionary then all work on that one cached list.
 */
#include "app/Program.h"

#include "app/StartUp.h"
#include "base/SafeFile.h"

#include "midi/MidiPlayer.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"
#include "song/SongFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

Program::Program(const Services& services)
    : services_(services),
      player_(std::make_unique<MidiPlayer>(*services.Midi, *services.Time, *services.Msg, *services.Settings))
{
}

Program::~Program() = default;

void Program::ForgetSettingsProblems()
{
    // The pending problem is taken and dropped, so a later ReportSettingsProblem speaks only of
    // saves made after this call.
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
    // DictionaryLoaded records only whether the user's own file read, whatever the fallback below
    // does.
    DictionaryLoaded = LoadDictionary(GlobalDictionary, DictionaryFile(), Io());
    // The user's file could not be read: the shipped chords serve this run, and the file is
    // never written over. A dictionary already in memory stays.
    if (!DictionaryLoaded && GlobalDictionary.ChordDefs.isEmpty() && ChordTypes.Count() == 0) {
        const QFileInfo shipped(QDir(StartUp::InstalledDataFolder()).filePath(QStringLiteral("Chords.dat")));
        // The canonical paths are compared so that the same file is not read a second time when
        // the program folder is the installed data folder.
        if (shipped.isFile() && shipped.canonicalFilePath() != QFileInfo(DictionaryFile()).canonicalFilePath())
            LoadDictionary(GlobalDictionary, shipped.filePath(), Io());
    }
    return DictionaryLoaded;
}

QList<ChordDef>& Program::EditInstrumentDictionary(const ::Instrument& instrument)
{
    // The key holds both the name and the string count, so two instruments with the same name but
    // different string counts get separate lists.
    const QString key = instrument.Name + QLatin1Char('|') + QString::number(instrument.Strings());
    auto it = instrumentDictionaries_.find(key);
    if (it != instrumentDictionaries_.end())
        return it->second;
    QList<ChordDef> defs;
    if (!instrument.Dictionary.isEmpty()) {
        // The user's own copy first, so that fingerings a player prefers can be kept there.
        for (const QString& folder : {ProgramFolder, StartUp::InstalledDataFolder()}) {
            const QString path = QDir(folder).filePath(instrument.Dictionary);
            if (!QFileInfo(path).isFile())
                continue;
            QFile file(path);
            // A file of 8 MiB or more, or one that does not open, is passed over and the next
            // folder is tried. When none reads, the list stays empty.
            if (file.size() < 8 * 1024 * 1024 && file.open(QIODevice::ReadOnly)) {
                defs =
                    ReadInstrumentDictionary(QString::fromUtf8(file.readAll()), instrument.Strings(), instrument.Name);
                break;
            }
        }
    }
    // The empty list is cached too, so a missing file is not looked for again. A std::map node
    // keeps the returned reference valid while other keys are added.
    return instrumentDictionaries_.emplace(key, std::move(defs)).first->second;
}

const QList<ChordDef>& Program::InstrumentDictionary(const ::Instrument& instrument)
{
    return EditInstrumentDictionary(instrument);
}

bool Program::SaveInstrumentDictionary(const ::Instrument& instrument)
{
    if (instrument.Dictionary.isEmpty())
        return false;
    QString text =
        QStringLiteral("# %1 fingerings: strings from the lowest, then the base fret.\n").arg(instrument.Title);
    // This goes through InstrumentDictionary, so a dictionary never read before is loaded first
    // and then saved as it was.
    for (const ChordDef& def : InstrumentDictionary(instrument))
        text += ChordDefLine(def) + QLatin1Char('\n');
    // It is always written to the user's folder, which EditInstrumentDictionary searches first, so
    // the saved copy is the one read from then on.
    const QString path = QDir(ProgramFolder).filePath(instrument.Dictionary);
    const QString reason = ReplaceFileChecked(path, text.toUtf8());
    if (reason.isEmpty())
        return true;
    Msg().Show(QStringLiteral("The chord dictionary could not be saved to %1: %2").arg(path, reason));
    return false;
}

bool Program::SaveGlobalDictionary()
{
    // A dictionary that could not be read would be replaced by an empty one.
    if (!DictionaryLoaded)
        return false;
    return SaveDictionary(GlobalDictionary, DictionaryFile(), Io());
}
