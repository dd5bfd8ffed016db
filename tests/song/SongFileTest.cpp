/*
 * Tests reading and writing song files: the default song created on first use, load defaults taken
 * from stored settings, byte-for-byte round trips in the encoding a file was read in, the three
 * line-end styles, a byte order mark, song detection from text, and refused saves (no name,
 * unreadable input, output too large to open again, a folder that does not exist). It also covers
 * SaveDefaultFile, the song's chord-definition and recent-chord lists, and Windows-1252 text saved
 * as UTF-8. Each test works through a SongTestIo, whose Msg records messages, Settings holds
 * stored values and DefaultSongFile names the default song's path.
 */
#include "SongTestSupport.h"

#include "QtPrinters.h"
#include "base/TextFile.h"
#include "song/SongFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(SongFile, FirstUseCreatesTheDefaultSongOnce)
{
    SongTestIo t;
    Song song;
    // An empty path loads the default song file, writing it from the built-in template when it is
    // missing; the first time, this posts the notice below.
    EXPECT_TRUE(LoadFile(song, QString(), t.Io()));
    EXPECT_EQ(t.Msg.Texts(), QStringList{"Default.mlv file created.\r\n"
                                         "Page setup will be saved in each Song File.\r\n"
                                         "For New Song, Default.mlv setup will be used."});
    // The template's placeholders are hints of the window, not the song's text.
    EXPECT_EQ(song.SongTitle, "");
    EXPECT_EQ(song.SongSubTitle, "");
    // The template's one lyric line, "[C]Write your [F]lyrics [G7]here", reads as this text with
    // its chords held apart.
    ASSERT_EQ(song.Lines.size(), 1);
    EXPECT_EQ(song.Lines[0].Text, "Write your lyrics here");
    EXPECT_TRUE(song.LooksLikeSong);
    // Modified stays false although the file was just written.
    EXPECT_FALSE(song.Modified);
    const QByteArray written = ReadBytes(t.DefaultSongFile);
    EXPECT_TRUE(written.startsWith("{t:(title)}\r\n{st:(subtitle)}\r\n{chords_size: 1}\r\n"));
    EXPECT_TRUE(written.endsWith("{print_orientation: 1}\r\n[C]Write your [F]lyrics [G7]here\r\n"));

    t.Msg.Clear();
    Song next;
    // Second load: the file now exists, so no message is posted and the lines are the same.
    EXPECT_TRUE(LoadFile(next, QString(), t.Io()));
    EXPECT_TRUE(t.Msg.Texts().isEmpty());
    EXPECT_EQ(next.Lines, song.Lines);
}

TEST(SongFile, ADefaultSongThatCannotBeWrittenIsNotReportedAsCreated)
{
    SongTestIo t;
    // A default path inside a folder that does not exist makes the write fail; loading still gives
    // the template song, and the single message must not claim the file was created.
    t.DefaultSongFile = t.Path("missing/folder/Default.mlv");
    Song song;
    EXPECT_TRUE(LoadFile(song, QString(), t.Io()));
    ASSERT_EQ(t.Msg.Texts().size(), 1);
    EXPECT_FALSE(t.Msg.Texts()[0].contains("created"));
    EXPECT_EQ(song.SongTitle, "");
    EXPECT_EQ(song.Lines.size(), 1);
}

