// The song library: the query syntax, the index of a small folder of songs kept in step with
// the files, and an index that cannot be used set aside and made again.

#include "SongTestSupport.h"
#include "library/SongFields.h"
#include "library/SongLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The indexes set aside in a folder (each with its journal beside it).
int SetAsideIn(const QString& folder)
{
    // A set-aside index and its -wal and -shm journals give three names but count as one: only a
    // name ending in neither suffix adds 1. So one set-aside index with both journals gives 1.
    int n = 0;
    for (const QString& f : QDir(folder).entryList({QStringLiteral("Library.sqlite.set-aside-*")}))
        n += !f.endsWith(QLatin1String("-wal")) && !f.endsWith(QLatin1String("-shm"));
    return n;
}

// Each test gets a fresh temporary folder. The songs go under songs/ and the index under home/, so
// the set-aside copies in home/ can be counted apart from the songs.
struct LibraryFixture : ::testing::Test {
    QTemporaryDir Dir;
    ChordTypeTable Types;
    QString Songs() const { return Dir.filePath(QStringLiteral("songs")); }
    QString Db() const { return Dir.filePath(QStringLiteral("home/Library.sqlite")); }
    QString Write(const QString& name, const QByteArray& text)
    {
        // Creates the parent folder first, so names with a subfolder such as sub/river.mlv can be
        // written.
        const QString path = QDir(Songs()).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteBytes(path, text);
        return path;
    }
    void SetUp() override
    {
        // Five files. Two songs use directives, and the second uses CRLF line ends and the short
        // t: and st: forms. There is also a plain sheet with a chord line, a binary file named
        // .cho, and a .pdf; the tests below expect four indexed, one of them unreadable.
        Write(QStringLiteral("angel.cho"), "{title: Ángel de la guarda}\n{artist: Ann Lee}\n{key: G}\n"
                                           "{meta: tags folk, waltz}\n[G]Dulce [F#m7]compañía\n");
        Write(QStringLiteral("sub/river.mlv"), "{t:River Song}\r\n{st:Bo Diddley}\r\n{key: Em}\r\n{tag: blues}\r\n"
                                               "[Em]Down by the [Am7]river I [B7]wait\r\n");
        Write(QStringLiteral("sheet.txt"), "Morning Train\n\n  G       D\nHere comes the train\n");
        // The explicit length keeps the embedded NULs; a plain literal would end at the first one.
        Write(QStringLiteral("picture.cho"), QByteArray("PNG\0\0\0 binary", 14));
        Write(QStringLiteral("notes.pdf"), "{title: Not a song file}\n");
    }
    // Sorted, so the comparison ignores the order Search returns.
    QStringList Titles(SongLibrary& library, const QString& query)
    {
        QStringList titles;
        for (const LibrarySong& s : library.Search(query))
            titles << s.Title;
        titles.sort();
        return titles;
    }
};

} // namespace

TEST(LibraryQuery, WordsAndFilters)
{
    // "10:30" has no known filter before its colon, so it stays a word. The quotes keep "Bo
    // Diddley" as one artist, the two chord: filters are kept in order, and the double space adds
    // no empty word.
    const LibraryQuery q = ParseLibraryQuery(QStringLiteral("river  key:Em artist:\"Bo Diddley\" tag:blues chord:F#m7 "
                                                            "chord:Am7 10:30 wait"));
    EXPECT_EQ(q.Words, (QStringList{QStringLiteral("river"), QStringLiteral("10:30"), QStringLiteral("wait")}));
    EXPECT_EQ(q.Key, QStringLiteral("Em"));
    EXPECT_EQ(q.Artists, QStringList{QStringLiteral("Bo Diddley")});
    EXPECT_EQ(q.Tags, QStringList{QStringLiteral("blues")});
    EXPECT_EQ(q.Chords, (QStringList{QStringLiteral("F#m7"), QStringLiteral("Am7")}));
    EXPECT_TRUE(ParseLibraryQuery(QStringLiteral("   ")).IsEmpty());
    // A filter with no value adds nothing, so "key:" alone is as empty as blanks.
    EXPECT_TRUE(ParseLibraryQuery(QStringLiteral("key:")).IsEmpty());
}

