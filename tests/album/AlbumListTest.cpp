// The album's list operations and its file, without a window.

#include "TestSupport.h"
#include "album/Album.h"
#include "album/AlbumFile.h"
#include "base/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// An album of n songs named a, b, c ... that exist in a temporary folder.
struct AlbumFolder {
    // Removed together with its files when the AlbumFolder goes out of scope.
    QTemporaryDir Dir;
    // Creates the song file on the first call only, with a one-line title, and returns its full
    // path; later calls for the same name just return the path.
    QString Song(const QString& name)
    {
        const QString path = Dir.filePath(name);
        if (!QFile::exists(path))
            WriteBytes(path, "{t:" + name.toUtf8() + "}\r\n");
        return path;
    }
    // Each character of names becomes one song "<c>.mlv"; Modified is cleared after the adds so
    // each case starts from an unchanged album.
    Album Of(const QString& names)
    {
        Album a;
        for (QChar c : names)
            a.Add(Song(QString(c) + QStringLiteral(".mlv")));
        a.Modified = false;
        return a;
    }
};

// Joins the entries' base names, so songs a, b and c read "abc" and an empty album reads "".
QString Names(const Album& a)
{
    QString s;
    for (const AlbumEntry& e : a.Songs)
        s += QFileInfo(e.Path).baseName();
    return s;
}

// Each row gives the start list, the operation, the index k and target, then the expected list,
// returned selection and Modified flag. A fresh folder and album per row keeps the rows
// independent of one another.
TEST(AlbumList, OperationsSelectAndMark)
{
    enum Op { Delete, Up, Down, Move };
    struct Case {
        const char* start;
        Op op;
        int k, to;
        const char* after;
        int selected;
        bool modified;
    } cases[] = {
        {"abc", Delete, 0, 0, "bc", 0, true}, // the first goes: the new first is chosen
        {"abc", Delete, 2, 0, "ab", 1, true}, // a later one: the one above it
        {"abc", Delete, 1, 0, "ac", 0, true},
        {"a", Delete, 0, 0, "", -1, true},       // the only one: nothing left to choose
        {"abc", Delete, -1, 0, "abc", 0, false}, // nothing chosen: nothing goes
        {"abc", Up, 1, 0, "bac", 0, true},
        {"abc", Up, 0, 0, "abc", 0, false}, // the first cannot go higher
        {"abc", Down, 1, 0, "acb", 2, true},
        {"abc", Down, 2, 0, "abc", 2, false},  // the last cannot go lower
        {"abcd", Move, 0, 2, "bcad", 2, true}, // dragged down
        {"abcd", Move, 3, 0, "dabc", 0, true}, // dragged to the top
        {"abcd", Move, 1, 9, "acdb", 3, true}, // past the end: to the end
        {"abc", Move, 1, 1, "abc", 1, false},
    };
    for (const Case& c : cases) {
        AlbumFolder f;
        Album a = f.Of(QString::fromLatin1(c.start));
        // -2 matches no expected selection, so a case whose call never ran fails.
        int sel = -2;
        switch (c.op) {
        case Delete: sel = a.Delete(c.k); break;
        case Up: sel = a.Up(c.k); break;
        case Down: sel = a.Down(c.k); break;
        case Move: sel = a.Move(c.k, c.to); break;
        }
        // The message names the start list, the operation's number and k, so a failing row can be
        // told apart.
        const QString what = QStringLiteral("%1 op %2 at %3").arg(QString::fromLatin1(c.start)).arg(int(c.op)).arg(c.k);
        EXPECT_EQ(Names(a), QString::fromLatin1(c.after)) << qPrintable(what);
        EXPECT_EQ(sel, c.selected) << qPrintable(what);
        EXPECT_EQ(a.Modified, c.modified) << qPrintable(what);
    }
}

