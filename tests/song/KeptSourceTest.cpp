/*
 * Checks that saving a ChordPro file keeps its source: a file saved untouched comes back byte for
 * byte, and an edit changes only the lines it affects. Each test passes bytes to SavedAgain, which
 * loads them with LoadFile, applies an optional edit to the Song, saves with SaveFile and returns
 * the bytes now on disk, so every expected value is a whole file. Further tests cover transposed
 * bar notation, line ends, encodings and definitions kept through edits, .mlv files rewritten in
 * the program's own form, MatchLines' pairing of old and new lines, and a corpus of real files
 * when one is present.
 */
#include "SongTestSupport.h"

#include "song/SongFormat.h"
#include "song/SongSource.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Reads bytes as the named file and saves the song back over it; returns what was written.
std::string SavedAgain(SongTestIo& t, const QString& name, const QByteArray& bytes,
                       const std::function<void(Song&)>& edit = {})
{
    const QString path = t.Path(name);
    WriteBytes(path, bytes);
    Song song;
    // EXPECT rather than ASSERT, so a failed load or save is recorded and the bytes then on disk
    // are still returned for the comparison to show.
    EXPECT_TRUE(LoadFile(song, path, t.Io()));
    if (edit)
        edit(song);
    EXPECT_TRUE(SaveFile(song, path, t.Io()));
    return ReadBytes(path).toStdString();
}

} // namespace

// A ChordPro file saved without a change is the file that was read, whatever its line ends,
// encoding, spelling, blank lines and directives the program does not know.
TEST(KeptSource, UntouchedFileSavesByteForByte)
{
    // Each case pairs a file name with its exact bytes; the names use the ChordPro extensions and
    // one .txt, never .mlv, whose files are rewritten in the program's own form.
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"lf.cho", "{title: Song}\n{st: Sub}\n\n[C]Hello [G]world\n"},
        {"crlf.cho", "{t:Song}\r\n[C]Hello\r\n\r\n"},
        {"cr.chopro", "{title:Song}\r[Am]Hi\r"},
        {"mixed.pro", "{title: A}\n[C]one\r\ntwo\rthree"},
        {"no-final-newline.crd", "{title: A}\n[C]last"},
        {"bom.chordpro", "\xEF\xBB\xBF{title: Caf\xC3\xA9}\n[D]\xC3\xA0 la\n"},
        {"cp1252.cho", "{title: Caf\xE9}\r\n[G]na\xEFve \x80\r\n"},
        {"tabs.cho", "{title: T}\n[C]a\tb\n\t{soc}  \n{eoc}\n"},
        {"unknown.cho", "{title: U}\n{x_custom: value}\n{meta: artist Someone}\n# a comment\n{c:Intro}\n"},
        {"settings-later.txt", "# header\n{title: Late}\n{define: G 1 3 2 0 0 0 3}\n{key: G}\n"},
        {"bar-notation.cho", "{title: Bars}\n| G . . . | C . . . |\n"},
        {"empty.cho", ""},
        {"blank-only.cho", "\n\n"},
        {"define-keyword.cho", "{title: D}\n{define: Am/C base-fret 1 frets x 3 2 2 1 0}\n[Am/C]x\n"},
    };
    for (const auto& c : cases) {
        // Each case gets its own SongTestIo.
        SongTestIo t;
        EXPECT_EQ(SavedAgain(t, QString::fromLatin1(c.Name), c.Bytes), c.Bytes.toStdString()) << c.Name;
    }
}

