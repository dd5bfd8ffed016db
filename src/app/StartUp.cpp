/*
 * Prepares the program before and after its main window appears. It finds the installed data and
 * the per-user folder, and fills the user's chord dictionary from the installed copy when the user
 * has none. It also loads settings into Program and turns a command line into a file to open.
 * StartUpBeforeWindow remembers the folder the program was started from, moves the working folder,
 * reads settings, and only then resolves the command-line name against that remembered folder.
 * ProgramFolder must already be set, since it is both the default and the fallback working folder.
 */
#include "app/StartUp.h"

#include "base/TextLines.h"

#include "midi/MidiPlayer.h"
#include "platform/Messages.h"
#include "platform/SettingValues.h"
#include "platform/SettingsStore.h"
#include "app/Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace StartUp {

// Chords.dat marks a data folder: the folder relative to the binary is tried first, then the
// install folder. The source folder is returned without that check.
QString InstalledDataFolder()
{
    const QString fromBinary =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(MELVANO_DATA_FROM_BIN));
    if (QFileInfo::exists(QDir(fromBinary).filePath(QStringLiteral("Chords.dat"))))
        return QDir(fromBinary).canonicalPath();
    if (QFileInfo::exists(QStringLiteral(MELVANO_INSTALLED_DATA_DIR "/Chords.dat")))
        return QStringLiteral(MELVANO_INSTALLED_DATA_DIR);
    return QStringLiteral(MELVANO_SOURCE_DATA_DIR);
}

QString ResolveProgramFolder()
{
    // An empty MELVANO_HOME counts as unset. The order is then the platform's app-data location,
    // then a fixed folder under the home folder when that location is empty too.
    QString folder = qEnvironmentVariable("MELVANO_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/MelvanoManager");
    QDir().mkpath(folder);
    folder = QDir(folder).absolutePath();
    const QString dictionary = QDir(folder).filePath(QStringLiteral("Chords.dat"));
    // The dictionary is copied only when none exists, so a user's edited copy is never
    // overwritten. A failed copy leaves the folder without one, and nothing is reported.
    if (!QFileInfo::exists(dictionary)) {
        const QString seed = QDir(InstalledDataFolder()).filePath(QStringLiteral("Chords.dat"));
        // The copy gets owner read-write and read for group and others, whatever mode the
        // installed file had.
        if (QFile::copy(seed, dictionary))
            QFile(dictionary)
                .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                QFileDevice::ReadOther);
    }
    return folder;
}

QString TakeCommandLineFile(Program& p, const QString& commandLine, const QString& startFolder)
{
    QString name = commandLine.trimmed();
    if (name.isEmpty())
        return QString();
    // Only a leading quote is checked, and then both the first and the last character are dropped,
    // so "My Song.txt" in quotes becomes My Song.txt.
    if (name.startsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    // Start-up changes the working folder, so a name given relative to where the program was
    // started is made absolute against that folder.
    if (!startFolder.isEmpty() && QFileInfo(name).isRelative())
        name = QDir::cleanPath(QDir(startFolder).absoluteFilePath(name));
    // A folder or a missing name fails here and is reported rather than returned.
    if (QFileInfo(name).isFile())
        return name;
    p.Msg().Show(QStringLiteral("File not Found"));
    return QString();
}

void ReadStartUpSettings(Program& p)
{
    SettingsStore& s = p.Settings();
    const QString pub = QStringLiteral("Public"), midi = QStringLiteral("Midi");
    p.ChordNotation = s.Get(pub, QStringLiteral("Modo Acordes"), QStringLiteral("C"));
    p.Instrument = s.Get(pub, QStringLiteral("Instrument"), QStringLiteral("Guitar"));
    p.Tuning = s.Get(pub, QStringLiteral("Tuning"), QString());
    p.CapoChords = s.Get(pub, QStringLiteral("CapoChords"), QStringLiteral("shapes"));
    PlaybackTimings timings;
    timings.PianoSustain = NumberSetting(s, midi, QStringLiteral("PianoSustain"), QStringLiteral("300"));
    timings.GuitarSustain = NumberSetting(s, midi, QStringLiteral("GuitarSustain"), QStringLiteral("200"));
    timings.PianoDelay = NumberSetting(s, midi, QStringLiteral("PianoDelay"), QStringLiteral("100"));
    timings.GuitarDelay = NumberSetting(s, midi, QStringLiteral("GuitarDelay"), QStringLiteral("100"));
    p.Player().SetTimings(timings);
    p.ColorPrintingFlag =
        BoolSetting(s, QStringLiteral("Printer"), QStringLiteral("ColorPrintingFlag"), QStringLiteral("False"));
    p.Timers.TimerReset();
    for (const char* name : {"PrintLine", "AddChord", "Set Label", "Set Text", "Draw Lines", "Set Label Prop"})
        p.Timers.TimerAdd(QString::fromLatin1(name));
    p.Timers.TimerClear();
    p.PagePaintEnabled = true;
    p.LyricsOnly = BoolSetting(s, pub, QStringLiteral("LyricsOnly"), QStringLiteral("False"));
    p.ChordsOnly = BoolSetting(s, pub, QStringLiteral("ChordsOnly"), QStringLiteral("False"));
    p.ChorusLabelOnly = BoolSetting(s, pub, QStringLiteral("ChorusLabelOnly"), QStringLiteral("False"));
    p.ChordBookDiagrams = BoolSetting(s, pub, QStringLiteral("ChordBookDiagrams"), QStringLiteral("False"));
}

QString StartUpBeforeWindow(Program& p, const QString& commandLine)
{
    // Taken before the working folder changes, because after setCurrent a relative command-line
    // name would resolve against the wrong folder.
    const QString startFolder = QDir::currentPath();
    const QString defDir = p.Settings().Get(QStringLiteral("Public"), QStringLiteral("DefDir"), p.ProgramFolder);
    // A saved DefDir that FolderExists does not confirm falls back to ProgramFolder.
    if (!FolderExists(defDir).isEmpty())
        QDir::setCurrent(defDir);
    else
        QDir::setCurrent(p.ProgramFolder);
    ReadStartUpSettings(p);
    return TakeCommandLineFile(p, commandLine, startFolder);
}

void StartUpAfterWindow(Program& p)
{
    // The player's start-up waits until the window exists, and the line clipboard starts as an
    // empty line numbered 0.
    p.Player().StartUp();
    p.LineClipboard = SongLine{0, {}, {}};
}

} // namespace StartUp