TEST(AlbumList, AddingSelectsTheLastAndMarksWhatCannotPrint)
{
    AlbumFolder f;
    Album a;
    // AddAll returns the index it selects: -1 for an empty list and no change marked, otherwise
    // the last entry added, here 2 of three.
    EXPECT_EQ(a.AddAll({}), -1);
    EXPECT_FALSE(a.Modified);
    // One existing song, one path that does not exist and the temporary folder itself; all three
    // are listed, whatever their state.
    EXPECT_EQ(a.AddAll({f.Song(QStringLiteral("a.mlv")), f.Dir.filePath(QStringLiteral("gone.mlv")), f.Dir.path()}), 2);
    EXPECT_TRUE(a.Modified);
    ASSERT_EQ(a.Count(), 3);
    EXPECT_TRUE(a.Songs[0].Printable());
    EXPECT_EQ(a.Songs[0].ListText(), QStringLiteral("a.mlv"));
    EXPECT_EQ(a.Songs[1].Status, AlbumEntry::State::Missing);
    EXPECT_EQ(a.Songs[1].ListText(), QStringLiteral("gone.mlv  (missing)"));
    EXPECT_EQ(EntryProblem(a.Songs[1]), f.Dir.filePath(QStringLiteral("gone.mlv")) + QStringLiteral(" file not found"));
    EXPECT_EQ(a.Songs[2].Status, AlbumEntry::State::Folder);
    EXPECT_EQ(a.Unprintable().size(), 2);
    // Nothing was created for the missing song.
    EXPECT_FALSE(QFile::exists(f.Dir.filePath(QStringLiteral("gone.mlv"))));
}

TEST(AlbumFile, ReadsPathsSkipsBlankLinesAndKeepsMissingOnes)
{
    AlbumFolder f;
    const QString a = f.Song(QStringLiteral("a.mlv"));
    f.Song(QStringLiteral("b.mlv"));
    QDir(f.Dir.path()).mkdir(QStringLiteral("songs"));
    WriteBytes(f.Dir.filePath(QStringLiteral("songs/c.mlv")), "{t:c}\r\n");
    const QString albumPath = f.Dir.filePath(QStringLiteral("set.abm"));
    // A full path, blank lines, a path relative to the album's folder, one in a sub-folder,
    // a missing song, a folder and the album itself.
    const QByteArray text = a.toUtf8() + "\r\n\r\n   \r\nb.mlv\nsongs/c.mlv\r\ngone.mlv\r\nsongs\r\nset.abm\r\n\r\n";
    // The line after b.mlv ends with a bare LF, so both line ends split lines; the blank and
    // space-only lines give no entries, leaving six.
    WriteBytes(albumPath, text);
    Album album;
    const AlbumReadResult r = ReadAlbumFile(albumPath, album);
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    EXPECT_EQ(album.FileName, albumPath);
    EXPECT_FALSE(album.Modified);
    ASSERT_EQ(album.Count(), 6);
    EXPECT_EQ(album.Songs[1].Path, f.Dir.filePath(QStringLiteral("b.mlv")));
    EXPECT_EQ(album.Songs[2].Path, f.Dir.filePath(QStringLiteral("songs/c.mlv")));
    const AlbumEntry::State expected[] = {AlbumEntry::State::Song,   AlbumEntry::State::Song,
                                          AlbumEntry::State::Song,   AlbumEntry::State::Missing,
                                          AlbumEntry::State::Folder, AlbumEntry::State::Album};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(album.Songs[i].Status, expected[i]) << i;
    // Problems holds one message per unusable line, in file order, naming each by the text as
    // written in the file rather than its full path.
    EXPECT_EQ(r.Problems, (QStringList{QStringLiteral("gone.mlv file not found"),
                                       QStringLiteral("songs is a folder, not a song file"),
                                       QStringLiteral("set.abm is the album itself, not a song file")}));
    EXPECT_FALSE(QFile::exists(f.Dir.filePath(QStringLiteral("gone.mlv"))));

    // Saved again, every line comes back as it was, the missing song included.
    album.Modified = true;
    // An empty string means success, and Modified is cleared; the written text keeps relative
    // lines relative, drops the blank lines and ends with one extra CR LF.
    ASSERT_EQ(WriteAlbumFile(album, albumPath), QString());
    EXPECT_FALSE(album.Modified);
    EXPECT_EQ(ReadBytes(albumPath), a.toUtf8() + "\r\nb.mlv\r\nsongs/c.mlv\r\ngone.mlv\r\nsongs\r\nset.abm\r\n\r\n");
}