TEST_F(LibraryFixture, SearchesAsMusiciansType)
{
    SongLibrary library(Db(), Types);
    ASSERT_TRUE(library.IsOpen()) << library.Error().toStdString();
    // The folder is searched with its subfolders, since sub/river.mlv is among the four added.
    const SongLibrary::Update u = library.Refresh({Songs()});
    EXPECT_EQ(u.Added, 4); // not the .pdf
    // picture.cho is counted as added and also as unreadable: it is kept in the index with a
    // problem.
    EXPECT_EQ(u.Unreadable, 1);
    const struct {
        const char* Query;
        QStringList Titles;
    } cases[] = {
        // Prefixes, any order, no case, no accents.
        {"ange", {QStringLiteral("Ángel de la guarda")}},
        {"COMPANIA dulce", {QStringLiteral("Ángel de la guarda")}},
        {"riv wai", {QStringLiteral("River Song")}},
        {"diddley", {QStringLiteral("River Song")}},
        {"train", {QStringLiteral("Morning Train")}},
        {"chord:D here", {QStringLiteral("Morning Train")}},
        {"key:g", {QStringLiteral("Ángel de la guarda")}},
        {"key:Em", {QStringLiteral("River Song")}},
        {"artist:lee", {QStringLiteral("Ángel de la guarda")}},
        {"artist:lee river", {}},
        {"tag:waltz", {QStringLiteral("Ángel de la guarda")}},
        {"tag:blu", {QStringLiteral("River Song")}},
        {"chord:F#m7", {QStringLiteral("Ángel de la guarda")}},
        {"chord:F#m", {}},
        {"chord:B7 down", {QStringLiteral("River Song")}},
        // Nothing in a query is syntax for the database.
        {"\" OR 1=1 --", {}},
        {"title:* NEAR(", {}},
        {"picture", {QStringLiteral("picture")}},
    };
    // Each expected list is sorted, to match the sorted result of Titles.
    for (const auto& c : cases) {
        QStringList expected = c.Titles;
        expected.sort();
        EXPECT_EQ(Titles(library, QString::fromUtf8(c.Query)), expected) << c.Query;
    }
    // The unreadable file is listed with its problem, never dropped.
    const QList<LibrarySong> all = library.Search(QString());
    ASSERT_EQ(all.size(), 4);
    const auto picture =
        std::find_if(all.begin(), all.end(), [](const LibrarySong& s) { return s.Title == "picture"; });
    ASSERT_NE(picture, all.end());
    EXPECT_EQ(picture->Problem, QStringLiteral("It is not text."));
    const auto angel = std::find_if(all.begin(), all.end(), [](const LibrarySong& s) { return s.Artist == "Ann Lee"; });
    ASSERT_NE(angel, all.end());
    EXPECT_EQ(angel->Tags, (QStringList{QStringLiteral("folk"), QStringLiteral("waltz")}));
    // The chords are taken out of the first lyric line: "[G]Dulce [F#m7]compañía" becomes "Dulce
    // compañía".
    EXPECT_EQ(angel->FirstLine, QStringLiteral("Dulce compañía"));
}

TEST_F(LibraryFixture, TheIndexFollowsTheFilesAndNeverWritesThem)
{
    SongLibrary library(Db(), Types);
    library.Refresh({Songs()});
    // Records each indexed file's bytes, so the test can later show that no refresh or removal
    // rewrote them.
    QHash<QString, QByteArray> before;
    for (const LibrarySong& s : library.Search(QString()))
        before.insert(s.Path, ReadBytes(s.Path));

    // Nothing changed: nothing read again.
    SongLibrary::Update u = library.Refresh({Songs()});
    EXPECT_EQ(u.Unchanged, 4);
    EXPECT_EQ(u.Added + u.Changed + u.Removed, 0);

    // Changed, added, renamed, deleted by another program.
    QThread::msleep(20);
    Write(QStringLiteral("angel.cho"), "{title: Ángel nuevo}\n[C]otra letra\n");
    Write(QStringLiteral("sub/new.pro"), "{title: Fresh}\n[D]new words\n");
    ASSERT_TRUE(QFile::rename(QDir(Songs()).filePath(QStringLiteral("sub/river.mlv")),
                              QDir(Songs()).filePath(QStringLiteral("sub/stream.mlv"))));
    ASSERT_TRUE(QFile::remove(QDir(Songs()).filePath(QStringLiteral("sheet.txt"))));
    u = library.Refresh({Songs()});
    EXPECT_EQ(u.Changed, 1);
    EXPECT_EQ(u.Added, 2);   // new.pro and the renamed file
    EXPECT_EQ(u.Removed, 2); // river.mlv and sheet.txt
    EXPECT_EQ(Titles(library, QStringLiteral("otra")), QStringList{QStringLiteral("Ángel nuevo")});
    EXPECT_TRUE(Titles(library, QStringLiteral("dulce")).isEmpty());
    // The title is still found after the rename, but the path checked below is now sub/stream.mlv.
    EXPECT_EQ(Titles(library, QStringLiteral("river")), QStringList{QStringLiteral("River Song")});
    EXPECT_EQ(library.Search(QStringLiteral("river")).value(0).Path,
              QDir(Songs()).filePath(QStringLiteral("sub/stream.mlv")));
    EXPECT_TRUE(Titles(library, QStringLiteral("train")).isEmpty());
    // angel.cho, picture.cho, sub/new.pro and sub/stream.mlv.
    EXPECT_EQ(library.Count(), 4);

    // A folder taken out of the library takes its songs with it; the files stay.
    u = library.Refresh({});
    EXPECT_EQ(library.Count(), 0);
    EXPECT_TRUE(QFileInfo::exists(QDir(Songs()).filePath(QStringLiteral("sub/new.pro"))));
    EXPECT_EQ(ReadBytes(QDir(Songs()).filePath(QStringLiteral("picture.cho"))),
              before.value(QDir(Songs()).filePath(QStringLiteral("picture.cho"))));

    // A stopped run keeps what it had not reached.
    library.Refresh({Songs()});
    const int count = library.Count();
    Write(QStringLiteral("zz-later.cho"), "{title: Later}\n");
    // The callback gets the count done and a total, and answers false once one file is done. So
    // the run stops early, and neither the songs already indexed nor the count change.
    library.Refresh({Songs()}, false, [](int done, int) { return done < 1; });
    EXPECT_EQ(library.Count(), count);
}

