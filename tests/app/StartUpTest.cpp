/*
 * Tests start-up and the settings store against a test program whose settings, messages and MIDI
 * can be inspected. StartUpBeforeWindow reads and converts the stored settings, sets the working
 * folder and returns the command-line song to open, empty when there is none. StartUpAfterWindow
 * opens MIDI, closing a stored stale handle first and storing the new handle. The program folder
 * comes from an environment variable and is seeded with the installed dictionary. The ini-backed
 * store keeps sections and key order, and it sets aside a file it cannot read.
 */
#include "TestProgram.h"

#include "midi/MidiPlayer.h"
#include "app/StartUp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

TEST(StartUp, DefaultsOnAnEmptySettingsStore)
{
    TestProgram t;
    // An empty command line opens nothing.
    EXPECT_TRUE(StartUp::StartUpBeforeWindow(*t.P, QString()).isEmpty());
    const Program& p = *t.P;
    EXPECT_EQ(p.ChordNotation, QStringLiteral("C"));
    EXPECT_EQ(p.Instrument, QStringLiteral("Guitar"));
    const PlaybackTimings& timings = t.P->Player().Timings();
    EXPECT_EQ(timings.PianoSustain, 300);
    EXPECT_EQ(timings.GuitarSustain, 200);
    EXPECT_EQ(timings.PianoDelay, 100);
    EXPECT_EQ(timings.GuitarDelay, 100);
    EXPECT_FALSE(p.ColorPrintingFlag);
    EXPECT_FALSE(p.LyricsOnly);
    EXPECT_FALSE(p.ChordsOnly);
    EXPECT_FALSE(p.ChorusLabelOnly);
    EXPECT_TRUE(p.PagePaintEnabled);
    // With no DefDir stored, the working folder is the program folder.
    EXPECT_EQ(QDir::currentPath(), QDir(p.ProgramFolder).canonicalPath());

    QStringList names;
    for (const auto& e : p.Timers.Entries())
        names << e.Name;
    // The timer list starts with an unnamed entry, followed by the six named ones in this order.
    EXPECT_EQ(names,
              (QStringList{"", "PrintLine", "AddChord", "Set Label", "Set Text", "Draw Lines", "Set Label Prop"}));
    EXPECT_TRUE(t.Msg.All().isEmpty());
}

TEST(StartUp, StoredSettingsAreConvertedAsStored)
{
    TestProgram t;
    SettingsStore& s = t.Settings;
    s.Save("Public", "Modo Acordes", "Do");
    s.Save("Public", "Instrument", "Piano");
    // Booleans ignore case and the blanks around them, so " TRUE " and "True" both read as true.
    s.Save("Public", "LyricsOnly", " TRUE ");
    s.Save("Public", "ChordsOnly", "yes"); // only "true" is true
    s.Save("Public", "ChorusLabelOnly", "true");
    s.Save("Printer", "ColorPrintingFlag", "True");
    s.Save("Midi", "PianoSustain", "250.5"); // halves to even
    s.Save("Midi", "GuitarSustain", "abc");  // no number reads as 0
    s.Save("Midi", "PianoDelay", "99999");   // clamped, never wrapped
    // Timings are 16-bit, so -70000 stops at -32768, just as 99999 stops at 32767.
    s.Save("Midi", "GuitarDelay", "-70000");
    StartUp::StartUpBeforeWindow(*t.P, QString());
    EXPECT_EQ(t.P->ChordNotation, QStringLiteral("Do"));
    EXPECT_EQ(t.P->Instrument, QStringLiteral("Piano"));
    EXPECT_TRUE(t.P->LyricsOnly);
    EXPECT_FALSE(t.P->ChordsOnly);
    EXPECT_TRUE(t.P->ChorusLabelOnly);
    EXPECT_TRUE(t.P->ColorPrintingFlag);
    const PlaybackTimings& timings = t.P->Player().Timings();
    EXPECT_EQ(timings.PianoSustain, 250);
    EXPECT_EQ(timings.GuitarSustain, 0);
    EXPECT_EQ(timings.PianoDelay, 32767);
    EXPECT_EQ(timings.GuitarDelay, -32768);
}