// Full paths from Of are written as they are, each ended by CR LF, with one more CR LF at the end;
// an empty album writes only that one. FileName becomes the path written to.
TEST(AlbumFile, WritesOneLinePerSongAndOneMoreLineEnd)
{
    AlbumFolder f;
    Album album = f.Of(QStringLiteral("ab"));
    const QString path = f.Dir.filePath(QStringLiteral("x.abm"));
    ASSERT_EQ(WriteAlbumFile(album, path), QString());
    EXPECT_EQ(ReadBytes(path), (f.Song(QStringLiteral("a.mlv")) + QStringLiteral("\r\n") +
                                f.Song(QStringLiteral("b.mlv")) + QStringLiteral("\r\n\r\n"))
                                   .toUtf8());
    EXPECT_EQ(album.FileName, path);
    Album empty;
    const QString emptyPath = f.Dir.filePath(QStringLiteral("empty.abm"));
    ASSERT_EQ(WriteAlbumFile(empty, emptyPath), QString());
    EXPECT_EQ(ReadBytes(emptyPath), QByteArray("\r\n"));
}

// The song name has a non-ASCII letter and the album is in Windows-1252, so the read must decode
// it to find the song, and the save must write the same encoding.
TEST(AlbumFile, KeepsTheEncodingItWasReadIn)
{
    AlbumFolder f;
    const QString song = f.Song(QStringLiteral("canción.mlv"));
    const QString path = f.Dir.filePath(QStringLiteral("latin.abm"));
    WriteBytes(path, EncodeText(song + QStringLiteral("\r\n"), TextEncoding::Windows1252));
    Album album;
    ASSERT_TRUE(ReadAlbumFile(path, album).Ok);
    ASSERT_EQ(album.Count(), 1);
    EXPECT_TRUE(album.Songs[0].Printable()) << qPrintable(album.Songs[0].Path);
    // A second copy of the entry makes the saved text longer than what was read, so the save
    // cannot pass by echoing the original bytes.
    album.Songs.append(album.Songs[0]);
    ASSERT_EQ(WriteAlbumFile(album, path), QString());
    EXPECT_EQ(ReadBytes(path),
              EncodeText(song + QStringLiteral("\r\n") + song + QStringLiteral("\r\n\r\n"), TextEncoding::Windows1252));
}

// Saved into a sub-folder, each line still points at its song: read back from there, the existing
// song still prints and the missing one still resolves to the first folder.
TEST(AlbumFile, SavedElsewhereRelativeLinesKeepTheirSongs)
{
    AlbumFolder f;
    f.Song(QStringLiteral("a.mlv"));
    const QString path = f.Dir.filePath(QStringLiteral("set.abm"));
    WriteBytes(path, "a.mlv\r\nlost.mlv\r\n");
    Album album;
    ASSERT_TRUE(ReadAlbumFile(path, album).Ok);
    QDir(f.Dir.path()).mkdir(QStringLiteral("elsewhere"));
    const QString moved = f.Dir.filePath(QStringLiteral("elsewhere/set.abm"));
    ASSERT_EQ(WriteAlbumFile(album, moved), QString());
    Album again;
    ASSERT_TRUE(ReadAlbumFile(moved, again).Ok);
    ASSERT_EQ(again.Count(), 2);
    EXPECT_TRUE(again.Songs[0].Printable());
    EXPECT_EQ(again.Songs[1].Path, f.Dir.filePath(QStringLiteral("lost.mlv")));
}