// After an edit only the changed lines differ; what the user adds takes the file's line end.
TEST(KeptSource, EditedFileDiffersOnlyWhereChanged)
{
    // Lines holds neither the title directive nor the chord text: index 0 is the comment, 1 the
    // blank line, 2 "[C]one" and 3 "[F]two", so setting Lines[3].Text to "TWO" gives "[F]TWO" with
    // the chord mark kept.
    const QByteArray song = "# keep me\n{title: Old}\n\n[C]one\n[F]two\n{x_custom}\nthree\n";
    const struct {
        const char* What;
        std::function<void(Song&)> Edit;
        std::string Expected;
    } cases[] = {
        {"lyric changed", [](Song& s) { s.Lines[3].Text = QStringLiteral("TWO"); },
         "# keep me\n{title: Old}\n\n[C]one\n[F]TWO\n{x_custom}\nthree\n"},
        {"line inserted", [](Song& s) { s.Lines.insert(4, LyricLine(QStringLiteral("[G]new"))); },
         "# keep me\n{title: Old}\n\n[C]one\n[F]two\n[G]new\n{x_custom}\nthree\n"},
        {"line deleted", [](Song& s) { s.Lines.removeAt(2); },
         "# keep me\n{title: Old}\n\n[F]two\n{x_custom}\nthree\n"},
        {"last line deleted", [](Song& s) { s.Lines.removeLast(); },
         "# keep me\n{title: Old}\n\n[C]one\n[F]two\n{x_custom}\n"},
        {"line appended", [](Song& s) { s.Lines.append(LyricLine(QStringLiteral("four"))); },
         "# keep me\n{title: Old}\n\n[C]one\n[F]two\n{x_custom}\nthree\nfour\n"},
        {"title changed in its own spelling", [](Song& s) { s.SongTitle = QStringLiteral("New"); },
         "# keep me\n{title: New}\n\n[C]one\n[F]two\n{x_custom}\nthree\n"},
        {"title removed", [](Song& s) { s.SongTitle.clear(); }, "# keep me\n\n[C]one\n[F]two\n{x_custom}\nthree\n"},
        {"subtitle added after the title", [](Song& s) { s.SongSubTitle = QStringLiteral("Sub"); },
         "# keep me\n{title: Old}\n{st:Sub}\n\n[C]one\n[F]two\n{x_custom}\nthree\n"},
        {"margin changed: its line only", [](Song& s) { s.MarginLeft = 500; },
         "# keep me\n{title: Old}\n{left_margin: 500}\n\n[C]one\n[F]two\n{x_custom}\nthree\n"},
        {"fingering added",
         [](Song& s) {
             // The expected line lists Frets[6] down to Frets[1], then 1: from {0, 3, 0, 0, 0, 2,
             // 3} that is 3 2 0 0 0 3, and the new line goes right after the title.
             s.ChordDefs.append(ChordDef{QStringLiteral("G"), 0, {0, 3, 0, 0, 0, 2, 3}});
         },
         "# keep me\n{title: Old}\n{chord: G 3 2 0 0 0 3 1}\n\n[C]one\n[F]two\n{x_custom}\nthree\n"},
        {"chords moved", [](Song& s) { s.Lines[2].Chords[0].Chord = QStringLiteral("D"); },
         "# keep me\n{title: Old}\n\n[D]one\n[F]two\n{x_custom}\nthree\n"},
    };
    // SavedAgain writes the original bytes again before each load, so no case sees another case's
    // edit.
    for (const auto& c : cases) {
        SongTestIo t;
        EXPECT_EQ(SavedAgain(t, QStringLiteral("edit.cho"), song, c.Edit), c.Expected) << c.What;
    }
}

// Transposed, a line of bar notation stays bar notation; a line whose words changed too is
// written in brackets.
TEST(KeptSource, TransposedBarNotationKeepsItsForm)
{
    // The repeat signs, the dots and the tab after Em7 must all survive the transpose, which only
    // renames marks.
    const QByteArray song = "{title: B}\n||: G . . | Em7\t/ | C :||\nla\n";
    // Moves every G, Em7 and C mark up a whole step and leaves any other name alone.
    auto transpose = [](Song& s) {
        for (SongLine& line : s.Lines)
            for (ChordMark& mark : line.Chords)
                if (mark.Chord == QLatin1String("G"))
                    mark.Chord = QStringLiteral("A");
                else if (mark.Chord == QLatin1String("Em7"))
                    mark.Chord = QStringLiteral("F#m7");
                else if (mark.Chord == QLatin1String("C"))
                    mark.Chord = QStringLiteral("D");
    };
    SongTestIo t;
    EXPECT_EQ(SavedAgain(t, QStringLiteral("bars.cho"), song, transpose),
              "{title: B}\n||: A . . | F#m7\t/ | D :||\nla\n");
    // A mark added at column 9 is more than a rename, so the bar line can no longer keep its bare
    // form.
    const std::string added = SavedAgain(t, QStringLiteral("added.cho"), song, [](Song& s) {
        s.Lines[0].Chords.append(ChordMark{QStringLiteral("D"), 9});
    });
    // rfind at position 0 tests a literal prefix: the title line, then the rewritten line opening
    // with the bracketed text shown.
    EXPECT_EQ(added.rfind("{title: B}\n['|]", 0), 0u) << added;
    EXPECT_NE(added.find("[D]"), std::string::npos) << added;
    // The lyric line after it is untouched and keeps its own line end.
    EXPECT_EQ(added.substr(added.size() - 4), "\nla\n") << added;
}

