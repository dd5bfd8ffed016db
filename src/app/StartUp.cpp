#include "app/StartUp.h"

#include "base/TextLines.h"

#include "midi/MidiLib.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"
#include "base/Numbers.h"
#include "app/Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace StartUp {

qint16 NumberSetting(SettingsStore& s, const QString& section, const QString& key,
                     const QString& def)
{
    return NumberToInt16(s.Get(section, key, def));
}

qint16 IntegerSetting(SettingsStore& s, const QString& section, const QString& key, int def)
{
    return NumberToInt16(s.Get(section, key, QString::number(def)));
}

bool BoolSetting(SettingsStore& s, const QString& section, const QString& key, const QString& def)
{
    return s.Get(section, key, def).trimmed().toLower() == QLatin1String("true");
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString InstalledDataFolder()
{
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/melvano"));
    if (QFileInfo::exists(QDir(beside).filePath(QStringLiteral("Chords.dat"))))
        return QDir(beside).canonicalPath();
    if (QFileInfo::exists(QStringLiteral(MELVANO_INSTALLED_DATA_DIR "/Chords.dat")))
        return QStringLiteral(MELVANO_INSTALLED_DATA_DIR);
    return QStringLiteral(MELVANO_SOURCE_DATA_DIR);
}

QString ResolveProgramFolder()
{
    QString folder = qEnvironmentVariable("MELVANO_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/MelvanoManager");
    QDir().mkpath(folder);
    folder = QDir(folder).absolutePath();
    const QString dictionary = QDir(folder).filePath(QStringLiteral("Chords.dat"));
    if (!QFileInfo::exists(dictionary)) {
        const QString seed = QDir(InstalledDataFolder()).filePath(QStringLiteral("Chords.dat"));
        if (QFile::copy(seed, dictionary))
            QFile(dictionary).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    return folder;
}

QString TakeCommandLineFile(Program& p, const QString& commandLine)
{
    QString name = commandLine.trimmed();
    if (name.isEmpty())
        return QString();
    if (name.startsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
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
    p.PianoSustain = NumberSetting(s, midi, QStringLiteral("PianoSustain"), QStringLiteral("300"));
    p.GuitarSustain = NumberSetting(s, midi, QStringLiteral("GuitarSustain"), QStringLiteral("200"));
    p.PianoDelay = NumberSetting(s, midi, QStringLiteral("PianoDelay"), QStringLiteral("100"));
    p.GuitarDelay = NumberSetting(s, midi, QStringLiteral("GuitarDelay"), QStringLiteral("100"));
    p.ColorPrintingFlag = BoolSetting(s, QStringLiteral("Printer"), QStringLiteral("ColorPrintingFlag"),
                                      QStringLiteral("False"));
    p.Timers.TimerReset();
    for (const char* name : {"PrintLine", "AddChord", "Set Label", "Set Text", "Draw Lines", "Set Label Prop"})
        p.Timers.TimerAdd(QString::fromLatin1(name));
    p.Timers.TimerClear();
    p.FontScaleDiv = 1.0;
    p.FontScaleMul = 1;
    p.PagePaintEnabled = true;
    p.WriteBody = true;
    p.WritePageSetup = true;
    p.WriteModes = false;
    p.LyricsOnly = BoolSetting(s, pub, QStringLiteral("LyricsOnly"), QStringLiteral("False"));
    p.ChordsOnly = BoolSetting(s, pub, QStringLiteral("ChordsOnly"), QStringLiteral("False"));
}

void StartUpBeforeWindow(Program& p, const QString& commandLine)
{
    const QString defDir =
        p.Settings().Get(QStringLiteral("Public"), QStringLiteral("DefDir"), p.ProgramFolder);
    if (!FolderExists(defDir).isEmpty())
        QDir::setCurrent(defDir);
    else
        QDir::setCurrent(p.ProgramFolder);
    ReadStartUpSettings(p);
    p.PendingFileName = TakeCommandLineFile(p, commandLine);
}

void StartUpAfterWindow(Program& p)
{
    MidiLib::StartUp(p);
    p.LineClipboard = SongLine{0, {}, {}};
}

} // namespace StartUp
