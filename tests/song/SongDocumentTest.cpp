/*
 * Tests SongDocument, which keeps a song together with its file path, modified flag and encoding.
 * A new song has no file until SaveAs gives it one, after which Save writes there; a failed Save
 * or SaveAs leaves path and flag as they were and posts exactly one message; an unreadable path is
 * never taken as the document's file; and Save writes in the encoding the file was read in.
 */
#include "SongTestSupport.h"

#include "QtPrinters.h"
#include "song/SongDocument.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(SongDocument, ANewSongHasNoFileUntilSavedAs)
{
    SongTestIo t;
    SongDocument doc;
    ASSERT_TRUE(doc.Load(QString(), t.Io()));
    EXPECT_FALSE(doc.HasFile());
    // Without a file, Name gives "Untitled:" followed by the number passed in; once saved it gives
    // the path.
    EXPECT_EQ(doc.Name(3), "Untitled:3");
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.Model().SongTitle, "");

    doc.Model().SongTitle = "Mine";
    doc.SetModified(true);
    const QString path = t.Path("mine.mlv");
    ASSERT_TRUE(doc.SaveAs(path, t.Io()));
    EXPECT_TRUE(doc.HasFile());
    EXPECT_EQ(doc.Path(), path);
    EXPECT_EQ(doc.Name(3), path);
    EXPECT_FALSE(doc.Modified());
    // An .mlv is written in the program's form: title first, CR LF line ends.
    EXPECT_TRUE(ReadBytes(path).startsWith("{t:Mine}\r\n"));

    // Save goes to the file the document now has.
    doc.Model().SongTitle = "Again";
    doc.SetModified(true);
    ASSERT_TRUE(doc.Save(t.Io()));
    EXPECT_FALSE(doc.Modified());
    EXPECT_TRUE(ReadBytes(path).startsWith("{t:Again}\r\n"));
}

TEST(SongDocument, AFailedSaveLeavesPathAndFlagAsTheyWere)
{
    SongTestIo t;
    const QString existing = t.Path("kept.mlv");
    WriteBytes(existing, "{t:Kept}\r\n");
    // The folders on this path do not exist, so any write to it fails.
    const QString unwritable = t.Path("no/such/folder/x.mlv");
    const struct {
        const char* Name;
        QString Loaded;     // empty: a new song
        QString SaveAsPath; // empty: plain Save
        QString Message;
    } cases[] = {
        {"new song, Save", QString(), QString(), "File Name missing"},
        {"new song, Save As", QString(), unwritable, QString()},
        {"file, Save As", existing, unwritable, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        t.Msg.Clear();
        SongDocument doc;
        ASSERT_TRUE(doc.Load(c.Loaded, t.Io()));
        // Cleared again after Load: loading a new song can itself post a message (the default song
        // file being created), and only the save's message must be counted.
        t.Msg.Clear();
        doc.SetModified(true);
        const bool saved = c.SaveAsPath.isEmpty() ? doc.Save(t.Io()) : doc.SaveAs(c.SaveAsPath, t.Io());
        EXPECT_FALSE(saved);
        EXPECT_EQ(doc.Path(), c.Loaded);
        EXPECT_TRUE(doc.Modified());
        ASSERT_EQ(t.Msg.Texts().size(), 1);
        // For failed writes only the count of messages is checked; their wording is not fixed
        // here.
        if (!c.Message.isEmpty()) {
            EXPECT_EQ(t.Msg.Texts()[0], c.Message);
        }
    }
    EXPECT_EQ(ReadBytes(existing), "{t:Kept}\r\n");
}

TEST(SongDocument, AnUnreadableFileIsNotTakenAsTheDocumentsFile)
{
    SongTestIo t;
    const QString folder = t.Path("a-folder");
    QDir().mkpath(folder);
    SongDocument doc;
    // A folder cannot be read as a song, so Load fails and its path is not kept.
    EXPECT_FALSE(doc.Load(folder, t.Io()));
    EXPECT_FALSE(doc.HasFile());
    // A later Save cannot write the empty song over what stands there.
    t.Msg.Clear();
    EXPECT_FALSE(doc.Save(t.Io()));
    EXPECT_EQ(t.Msg.Texts(), QStringList{"File Name missing"});
    // The folder still stands: nothing was written in its place.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(SongDocument, KeepsTheEncodingItWasReadIn)
{
    SongTestIo t;
    const QString path = t.Path("latin.mlv");
    WriteBytes(path, "{t:Canci\xf3n}\r\n");
    SongDocument doc;
    ASSERT_TRUE(doc.Load(path, t.Io()));
    EXPECT_EQ(doc.Path(), path);
    // The file is taken as Windows-1252, and Save writes the same bytes back.
    EXPECT_EQ(doc.Encoding(), TextEncoding::Windows1252);
    ASSERT_TRUE(doc.Save(t.Io()));
    EXPECT_TRUE(ReadBytes(path).startsWith("{t:Canci\xf3n}\r\n"));
}