TEST(StartUp, WorkingFolderComesFromDefDirWhenItExists)
{
    TestProgram t;
    QTemporaryDir work;
    t.Settings.Save("Public", "DefDir", work.path());
    StartUp::StartUpBeforeWindow(*t.P, QString());
    EXPECT_EQ(QDir::currentPath(), QDir(work.path()).canonicalPath());

    // A DefDir that no longer exists sends the working folder back to the program folder.
    t.Settings.Save("Public", "DefDir", work.filePath("gone"));
    StartUp::StartUpBeforeWindow(*t.P, QString());
    EXPECT_EQ(QDir::currentPath(), QDir(t.P->ProgramFolder).canonicalPath());
}

// The working folder changes during start-up; a song named relative to where the program
// was started must still open.
TEST(StartUp, RelativeCommandLineFileOpensAfterTheFolderChanges)
{
    TestProgram t;
    QDir(t.Folder.path()).mkdir(QStringLiteral("songs"));
    const QString song = t.Path("songs/Relative.mlv");
    WriteBytes(song, "{t:x}\r\n");
    const QString before = QDir::currentPath();
    QDir::setCurrent(t.Path("songs"));
    // A bare name is resolved against the folder that is current when the call starts, before
    // start-up moves it, and the path returned is absolute.
    const QString opened = StartUp::StartUpBeforeWindow(*t.P, QStringLiteral("Relative.mlv"));
    const QString nowIn = QDir::currentPath();
    const QString viaParent = StartUp::StartUpBeforeWindow(*t.P, QStringLiteral("\"../songs/Relative.mlv\""));
    QDir::setCurrent(before);
    EXPECT_EQ(QDir(nowIn).canonicalPath(), QDir(t.P->ProgramFolder).canonicalPath());
    EXPECT_EQ(QFileInfo(opened).canonicalFilePath(), QFileInfo(song).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(opened).isAbsolute());
    EXPECT_TRUE(viaParent.isEmpty()); // relative to the program folder now, where it is not
    // Only the second call fails, and it shows exactly one message.
    EXPECT_EQ(t.Msg.Texts(), QStringList{"File not Found"});
}

TEST(StartUp, CommandLineFile)
{
    TestProgram t;
    const QString song = t.Path("My Song.mlv");
    WriteBytes(song, "{t:x}\r\n");
    // pending is the path expected back; message says whether "File not Found" is shown.
    struct Case {
        QString commandLine;
        QString pending;
        bool message;
    } cases[] = {
        {QString(), QString(), false},
        {"   ", QString(), false},
        {song, song, false},
        {"  " + song + "  ", song, false},
        {"\"" + song + "\"", song, false},
        {" \"" + song + "\" ", song, false},
        {t.Path("missing.mlv"), QString(), true},
        {t.Folder.path(), QString(), true}, // a folder is not a song file
    };
    for (const Case& c : cases) {
        t.Msg.Clear();
        EXPECT_EQ(StartUp::TakeCommandLineFile(*t.P, c.commandLine), c.pending) << qPrintable(c.commandLine);
        EXPECT_EQ(t.Msg.Texts(), c.message ? QStringList{"File not Found"} : QStringList())
            << qPrintable(c.commandLine);
    }
}

TEST(StartUp, MidiWithoutDevicesOpensNothing)
{
    // With no devices, a stored LastHandle is reset to 0 and nothing is closed or opened. The 128
    // instrument names are still filled.
    TestProgram t(0);
    t.Settings.Save("Midi", "LastHandle", "1234");
    StartUp::StartUpAfterWindow(*t.P);
    EXPECT_FALSE(t.P->Player().IsOpen());
    EXPECT_EQ(t.P->Player().Handle(), 0u);
    EXPECT_TRUE(t.Midi.Opened().isEmpty());
    EXPECT_TRUE(t.Midi.Closed().isEmpty());
    EXPECT_EQ(t.Settings.Get("Midi", "LastHandle", "x"), QStringLiteral("0"));
    EXPECT_EQ(t.P->Player().InstrumentNames().size(), 128);
    EXPECT_TRUE(t.Msg.All().isEmpty());
}