TEST(KeptSource, EditsKeepTheFileEncodingLineEndsAndDefinitions)
{
    SongTestIo t;
    // CR LF file without a final line end, a numeric fingering that is later changed.
    const QByteArray crlf = "{t:X}\r\n{define: G 1 3 2 0 0 0 3}\r\n[G]a\r\nb";
    // The appended line is joined with CR LF, and the file still ends without a line end, as it
    // was read.
    EXPECT_EQ(SavedAgain(t, QStringLiteral("a.cho"), crlf, [](Song& s) { s.Lines.append(LyricLine("c")); }),
              "{t:X}\r\n{define: G 1 3 2 0 0 0 3}\r\n[G]a\r\nb\r\nc");
    // Changing one fret rewrites only the definition line, now as a {chord:} directive; Frets[1]
    // is the sixth number written, so its 3 becomes 0.
    EXPECT_EQ(SavedAgain(t, QStringLiteral("b.cho"), crlf, [](Song& s) { s.ChordDefs[0].Frets[1] = 0; }),
              "{t:X}\r\n{chord: G 3 2 0 0 0 0 1}\r\n[G]a\r\nb");
    // With no definitions left, their line is dropped and nothing else moves.
    EXPECT_EQ(SavedAgain(t, QStringLiteral("c.cho"), crlf, [](Song& s) { s.ChordDefs.clear(); }), "{t:X}\r\n[G]a\r\nb");
    // Windows-1252 stays Windows-1252 where the user's new text fits it.
    EXPECT_EQ(SavedAgain(t, QStringLiteral("d.cho"), "{t:Caf\xE9}\n",
                         [](Song& s) { s.Lines.append(LyricLine(QStringLiteral("cr\u00E8me"))); }),
              "{t:Caf\xE9}\ncr\xE8me\n");
}

// The program's own files keep their form: title first, the page setup, every line CR LF.
TEST(KeptSource, ProgramFilesKeepTheirOwnForm)
{
    SongTestIo t;
    const QByteArray own = "{t:Own}\n{left_margin: 800}\n[C]la\n";
    // An .mlv goes through the program's own writer; only the head and the tail are checked, since
    // the page setup lines between them are written out in full.
    const QString saved = QString::fromStdString(SavedAgain(t, QStringLiteral("own.mlv"), own));
    EXPECT_TRUE(saved.startsWith("{t:Own}\r\n{chords_size: 1}\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.endsWith("{print_orientation: 1}\r\n[C]la\r\n")) << saved.toStdString();
    // The same text named .cho is ChordPro: kept.
    EXPECT_EQ(SavedAgain(t, QStringLiteral("own.cho"), own), own.toStdString());
}

TEST(KeptSource, MatchLinesKeepsTheLongestCommonOrder)
{
    // Builds plain lyric lines, so only the texts decide the matching.
    auto lines = [](const QStringList& texts) {
        QList<SongLine> out;
        for (const QString& s : texts)
            out.append(LyricLine(s));
        return out;
    };
    // Match has one entry per Before line: the index of the After line it pairs with, or -1. For
    // before a b a b and after b a, the longest common order has two lines, and the expected
    // pairing uses the first b and the second a, giving -1 0 1 -1.
    const struct {
        QStringList Before, After;
        QList<int> Match;
    } cases[] = {
        {{"a", "b", "c"}, {"a", "b", "c"}, {0, 1, 2}},
        {{"a", "b", "c"}, {"a", "c"}, {0, -1, 1}},
        {{"a", "b", "c"}, {"x", "a", "b", "y", "c"}, {1, 2, 4}},
        {{"a", "b", "a", "b"}, {"b", "a"}, {-1, 0, 1, -1}},
        {{"a", "b", "c"}, {"c", "x"}, {-1, -1, 0}},
        {{}, {"a"}, {}},
        {{"a"}, {}, {-1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchLines(lines(c.Before), lines(c.After)), c.Match) << c.Before.join(' ').toStdString();
}

// Every real song and sheet saved untouched is the file it was read from.
TEST(KeptSource, EveryCorpusFileSavesUntouchedByteForByte)
{
    // Counts files across both folders, so that with no corpus at all the test is skipped rather
    // than passing while empty.
    int files = 0;
    for (const char* sub : {"cho", "sheets"}) {
        const QString dir = CorpusDir(QString::fromLatin1(sub));
        // An empty path means this corpus folder is absent on this machine; the other folder is
        // still tried.
        if (dir.isEmpty())
            continue;
        for (const QString& name : QDir(dir).entryList(QDir::Files, QDir::Name)) {
            SongTestIo t;
            // Names come sorted by QDir::Name, so failures are reported in a stable order.
            const QByteArray original = ReadBytes(QDir(dir).filePath(name));
            EXPECT_EQ(SavedAgain(t, name, original), original.toStdString()) << name.toStdString();
            ++files;
        }
    }
    if (files == 0)
        GTEST_SKIP() << "no corpus on this machine";
    // RecordProperty adds the file count to the test's report.
    RecordProperty("files", files);
}