TEST(SongFile, LoadDefaultsComeFromTheSettings)
{
    SongTestIo t;
    // Settings are stored as strings; the expectations below show which are taken as they stand,
    // rounded or replaced.
    t.Settings.Save("Margins", "LeftMargin", "50");
    t.Settings.Save("Margins", "RightMargin", "700");
    t.Settings.Save("Margins", "BottonMargin", "200");
    t.Settings.Save("SongFonts", "FontBoldLyric", " TRUE ");
    t.Settings.Save("SongFonts", "FontItalicLyric", "yes");
    t.Settings.Save("SongFonts", "FontSizeChord", "9.5");
    t.Settings.Save("SongFonts", "FontNameChord", "Liberation Sans");
    t.Settings.Save("SongFonts", "FontColorChord", "65280");
    Song song;
    // Song state set before the reset, so the test can see each piece cleared or restored.
    song.ChordSize = 2;
    song.ChordDefs.append(ChordDef{"X", 0, {}});
    song.LastChords << "X";
    song.PrintAccidentalsFlag = false;
    ResetToLoadDefaults(song, t.Settings);
    // The stored 50 for left and 200 for bottom do not come through as they stand (100 and 360 are
    // expected), while 700 for right does.
    EXPECT_EQ(song.MarginLeft, 100);
    EXPECT_EQ(song.MarginRight, 700);
    // Top has no setting here and comes out as 1000.
    EXPECT_EQ(song.MarginTop, 1000);
    EXPECT_EQ(song.MarginBottom, 360);
    EXPECT_EQ(song.ChordSize, 1);
    EXPECT_TRUE(song.PrintAccidentalsFlag);
    EXPECT_TRUE(song.ChordDefs.isEmpty());
    EXPECT_TRUE(song.LastChords.isEmpty());
    // Nine styles in the order StyleNames gives, each style's Source being its name there.
    ASSERT_EQ(song.Styles->Items.size(), 9);
    QStringList order;
    for (const TextStyle& f : song.Styles->Items)
        order << f.Source;
    EXPECT_EQ(order, StyleNames());
    const TextStyle& lyric = (*song.Styles)["Lyric"];
    // " TRUE " with blanks around it counts as true; "yes" for italic is not taken, so Italic
    // stays false.
    EXPECT_TRUE(lyric.Bold);
    EXPECT_FALSE(lyric.Italic);
    const TextStyle& chord = (*song.Styles)["Chord"];
    EXPECT_EQ(chord.Name, "Liberation Sans");
    EXPECT_EQ(chord.Size, 10); // 9.5 rounds to even
    EXPECT_EQ(chord.Color, 65280u);
    // Chord italic comes out true although no setting here names it.
    EXPECT_TRUE(chord.Italic);
    // Tablature has no settings at all and keeps its default font name.
    EXPECT_EQ((*song.Styles)["Tablature"].Name, "Courier New");
}

TEST(SongFile, LoadAndSaveKeepTheFileAsItWas)
{
    SongTestIo t;
    const QString path = t.Path("song.mlv");
    // Windows-1252 text comes back in Windows-1252.
    const QByteArray original = "{t:Canci\xf3n}\r\n[C]Coraz\xf3n [G]m\xedo\r\n{key: C}\r\n";
    WriteBytes(path, original);
    Song song;
    ASSERT_TRUE(LoadFile(song, path, t.Io()));
    EXPECT_EQ(song.SongTitle, QString::fromUtf8("Canción"));
    // The file is taken as Windows-1252, and that choice stays on the song for the save.
    EXPECT_EQ(song.Encoding, TextEncoding::Windows1252);
    EXPECT_TRUE(song.LooksLikeSong);
    // With these WriterSwitches the .mlv is written back identical, byte for byte.
    ASSERT_TRUE(SaveFile(song, path, t.Io(), WriterSwitches{true, false, false}));
    EXPECT_EQ(ReadBytes(path), original);
}

TEST(SongFile, WindowsUnixAndOldMacLineEndsReadTheSame)
{
    SongTestIo t;
    // Eleven lines; the title directive becomes SongTitle, so Lines holds ten.
    const QByteArray lines[] = {
        "{title: Ends}", "{artist: Someone}", "{key: G}", "",       "{soc}", "[G]One [C]line", "{eoc}",
        "{sot}",         "e|--3--|",          "{eot}",    "[D]last"};
    QList<Song> songs;
    // Three line ends times five extensions give fifteen loads, each compared with the first.
    for (const char* end : {"\r\n", "\n", "\r"}) {
        QByteArray bytes;
        for (const QByteArray& line : lines)
            bytes += line + end;
        for (const char* ext : {"cho", "crd", "chopro", "chordpro", "pro"}) {
            // The trace names the extension and the line end in hex, for example "cho 0d0a".
            SCOPED_TRACE((QByteArray(ext) + " " + QByteArray(end).toHex()).toStdString());
            const QString path = t.Path(QStringLiteral("ends.") + ext);
            WriteBytes(path, bytes);
            Song song;
            ASSERT_TRUE(LoadFile(song, path, t.Io()));
            EXPECT_TRUE(song.LooksLikeSong);
            EXPECT_EQ(song.SongTitle, QStringLiteral("Ends"));
            ASSERT_EQ(song.Lines.size(), qsizetype(std::size(lines)) - 1);
            if (!songs.isEmpty()) {
                EXPECT_EQ(song.Lines, songs[0].Lines);
                EXPECT_EQ(song.ChordDefs, songs[0].ChordDefs);
            }
            songs.append(song);
        }
    }
    // The last line has no line end at all: still read.
    const QString path = t.Path(QStringLiteral("open.cho"));
    // A lone CR, then CR LF, then no end at all in one file still gives two lines after the title.
    WriteBytes(path, "{title: Ends}\r[G]one\r\n[C]two");
    Song song;
    ASSERT_TRUE(LoadFile(song, path, t.Io()));
    ASSERT_EQ(song.Lines.size(), 2);
    EXPECT_EQ(song.Lines[1].Text, QStringLiteral("two"));
}