TEST(AlbumFile, BadFilesAreReportedAndLeaveTheAlbumAlone)
{
    AlbumFolder f;
    const QString big = f.Dir.filePath(QStringLiteral("big.abm"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Resized to one byte over 8 MiB; for this file only the presence of an error is checked.
        file.resize(8 * 1024 * 1024 + 1);
    }
    const QString missing = f.Dir.filePath(QStringLiteral("missing.abm"));
    struct Case {
        const char* name;
        QByteArray bytes; // written unless empty and the name says otherwise
        QString error;
    } cases[] = {
        {"binary.abm", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         f.Dir.filePath(QStringLiteral("binary.abm")) + QStringLiteral(" is not an album file.")},
        {"empty.abm", QByteArray(),
         QStringLiteral("The album ") + f.Dir.filePath(QStringLiteral("empty.abm")) +
             QStringLiteral(" lists no song.")},
        {"blank.abm", QByteArray("\r\n  \r\n\t\r\n\n\n"),
         QStringLiteral("The album ") + f.Dir.filePath(QStringLiteral("blank.abm")) +
             QStringLiteral(" lists no song.")},
    };
    Album album = f.Of(QStringLiteral("ab"));
    album.FileName = QStringLiteral("kept.abm");
    for (const Case& c : cases) {
        const QString path = f.Dir.filePath(QString::fromLatin1(c.name));
        WriteBytes(path, c.bytes);
        const AlbumReadResult r = ReadAlbumFile(path, album);
        EXPECT_FALSE(r.Ok) << c.name;
        EXPECT_EQ(r.Error, c.error) << c.name;
    }
    // A file too big, a file that does not exist, and a folder: each must fail with some error
    // text, the exact one checked below for the missing file only.
    for (const QString& path : {big, missing, f.Dir.path()}) {
        const AlbumReadResult r = ReadAlbumFile(path, album);
        EXPECT_FALSE(r.Ok) << qPrintable(path);
        EXPECT_FALSE(r.Error.isEmpty()) << qPrintable(path);
    }
    EXPECT_EQ(ReadAlbumFile(missing, album).Error, missing + QStringLiteral(" file not found"));
    // Reading never creates the file it was asked for.
    EXPECT_FALSE(QFile::exists(missing));
    // After all the failed reads, the album passed in still has its songs and its FileName.
    EXPECT_EQ(Names(album), QStringLiteral("ab"));
    EXPECT_EQ(album.FileName, QStringLiteral("kept.abm"));
}

// None of the 2000 relative songs exists, so each is kept as missing with its own problem, and a
// save writes the same lines back followed by the closing CR LF.
TEST(AlbumFile, TwoThousandSongsRoundTrip)
{
    AlbumFolder f;
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "songs/song" + QByteArray::number(i) + ".mlv\r\n";
    const QString path = f.Dir.filePath(QStringLiteral("big.abm"));
    WriteBytes(path, text);
    Album album;
    const AlbumReadResult r = ReadAlbumFile(path, album);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(album.Count(), 2000);
    EXPECT_EQ(r.Problems.size(), 2000);
    ASSERT_EQ(WriteAlbumFile(album, path), QString());
    EXPECT_EQ(ReadBytes(path), text + "\r\n");
}

} // namespace

// Opening a FIFO for reading with no writer blocks, so this test would hang if the album opened
// it; both the FIFO and /dev/null must get the NotAFile state and not print.
TEST(AlbumList, AFifoOrADeviceIsNoSongAndIsNeverOpened)
{
    AlbumFolder f;
    const QString fifo = f.Dir.filePath(QStringLiteral("fifo.cho"));
    // mkfifo is POSIX; mode 0600 gives only the owner read and write.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    Album a;
    a.AddAll({fifo, QStringLiteral("/dev/null")});
    for (const AlbumEntry& e : std::as_const(a.Songs)) {
        EXPECT_EQ(e.Status, AlbumEntry::State::NotAFile) << qPrintable(e.Path);
        EXPECT_FALSE(e.Printable());
    }
    EXPECT_EQ(a.Songs[0].ListText(), QStringLiteral("fifo.cho  (not a file)"));
    EXPECT_EQ(EntryProblem(a.Songs[1]), QStringLiteral("/dev/null is not a regular file"));
}

TEST(AlbumList, ALineStartingWithAColonIsAFileBesideTheAlbum)
{
    AlbumFolder f;
    const QString song = f.Dir.path() + QStringLiteral("/:odd.mlv");
    WriteBytes(song, "{t:odd}\r\n");
    // The line ":odd.mlv" resolves to a file of that name in the album's folder, found as a song.
    const AlbumEntry e = ResolveAlbumEntry(QStringLiteral(":odd.mlv"), f.Dir.filePath(QStringLiteral("set.abm")));
    EXPECT_EQ(e.Path, song);
    EXPECT_EQ(e.Status, AlbumEntry::State::Song);
}
