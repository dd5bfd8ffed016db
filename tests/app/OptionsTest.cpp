// The options without their dialog: what is read, the order and effect of Apply, and the
// settings it writes.
#include "app/Options.h"

#include "TestProgram.h"
#include "midi/MidiPlayer.h"
#include "song/Song.h"
#include "song/SongFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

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
    v.GuitarSustain = 3;
    v.PianoDelay = 7;
    v.GuitarPatch = 30;
    v.MidiDevice = -1;
    const OptionsApplied done = ApplyOptions(*t.P, song, v);
    EXPECT_TRUE(done.MidiReopened);
    EXPECT_EQ(t.Midi.Opened().last(), -1) << "the output reopens on the mapper";

    const struct {
        const char* Section;
        const char* Key;
        const char* Value;
    } stored[] = {
        {"Public", "Modo Acordes", "Do"}, {"Public", "Instrument", "Piano"}, {"Public", "LyricsOnly", "false"},
        {"Public", "ChordsOnly", "true"}, {"Midi", "MidiDev", "-1"},         {"Midi", "GuitarSustain", "300"},
        {"Midi", "PianoDelay", "70"},     {"Midi", "GuitarPatch", "30"},     {"Midi", "PianoSustain", "300"},
    };
    for (const auto& s : stored)
        EXPECT_EQ(t.Settings.Get(QString::fromLatin1(s.Section), QString::fromLatin1(s.Key), QStringLiteral("?")),
                  QString::fromLatin1(s.Value))
            << s.Key;
    EXPECT_EQ(t.P->ChordNotation, QStringLiteral("Do"));
    EXPECT_EQ(t.P->Instrument, QStringLiteral("Piano"));
    EXPECT_TRUE(t.P->ChordsOnly);
    EXPECT_EQ(t.P->Player().Timings().GuitarSustain, 300);
    EXPECT_EQ(t.P->Player().GuitarPatch(), 30);
}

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
    v.Fonts["Lyric"].Name = QStringLiteral("Courier New");
    v.Fonts["Lyric"].Size = 14;
    v.ChordSize = 2;
    v.ChordPosition = 0;
    v.PrintSeventh = false;
    EXPECT_EQ((*song.Styles)["Lyric"].Name, QStringLiteral("Arial")) << "only the copies were edited";

    const OptionsApplied done = ApplyOptions(*t.P, song, v);
    EXPECT_TRUE(done.DefaultSaved);
    EXPECT_EQ((*song.Styles)["Lyric"].Name, QStringLiteral("Courier New"));
    EXPECT_EQ((*song.Styles)["Lyric"].Size, 14);
    EXPECT_EQ((*song.Styles)["Chord"].Color, 0xFFu);
    EXPECT_EQ(song.ChordSize, 2);
    EXPECT_EQ(song.ChordPosition, 0);
    EXPECT_FALSE(song.PrintSeventhFlag);

    Song fresh;
    ASSERT_TRUE(LoadFile(fresh, QString(), t.P->Io()));
    EXPECT_EQ(fresh.ChordSize, 2);
    EXPECT_EQ(fresh.ChordPosition, 0);
    EXPECT_FALSE(fresh.PrintSeventhFlag);
}

TEST(Options, FontDescriptionHasTwoBlanksBeforeTheSize)
{
    TextStyle s;
    s.Create(QStringLiteral("Title"), QStringLiteral("Times New Roman"), 18, true, true, 0);
    EXPECT_EQ(FontDescription(s), QStringLiteral("Times New Roman,  18, Bold, Italic"));
    s.Bold = false;
    s.Italic = false;
    EXPECT_EQ(FontDescription(s), QStringLiteral("Times New Roman,  18"));
}