TEST(SongFile, AByteOrderMarkBeforeAStrayWindowsByteKeepsTheTitle)
{
    SongTestIo t;
    const QString path = t.Path("marked.cho");
    // As the test name says, a byte order mark comes before a stray Windows byte; the title must
    // still be read without the mark in it.
    const QByteArray original = "\xEF\xBB\xBF{t:Song}\r\n[C]caf\xE9\r\n";
    WriteBytes(path, original);
    Song song;
    ASSERT_TRUE(LoadFile(song, path, t.Io()));
    EXPECT_EQ(song.SongTitle, QStringLiteral("Song"));
    EXPECT_TRUE(song.LooksLikeSong);
    ASSERT_EQ(song.Lines.size(), 1);
    EXPECT_EQ(song.Lines[0].Text, QString::fromUtf8("caf\u00e9"));
    // Saved back, it is the same bytes, mark included.
    ASSERT_TRUE(SaveFile(song, path, t.Io(), WriterSwitches{true, false, false}));
    EXPECT_EQ(ReadBytes(path), original);
}

TEST(SongFile, LooksLikeSong)
{
    const struct {
        const char* Text;
        bool Expected;
    } cases[] = {{"{t:x}", true},  {"{ t:x}", true},       {"{st:x}", true}, {"{ s", true},
                 {"{T:x}", false}, {"C  G\nla la", false}, {"", false},      {"{c:x}", false}};
    // Per these cases, "{t:", "{st:", "{ t:" and even a bare "{ s" count as a song; "{T:", "{c:",
    // empty text and chords-over-lyrics text do not.
    for (const auto& c : cases)
        EXPECT_EQ(TextLooksLikeSong(QString::fromUtf8(c.Text)), c.Expected) << c.Text;
}

TEST(SongFile, AnUnreadableFileIsNotTakenAsTheSongsFile)
{
    SongTestIo t;
    const QString folder = t.Path("a-folder");
    QDir().mkpath(folder);
    Song song;
    // Reading a folder fails with one message; the song keeps no lines and LooksLikeSong stays
    // true.
    EXPECT_FALSE(LoadFile(song, folder, t.Io()));
    EXPECT_EQ(t.Msg.Texts().size(), 1);
    EXPECT_TRUE(song.Lines.isEmpty());
    EXPECT_TRUE(song.LooksLikeSong);
}

TEST(SongFile, SaveWithoutAFileName)
{
    SongTestIo t;
    Song song;
    // An empty path is refused with this message before anything is written.
    EXPECT_FALSE(SaveFile(song, QString(), t.Io()));
    EXPECT_EQ(t.Msg.Texts(), QStringList{"File Name missing"});
}