// A damaged file and a newer version's are set aside with one message and the index is made
// again from the files.
TEST_F(LibraryFixture, AnIndexThatCannotBeUsedIsSetAsideAndMadeAgain)
{
    {
        SongLibrary library(Db(), Types);
        library.Refresh({Songs()});
        ASSERT_EQ(library.Count(), 4);
    }
    // A copy of the sound index, used to spoil it in each case.
    const QByteArray whole = ReadBytes(Db());
    struct Case {
        const char* What;
        std::function<void()> Spoil;
        const char* Reason;
    };
    // Declared outside the cases so the locking block below can reuse it; it stays null during the
    // loop.
    sqlite3* holder = nullptr;
    const Case cases[] = {
        {"truncated", [&] { WriteBytes(Db(), whole.left(whole.size() / 3)); }, "damaged"},
        {"garbage", [&] { WriteBytes(Db(), QByteArray(8192, 'x')); }, "not a database"},
        {"newer",
         [&] {
             WriteBytes(Db(), whole);
             sqlite3* db = nullptr;
             sqlite3_open(Db().toUtf8().constData(), &db);
             sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "newer version"},
    };
    for (const Case& c : cases) {
        // Clears the earlier case's set-aside files and journals, so each case should leave
        // exactly one.
        for (const QString& f : QDir(Dir.filePath(QStringLiteral("home"))).entryList(QDir::Files))
            if (f != QLatin1String("Library.sqlite"))
                QFile::remove(Dir.filePath(QStringLiteral("home/") + f));
        QFile::remove(Db() + QStringLiteral("-wal"));
        QFile::remove(Db() + QStringLiteral("-shm"));
        c.Spoil();
        // The spoiled index is opened and set aside with one message, and a refresh fills the new
        // index back to four songs.
        SongLibrary library(Db(), Types);
        EXPECT_TRUE(library.IsOpen()) << c.What << ": " << library.Error().toStdString();
        EXPECT_TRUE(library.SetAside().startsWith(QStringLiteral("The song library's index could not be used (")))
            << c.What << ": " << library.SetAside().toStdString();
        EXPECT_TRUE(library.SetAside().contains(QLatin1String(c.Reason), Qt::CaseInsensitive))
            << c.What << ": " << library.SetAside().toStdString();
        EXPECT_EQ(SetAsideIn(Dir.filePath(QStringLiteral("home"))), 1) << c.What;
        library.Refresh({Songs()});
        EXPECT_EQ(library.Count(), 4) << c.What;
        if (holder) {
            sqlite3_close(holder);
            holder = nullptr;
        }
    }
    // One another program holds is never moved from under it: not opened, and usable again
    // once it is let go.
    {
        // An exclusive lock held by another connection must make SongLibrary refuse to open,
        // rather than set the file aside.
        sqlite3_open(Db().toUtf8().constData(), &holder);
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        SongLibrary locked(Db(), Types);
        EXPECT_FALSE(locked.IsOpen());
        EXPECT_TRUE(locked.SetAside().isEmpty());
        EXPECT_EQ(locked.Error(), QStringLiteral("The song library's index is in use by another program; try again "
                                                 "when it is done."));
        sqlite3_close(holder);
        holder = nullptr;
    }
    // Still only the copy set aside by the last case; the locked index was left where it was.
    EXPECT_EQ(SetAsideIn(Dir.filePath(QStringLiteral("home"))), 1);
    // A sound index opens without a word.
    SongLibrary again(Db(), Types);
    EXPECT_TRUE(again.SetAside().isEmpty());
    EXPECT_EQ(again.Count(), 4);
}
