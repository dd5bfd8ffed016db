// The options without their dialog: what is read, the order and effect of Apply, and the
// settings it writes.
#include "app/Options.h"

#include "TestProgram.h"
#include "app/StartUp.h"
#include "midi/MidiPlayer.h"
#include "song/Song.h"
#include "song/SongFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a song with two styles: Lyric in Arial 10, and Chord in bold Arial 9 with colour 0xFF.
// The colour is checked later to survive an Apply that changes only fonts.
Song StyledSong()
{
    Song song;
    song.Styles = std::make_shared<TextStyles>();
    TextStyle lyric;
    lyric.Create(QStringLiteral("Lyric"), QStringLiteral("Arial"), 10, false, false, 0);
    TextStyle chord;
    chord.Create(QStringLiteral("Chord"), QStringLiteral("Arial"), 9, true, false, 0xFF);
    song.Styles->Add(lyric);
    song.Styles->Add(chord);
    return song;
}

} // namespace

TEST(Options, ApplyWritesEverySettingUnderItsKey)
{
    // With the argument 2 the player is open after StartUp; the test below uses 0, and there it is
    // not.
    TestProgram t(2);
    t.P->Player().StartUp();
    ASSERT_TRUE(t.P->Player().IsOpen());
    Song song = StyledSong();
    OptionsValues v = ReadOptions(*t.P, song);
    EXPECT_EQ(v.Notation, QStringLiteral("C"));
    EXPECT_EQ(v.GuitarSustain, 2); // 200 ms
    EXPECT_EQ(v.Fonts.Items.size(), 2);

    v.Notation = QStringLiteral("Do");
    v.Instrument = QStringLiteral("Piano");
    v.ChordsOnly = true;
    v.ChorusLabelOnly = true;
    v.GuitarSustain = 3;
    v.PianoDelay = 7;
    v.GuitarPatch = 30;
    v.MidiDevice = -1;
    // ApplyOptions writes the settings and updates the program and the player. A device of -1
    // makes it reopen the output, which the returned MidiReopened reports.
    const OptionsApplied done = ApplyOptions(*t.P, song, v);
    EXPECT_TRUE(done.MidiReopened);
    EXPECT_EQ(t.Midi.Opened().last(), -1) << "the output reopens on the mapper";

    // The stored timings are ten times the option values, in milliseconds. GuitarSustain 3 is
    // stored as 300 and PianoDelay 7 as 70. PianoSustain was left at the 300 it was read with, and
    // LyricsOnly at false.
    const struct {
        const char* Section;
        const char* Key;
        const char* Value;
    } stored[] = {
        {"Public", "Modo Acordes", "Do"},      {"Public", "Instrument", "Piano"}, {"Public", "LyricsOnly", "false"},
        {"Public", "ChordsOnly", "true"},      {"Midi", "MidiDev", "-1"},         {"Midi", "GuitarSustain", "300"},
        {"Midi", "PianoDelay", "70"},          {"Midi", "GuitarPatch", "30"},     {"Midi", "PianoSustain", "300"},
        {"Public", "ChorusLabelOnly", "true"},
    };
    // "?" as the default makes a key that was never written fail visibly.
    for (const auto& s : stored)
        EXPECT_EQ(t.Settings.Get(QString::fromLatin1(s.Section), QString::fromLatin1(s.Key), QStringLiteral("?")),
                  QString::fromLatin1(s.Value))
            << s.Key;
    EXPECT_EQ(t.P->ChordNotation, QStringLiteral("Do"));
    EXPECT_EQ(t.P->Instrument, QStringLiteral("Piano"));
    EXPECT_TRUE(t.P->ChordsOnly);
    EXPECT_TRUE(t.P->ChorusLabelOnly);
    EXPECT_TRUE(ReadOptions(*t.P, song).ChorusLabelOnly) << "the dialog shows it again";
    EXPECT_TRUE(done.SettingsSaved);
    // A successful write shows no message.
    EXPECT_TRUE(t.Msg.All().isEmpty());
    EXPECT_EQ(t.P->Player().Timings().GuitarSustain, 300);
    EXPECT_EQ(t.P->Player().GuitarPatch(), 30);
}