// A song in the program's own form (it has a settings line) read from a file just under the
// size limit grows by its page setup on saving; the file that would no longer open is not
// written, and the old one stays as it was.
TEST(SongFile, SaveRefusesAFileTooLargeToOpenAgain)
{
    SongTestIo t;
    const QString path = t.Path("big.mlv");
    // Each repeated line is twenty copies of a run of more than 50 characters plus "end\r\n", so
    // it is over a thousand bytes.
    const QByteArray line = QByteArray("[C]la la la la la la la la la la la la la la la la ").repeated(20) + "end\r\n";
    QByteArray original = "{t:Big}\r\n{left_margin: 800}\r\n";
    // Adds whole lines while at least 64 bytes below the limit would still remain.
    while (original.size() + line.size() <= kMaxTextFileBytes - 64)
        original += line;
    // Pads with x so the size becomes the limit minus 16; the "\r\n" then makes it the limit minus
    // 14, as the next line asserts.
    original += QByteArray(kMaxTextFileBytes - 16 - original.size(), 'x') + "\r\n";
    ASSERT_EQ(original.size(), kMaxTextFileBytes - 14);
    {
        // Written with QFile directly, so the test can assert that every byte went out.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(original), original.size());
    }
    Song song;
    ASSERT_TRUE(LoadFile(song, path, t.Io()));
    ASSERT_FALSE(song.Lines.isEmpty());
    t.Msg.Clear();
    // Modified is set so the test can see that a refused save leaves it set.
    song.Modified = true;

    // Saving adds the page setup lines, which pushes the text past kMaxTextFileBytes, so the save
    // is refused with this message and the old file stays as it was.
    EXPECT_FALSE(SaveSongFileAs(song, path, t.Io()));
    EXPECT_EQ(t.Msg.Texts(), QStringList{SongTooLargeToSaveMessage()});
    EXPECT_TRUE(song.Modified);
    EXPECT_EQ(ReadBytes(path), original);
    // SaveFile to a new name is refused the same way and creates no file.
    EXPECT_FALSE(SaveFile(song, t.Path("copy.mlv"), t.Io()));
    EXPECT_FALSE(QFileInfo::exists(t.Path("copy.mlv")));

    // A few lines fewer and it saves, and the saved file opens again.
    song.Lines.resize(song.Lines.size() - 100);
    t.Msg.Clear();
    ASSERT_TRUE(SaveSongFileAs(song, path, t.Io()));
    EXPECT_TRUE(t.Msg.Texts().isEmpty());
    // The written file is within the limit, so LoadFile opens it and finds the same line count.
    EXPECT_LE(QFileInfo(path).size(), kMaxTextFileBytes);
    Song again;
    EXPECT_TRUE(LoadFile(again, path, t.Io()));
    EXPECT_EQ(again.Lines.size(), song.Lines.size());
}

TEST(SongFile, SaveAsMovesTheSongOnlyWhenTheWriteSucceeds)
{
    SongTestIo t;
    Song song;
    // Reads "[C]la" straight from text, so the song has no file yet.
    ReadSongText(song, "[C]la", t.ChordTypes, t.Msg);
    song.Modified = true;

    // A path inside a folder that does not exist fails: Modified stays set and one message is
    // posted.
    EXPECT_FALSE(SaveSongFileAs(song, t.Path("no/such/folder/x.mlv"), t.Io()));
    EXPECT_TRUE(song.Modified);
    EXPECT_EQ(t.Msg.Texts().size(), 1);

    const QString path = t.Path("x.mlv");
    // The write succeeds, so the save goes through and Modified is cleared.
    EXPECT_TRUE(SaveSongFileAs(song, path, t.Io()));
    EXPECT_FALSE(song.Modified);
    EXPECT_TRUE(ReadBytes(path).endsWith("\r\n[C]la\r\n"));
}

TEST(SongFile, SaveDefaultFileKeepsTheSongAndWritesItsSettingsWithTheTemplate)
{
    SongTestIo t;
    Song song;
    ReadSongText(song, "{t:Mine}\n{define: G 1 3 2 0 0 0 3}\n{left_margin:1440}\n[Am]own line", t.ChordTypes, t.Msg);
    song.Modified = true;
    // The style contents are also copied by value, so a change made through song.Styles would
    // show; the check after the save compares the handle itself as well.
    const Song before = song;
    const TextStyles stylesBefore = *song.Styles;
    // Only the default file is written; the song in hand keeps its lines, title, definitions,
    // styles and Modified flag.
    ASSERT_TRUE(SaveDefaultFile(song, t.Io()));
    EXPECT_EQ(song.Lines, before.Lines);
    EXPECT_EQ(song.SongTitle, "Mine");
    EXPECT_EQ(song.ChordDefs, before.ChordDefs);
    EXPECT_EQ(song.Styles, before.Styles);
    EXPECT_EQ(*song.Styles, stylesBefore);
    EXPECT_TRUE(song.Modified);
    const QString text = QString::fromUtf8(ReadBytes(t.DefaultSongFile));
    // The file holds the template's placeholders and lyric, plus this song's margin and its
    // definition rewritten as a {chord:} line; the song's own lyric is left out.
    EXPECT_TRUE(text.startsWith("{t:(title)}\r\n{st:(subtitle)}\r\n"));
    EXPECT_TRUE(text.contains("{left_margin: 1440}\r\n"));
    EXPECT_TRUE(text.contains("{chord: G 3 2 0 0 0 3 1}\r\n"));
    EXPECT_TRUE(text.endsWith("[C]Write your [F]lyrics [G7]here\r\n"));
    EXPECT_FALSE(text.contains("own line"));
}

