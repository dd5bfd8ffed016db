// The settings file: a save that cannot reach it is reported, naming the file and why, the
// values hold for the run, and once the way is clear they are all written.
#include "TestSupport.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <csignal>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

TEST(SettingsStore, ASaveThatCannotBeWrittenIsReportedAndWrittenOnceItCan)
{
    // Each case is one way to block the settings file. Reason is the text expected after the colon
    // in the reported problem. Block builds the obstacle in a fresh folder, and Clear takes it
    // away again.
    struct Case {
        const char* Obstacle;
        const char* Reason; // %1 the test's folder
        bool Permissions;   // the superuser writes through these
        // Puts the obstacle in the way of the settings file and returns that file's path.
        std::function<QString(const QDir&)> Block;
        // Clear must leave the path writable, because the save that follows must report nothing
        // and must write every value that was held back.
        std::function<void(const QDir&)> Clear;
    };
    const Case cases[] = {
        {"a file where a folder should be", "%1/config is a file, not a folder", false,
         [](const QDir& d) {
             // A plain file named config means the folder the settings file needs can never be
             // created.
             WriteBytes(d.filePath("config"), "not a folder");
             return d.filePath("config/MelvanoManager/MelvanoManager.ini");
         },
         [](const QDir& d) { QFile::remove(d.filePath("config")); }},
        {"a folder where the file should be", "it is a folder, not a file", false,
         [](const QDir& d) {
             // mkpath makes a folder under the file's own name, so the path cannot be opened as a
             // file.
             d.mkpath("MelvanoManager.ini");
             return d.filePath("MelvanoManager.ini");
         },
         [](const QDir& d) { QDir(d.filePath("MelvanoManager.ini")).removeRecursively(); }},
        {"a read-only file", "the file is read-only", true,
         [](const QDir& d) {
             WriteBytes(d.filePath("MelvanoManager.ini"), "[Public]\nLyricsOnly=false\n");
             // Only read bits are left on the file that already exists, so its owner can no longer
             // write it.
             QFile::setPermissions(d.filePath("MelvanoManager.ini"), QFile::ReadOwner | QFile::ReadUser);
             return d.filePath("MelvanoManager.ini");
         },
         [](const QDir& d) {
             QFile::setPermissions(d.filePath("MelvanoManager.ini"),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
         }},
        {"a read-only folder", "the folder %1/locked is read-only", true,
         [](const QDir& d) {
             d.mkpath("locked");
             // The folder can be read and entered but not written, so no file inside it can be
             // created or replaced.
             QFile::setPermissions(d.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
             return d.filePath("locked/MelvanoManager.ini");
         },
         [](const QDir& d) {
             QFile::setPermissions(d.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         }},
    };
    // Effective user id 0 means the superuser. Cases marked Permissions are skipped for it,
    // because their problem would never come.
    const bool superuser = geteuid() == 0;
    for (const Case& c : cases) {
        if (c.Permissions && superuser)
            continue; // permissions do not stop the superuser
        SCOPED_TRACE(c.Obstacle);
        // Each case gets a fresh temporary folder, so one obstacle never carries over into the
        // next case.
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QString path = c.Block(folder);
        {
            // The inner scope ends the store before the file is read at the bottom of the loop.
            IniSettingsStore s(path);
            // Both saves meet the obstacle, yet only one message is expected, and taking it a
            // second time gives an empty string.
            s.Save("Public", "Modo Acordes", "Do");
            s.Save("Public", "Instrument", "Piano");
            const QString reason =
                QString::fromLatin1(c.Reason).replace(QStringLiteral("%1"), QDir::toNativeSeparators(dir.path()));
            EXPECT_EQ(s.TakeSaveProblem(), QStringLiteral("The settings could not be saved in the file \"%1\": %2. "
                                                          "The new settings apply until you close the program.")
                                               .arg(QDir::toNativeSeparators(path), reason));
            EXPECT_TRUE(s.TakeSaveProblem().isEmpty()) << "told once";
            EXPECT_EQ(s.Get("Public", "Modo Acordes", "C"), QStringLiteral("Do")) << "the value holds for the run";

            // Once the obstacle is gone, a save in another section must write the whole file,
            // including the two values that failed earlier.
            c.Clear(folder);
            s.Save("Midi", "GuitarPatch", "30");
            EXPECT_EQ(s.TakeSaveProblem(), QString());
        }
        // What could not be written before is written with the next save.
        const QByteArray written = ReadBytes(path);
        // QSettings writes a space in a key as %20 in its ini format, so "Modo Acordes" appears as
        // "Modo%20Acordes".
        for (const char* line : {"Modo%20Acordes=Do", "Instrument=Piano", "GuitarPatch=30"})
            EXPECT_TRUE(written.contains(line)) << line << "\n" << written.toStdString();
    }
}

TEST(SettingsStore, SavesThatReachTheFileReportNothing)
{
    QTemporaryDir dir;
    // The folder "new" does not exist yet, so the save has to create it.
    IniSettingsStore s(dir.filePath("new/MelvanoManager.ini"));
    s.Save("Public", "ChorusLabelOnly", "true");
    EXPECT_EQ(s.TakeSaveProblem(), QString());
    EXPECT_TRUE(ReadBytes(dir.filePath("new/MelvanoManager.ini")).contains("ChorusLabelOnly=true"));
}

// Every value comes back as it was saved, also those QSettings must quote or escape, and the
// file stays one QSettings reads.
TEST(SettingsStore, ValuesAndKeysReadBackThroughQSettings)
{
    // The list has the empty string, padding spaces, line breaks, control characters, and text
    // that looks like an ini comment, a section or a variant. Each must come back unchanged.
    const QString values[] = {
        "",
        "plain",
        "/songs/a, b.mlv",
        "x=y; z",
        " leading and trailing ",
        "@at",
        "@@two",
        "@Variant(not one)",
        "say \"hi\"",
        "C:\\Songs\\a.mlv",
        "two\nlines\r\nand\ttab",
        QString(QChar(1)) + "a" + QChar(0x7f) + "f",
        "Ángel, ñ, 日本語, 🎸",
        "#not a comment",
        "[not a section]",
    };
    // The keys hold spaces, non-ASCII letters, a percent sign, the General section, a key with no
    // section, and punctuation. QSettings escapes all of these.
    const QStringList keys{"Public/Modo Acordes", "Public/Ünïcode key",       "Public/100%", "General/Key",
                           "Top level",           "Recent Files/RecentFile1", "a.b-c_d/x"};
    QTemporaryDir dir;
    const QString path = dir.filePath("MelvanoManager.ini");
    QMap<QString, QString> saved;
    // A running index on every key keeps all 7 × 15 = 105 entries distinct. For example, key 0
    // with value 2 becomes "Public/Modo Acordes2".
    int i = 0;
    for (const QString& key : keys)
        for (const QString& value : values)
            saved.insert(key + QString::number(i++), value);
    // The file is built from the map by IniFileText and then parsed by QSettings alone, not by the
    // store.
    WriteBytes(path, IniFileText(saved));
    const QSettings qt(path, QSettings::IniFormat);
    ASSERT_EQ(qt.status(), QSettings::NoError);
    const QStringList read = qt.allKeys();
    // Equal counts mean that no key was lost, split or merged while the file was parsed.
    EXPECT_EQ(read.size(), saved.size());
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        const QVariant v = qt.value(it.key());
        // A value that begins with @ must still read as a string and not as another type.
        EXPECT_EQ(v.typeId(), QMetaType::QString) << qPrintable(it.key());
        EXPECT_EQ(v.toString(), it.value()) << qPrintable(it.key());
    }
    // The store reads what it wrote.
    IniSettingsStore store(path);
    EXPECT_EQ(store.Get("Public", "Modo Acordes2", "x"), values[2]);
    // "General/Key" is the fourth key, index 3, so its value 10 carries the suffix 3 × 15 + 10 =
    // 55.
    EXPECT_EQ(store.Get("General", "Key" + QString::number(3 * std::size(values) + 10), "x"), values[10]);
}

// A file size limit makes writes fail half-way, as a full disk does.
TEST(SettingsStore, AWriteThatFailsHalfWayLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("MelvanoManager.ini");
    {
        IniSettingsStore s(path);
        // Fifty keys make a file of over 500 bytes, so a failed rewrite that cut the file short
        // would show.
        for (int k = 0; k < 50; ++k)
            s.Save("Public", "Key" + QString::number(k), "value " + QString::number(k));
        ASSERT_EQ(s.TakeSaveProblem(), QString());
    }
    const QByteArray old = ReadBytes(path);
    ASSERT_GT(old.size(), 500);

    // This second store opens the file the first one wrote and closed.
    IniSettingsStore s(path);
    const QString big(6000, QLatin1Char('x'));
    {
        // The old limit is kept so that it can be put back right after the save.
        struct rlimit was {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
        // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with "File too large" instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = was;
        // 4096 bytes is less than the 6000-character value alone, so the rewrite stops part of the
        // way through.
        limit.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        s.Save("Public", "Big", big);
        ::setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, oldHandler);
    }
    const QString problem = s.TakeSaveProblem();
    EXPECT_TRUE(problem.startsWith("The settings could not be saved in the file")) << qPrintable(problem);
    EXPECT_TRUE(problem.contains("File too large")) << qPrintable(problem);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"MelvanoManager.ini"}) << "no temporary file left";
    EXPECT_EQ(s.Get("Public", "Big", ""), big) << "the value holds for the run";

    // The next save that gets through writes the one that did not.
    s.Save("Public", "Key0", "again");
    EXPECT_EQ(s.TakeSaveProblem(), QString());
    // A new store reads only from the file, so it sees just what reached the disk.
    IniSettingsStore back(path);
    EXPECT_EQ(back.Get("Public", "Big", ""), big);
    EXPECT_EQ(back.Get("Public", "Key0", ""), "again");
    EXPECT_EQ(back.Get("Public", "Key49", ""), "value 49");
}

// Two runs of the program (the window and the command line) share the file.
TEST(SettingsStore, ASaveKeepsWhatAnotherRunSavedMeanwhile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("MelvanoManager.ini");
    // Both stores open before either one saves, so neither sees the other's value in memory.
    IniSettingsStore first(path), second(path);
    first.Save("Public", "Instrument", "Piano");
    // This save must merge with what is already on disk, not replace it with the second store's
    // values alone.
    second.Save("Midi", "GuitarPatch", "30");
    IniSettingsStore back(path);
    EXPECT_EQ(back.Get("Public", "Instrument", ""), "Piano");
    EXPECT_EQ(back.Get("Midi", "GuitarPatch", ""), "30");
}