TEST(Options, ASettingsFileThatCannotBeWrittenIsSaidOnceAndTheValuesStillApply)
{
    TestProgram t;
    QTemporaryDir dir;
    // A folder on the way to the file is a file: no write gets through, not even the superuser's.
    WriteBytes(dir.filePath("config"), "not a folder");
    const QString path = dir.filePath("config/MelvanoManager.ini");
    // The program is built by hand around this store, so its settings point at a path that cannot
    // be written.
    IniSettingsStore settings(path);
    Program p(Program::Services{&t.Msg, &settings, &t.Time, &t.Midi});
    p.ProgramFolder = t.Folder.path();
    StartUp::ReadStartUpSettings(p);
    Song song = StyledSong();

    settings.Save("Recent Files", "RecentFile1", "/songs/a.mlv"); // not the options' doing
    OptionsValues v = ReadOptions(p, song);
    v.Notation = QStringLiteral("Do");
    v.ChorusLabelOnly = true;
    const OptionsApplied done = ApplyOptions(p, song, v);
    EXPECT_FALSE(done.SettingsSaved);
    // Exactly one message reports the failed save. It names both the settings file and the file
    // standing in the way, each in native separators.
    ASSERT_EQ(t.Msg.All().size(), 1) << t.Msg.Texts().join('\n').toStdString();
    EXPECT_EQ(t.Msg.All()[0].Text,
              QStringLiteral("The settings could not be saved in the file \"%1\": %2 is a file, not a folder. "
                             "The new settings apply until you close the program.")
                  .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(dir.filePath("config"))));
    EXPECT_EQ(t.Msg.All()[0].IconKind, Messages::Icon::Exclamation);
    EXPECT_EQ(p.ChordNotation, QStringLiteral("Do")) << "the values apply for this run";
    EXPECT_TRUE(p.ChorusLabelOnly);

    // Once the way is clear, Apply writes everything and says nothing.
    QFile::remove(dir.filePath("config"));
    t.Msg.Clear();
    EXPECT_TRUE(ApplyOptions(p, song, v).SettingsSaved);
    EXPECT_TRUE(t.Msg.All().isEmpty());
    const QByteArray written = ReadBytes(path);
    // Keys are percent-encoded in the file, so the blank in "Modo Acordes" appears as %20.
    EXPECT_TRUE(written.contains("Modo%20Acordes=Do")) << written.toStdString();
    EXPECT_TRUE(written.contains("ChorusLabelOnly=true")) << written.toStdString();
}

// With no output open, Apply neither stores nor applies the MIDI values. GuitarSustain stays at
// its 200 ms default despite the 9, device 3 is not opened, and nothing is reported.
TEST(Options, WithoutAnOpenOutputTheMidiSettingsStayAsTheyAre)
{
    TestProgram t(0);
    t.P->Player().StartUp();
    ASSERT_FALSE(t.P->Player().IsOpen());
    Song song = StyledSong();
    OptionsValues v = ReadOptions(*t.P, song);
    v.GuitarSustain = 9;
    v.MidiDevice = 3;
    const OptionsApplied done = ApplyOptions(*t.P, song, v);
    EXPECT_FALSE(done.MidiReopened);
    EXPECT_FALSE(t.Settings.Has(QStringLiteral("Midi"), QStringLiteral("GuitarSustain")));
    EXPECT_EQ(t.P->Player().Timings().GuitarSustain, 200);
    EXPECT_TRUE(t.Msg.Texts().isEmpty()) << t.Msg.Texts().join('|').toStdString();
}

TEST(Options, TheSongsPartChangesOnlyOnApplyAndReachesTheDefaultSong)
{
    TestProgram t;
    Song song = StyledSong();
    OptionsValues v = ReadOptions(*t.P, song);
    // ReadOptions hands out copies of the song's values. Editing v changes nothing in the song
    // until Apply.
    v.Fonts["Lyric"].Name = QStringLiteral("Courier New");
    v.Fonts["Lyric"].Size = 14;
    v.ChordSize = 2;
    v.ChordPosition = 0;
    v.PrintSeventh = false;
    EXPECT_EQ((*song.Styles)["Lyric"].Name, QStringLiteral("Arial")) << "only the copies were edited";

    // Applied to the song alone, new songs stay as they were.
    Song before;
    // LoadFile with an empty name reads the default song, the one that new songs start from.
    ASSERT_TRUE(LoadFile(before, QString(), t.P->Io()));
    const QByteArray defaultFile = ReadBytes(t.P->DefaultSongFile());
    // Without UseForNewSongs the default file stays byte for byte as it was, yet the song itself
    // takes the new values.
    EXPECT_FALSE(ApplyOptions(*t.P, song, v).DefaultSaved);
    EXPECT_EQ(ReadBytes(t.P->DefaultSongFile()), defaultFile);
    EXPECT_EQ(song.ChordSize, 2);

    v.UseForNewSongs = true;
    const OptionsApplied done = ApplyOptions(*t.P, song, v);
    EXPECT_TRUE(done.DefaultSaved);
    EXPECT_EQ((*song.Styles)["Lyric"].Name, QStringLiteral("Courier New"));
    EXPECT_EQ((*song.Styles)["Lyric"].Size, 14);
    // The Chord style's colour was untouched in v and is kept through the font change.
    EXPECT_EQ((*song.Styles)["Chord"].Color, 0xFFu);
    EXPECT_EQ(song.ChordSize, 2);
    EXPECT_EQ(song.ChordPosition, 0);
    EXPECT_FALSE(song.PrintSeventhFlag);

    // A new song now starts with the applied values, read back from the rewritten default file.
    Song fresh;
    ASSERT_TRUE(LoadFile(fresh, QString(), t.P->Io()));
    EXPECT_EQ(fresh.ChordSize, 2);
    EXPECT_EQ(fresh.ChordPosition, 0);
    EXPECT_FALSE(fresh.PrintSeventhFlag);
}

// The description is the font name, a comma and two blanks, then the size, with Bold and Italic
// added only when they are set.
TEST(Options, FontDescriptionHasTwoBlanksBeforeTheSize)
{
    TextStyle s;
    s.Create(QStringLiteral("Title"), QStringLiteral("Times New Roman"), 18, true, true, 0);
    EXPECT_EQ(FontDescription(s), QStringLiteral("Times New Roman,  18, Bold, Italic"));
    s.Bold = false;
    s.Italic = false;
    EXPECT_EQ(FontDescription(s), QStringLiteral("Times New Roman,  18"));
}