TEST(SongModel, ChordDefinitionListAndLastChords)
{
    Song song;
    song.ChordDefs = {ChordDef{"A", 0, {0, 1, 1, 1, 1, 1, 1}}, ChordDef{"B", 0, {0, 2, 2, 2, 2, 2, 2}}};
    const ChordDef active{"N", 3, {0, 9, 8, 7, 6, 5, 4}};
    int p = 1;
    // Inserting at position 1 puts the new entry at index 1 and moves B to index 2.
    song.ChordDefInsert(p, active);
    EXPECT_EQ(song.ChordDefs[1], active);
    EXPECT_EQ(song.ChordDefs[2].Frets[1], 2);
    // A position past the end is pulled back to the end, 3 for a three-entry list, and written
    // back into p.
    p = 10;
    song.ChordDefInsert(p, active);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(song.ChordDefs.size(), 4);

    ChordDef slot;
    // Removing with 4 from the four entries A, N, B, N leaves slot equal to the entry then at
    // index 2.
    song.ChordDefRemove(4, slot);
    EXPECT_EQ(slot, song.ChordDefs[2]);
    Song one;
    one.ChordDefs = {active};
    ChordDef kept{"K", 0, {}};
    // When the list has one entry, removing it empties the list and leaves the slot as it was.
    one.ChordDefRemove(1, kept);
    EXPECT_EQ(kept.Name, "K");
    EXPECT_TRUE(one.ChordDefs.isEmpty());

    Song last;
    // Names are case-sensitive, and adding one already present moves it to the end: Am, C, am, Am
    // gives C, am, Am.
    for (const char* name : {"Am", "C", "am", "Am"})
        last.LastChordsAdd(name);
    EXPECT_EQ(last.LastChords, (QStringList{"C", "am", "Am"}));

    SongLine line;
    line.Chords = {{"C", 0}};
    last.Lines = {line};
    // Removing the only chord on the only line empties that line's chord list and marks the song
    // modified.
    last.RemoveChord(1, 1);
    EXPECT_TRUE(last.Lines[0].Chords.isEmpty());
    EXPECT_TRUE(last.Modified);
}

// Many names at once (a song's definitions as it is read) leave the list as adding them one
// at a time does, the list's own repeats included.
TEST(SongModel, LastChordsTakeManyNamesAsOneAtATime)
{
    // The cases include repeats inside Before, repeats inside Added, and an empty Added.
    const struct {
        QStringList Before;
        QStringList Added;
    } cases[] = {
        {{}, {"Am", "C", "am", "Am"}},
        {{"G", "D"}, {"D", "E", "G", "D"}},
        {{"G", "G", "D", "G"}, {"G", "E"}},
        {{"G", "G", "D", "G"}, {"G", "G", "G", "G", "G"}},
        {{"A", "B"}, {}},
    };
    for (const auto& c : cases) {
        Song oneByOne, atOnce;
        // Both start from the same list; one gets each name in turn, the other the whole list in
        // one call.
        oneByOne.LastChords = atOnce.LastChords = c.Before;
        for (const QString& name : c.Added)
            oneByOne.LastChordsAdd(name);
        atOnce.LastChordsAdd(c.Added);
        EXPECT_EQ(atOnce.LastChords, oneByOne.LastChords)
            << c.Before.join(' ').toStdString() << " + " << c.Added.join(' ').toStdString();
    }
}

TEST(SongFile, WindowsTextThatWouldReadAsUtf8IsSavedAsUtf8)
{
    SongTestIo t;
    const QString path = t.Path("mojibake.mlv");
    // "{np:\xff}" makes the file Windows-1252; it is not written back, and what remains
    // ("\xc3\xa9") would read as UTF-8 "é" if it were written byte for byte.
    WriteBytes(path, "{np:\xff}\r\n\xc3\xa9\r\n");
    Song song;
    ASSERT_TRUE(LoadFile(song, path, t.Io()));
    // The byte in the np directive is what makes the file Windows-1252.
    EXPECT_EQ(song.Encoding, TextEncoding::Windows1252);
    // Plain SaveFile with default switches: the directive is dropped and the text is written so
    // that it reads back the same.
    ASSERT_TRUE(SaveFile(song, path, t.Io()));
    Song again;
    ASSERT_TRUE(LoadFile(again, path, t.Io()));
    EXPECT_EQ(again.Lines, song.Lines);
    // Lines[1] is the text line; its two characters survive the round trip as the same two
    // characters.
    EXPECT_EQ(again.Lines[1].Text, QString::fromUtf8("Ã©"));
}