TEST(StartUp, MidiClosesAStaleHandleAndOpensTheDevice)
{
    TestProgram t(2);
    // The stored handle 77 is closed before device 1, taken from MidiDev, is opened. The new
    // handle then replaces it in LastHandle.
    t.Settings.Save("Midi", "LastHandle", "77");
    t.Settings.Save("Midi", "MidiDev", "1");
    t.Settings.Save("Midi", "GuitarPatch", "500"); // read as stored
    t.Settings.Save("Midi", "PianoPatch", "-3");
    StartUp::StartUpAfterWindow(*t.P);
    EXPECT_EQ(t.Midi.Closed(), QList<quint32>{77});
    EXPECT_EQ(t.Midi.Opened(), QList<int>{1});
    EXPECT_TRUE(t.P->Player().IsOpen());
    EXPECT_NE(t.P->Player().Handle(), 0u);
    EXPECT_EQ(t.Settings.Get("Midi", "LastHandle", "x"), QString::number(t.P->Player().Handle()));
    EXPECT_EQ(t.P->Player().GuitarPatch(), 500);
    EXPECT_EQ(t.P->Player().PianoPatch(), -3);
    EXPECT_EQ(t.P->Player().InstrumentNames()[24], QStringLiteral("Acoustic Guitar (nylon)"));
    EXPECT_EQ(t.P->Player().InstrumentNames()[127], QStringLiteral("Gunshot"));

    // Exit closes the output and stores 0 as LastHandle.
    t.P->Player().Exit();
    EXPECT_FALSE(t.P->Player().IsOpen());
    EXPECT_EQ(t.Settings.Get("Midi", "LastHandle", "x"), QStringLiteral("0"));
}

TEST(StartUp, ProgramFolderIsMelvanoHomeSeededWithTheDictionary)
{
    QTemporaryDir home;
    // The variable is saved and restored around each call so that later tests see it unchanged.
    // The folder does not exist beforehand; resolving creates it and seeds it with a copy of the
    // installed dictionary.
    const QByteArray old = qgetenv("MELVANO_HOME");
    const QString folder = home.filePath("sub/melvano");
    qputenv("MELVANO_HOME", folder.toLocal8Bit());
    const QString resolved = StartUp::ResolveProgramFolder();
    qputenv("MELVANO_HOME", old);
    EXPECT_EQ(resolved, QDir(folder).absolutePath());
    const QString dictionary = QDir(folder).filePath("Chords.dat");
    ASSERT_TRUE(QFileInfo(dictionary).isFile());
    EXPECT_EQ(ReadBytes(dictionary), ReadBytes(QDir(StartUp::InstalledDataFolder()).filePath("Chords.dat")));
    // A user's own dictionary is never overwritten.
    WriteBytes(dictionary, "{chord: X 0 0 0 0 0 0 1}\r\n");
    qputenv("MELVANO_HOME", folder.toLocal8Bit());
    StartUp::ResolveProgramFolder();
    qputenv("MELVANO_HOME", old);
    EXPECT_EQ(ReadBytes(dictionary), QByteArray("{chord: X 0 0 0 0 0 0 1}\r\n"));
}

TEST(Settings, IniStoreKeepsSectionsKeysAndOrder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("MelvanoManager.ini");
    {
        IniSettingsStore s(file);
        s.Save("Public", "Modo Acordes", "Do");
        s.Save("Recent Files", "RecentFile1", "/songs/a, b.mlv");
        s.Save("Recent Files", "RecentFile2", "/songs/c.mlv");
        EXPECT_TRUE(s.Problem().isEmpty());
    }
    IniSettingsStore s(file);
    EXPECT_EQ(s.Get("Public", "Modo Acordes", "C"), QStringLiteral("Do"));
    EXPECT_EQ(s.Get("Public", "Missing", "dflt"), QStringLiteral("dflt"));
    EXPECT_TRUE(s.Has("Public", "Modo Acordes"));
    EXPECT_FALSE(s.Has("Public", "Missing"));
    // Values holding commas and blanks come back whole, and Section lists the keys in the order
    // they were saved.
    const auto pairs = s.Section("Recent Files");
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0].first, QStringLiteral("RecentFile1"));
    EXPECT_EQ(pairs[0].second, QStringLiteral("/songs/a, b.mlv"));
    EXPECT_EQ(pairs[1].second, QStringLiteral("/songs/c.mlv"));
}

TEST(Settings, UnreadableSettingsFileIsKeptAndReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("MelvanoManager.ini");
    const QByteArray garbage("[Public\nModo Acordes=Do\n"); // a section never closed
    WriteBytes(file, garbage);
    IniSettingsStore s(file);
    EXPECT_TRUE(s.Problem().contains("could not be read"));
    // The unreadable file is kept next to it with a .bad suffix, byte for byte.
    EXPECT_EQ(ReadBytes(file + ".bad"), garbage);
    s.Save("Public", "Modo Acordes", "C"); // the store works on with defaults
    EXPECT_EQ(s.Get("Public", "Modo Acordes", "x"), QStringLiteral("C"));
}
