// The settings file: a save that cannot reach it is reported, naming the file and why, the
// values hold for the run, and once the way is clear they are all written.
#include "TestSupport.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(SettingsStore, ASaveThatCannotBeWrittenIsReportedAndWrittenOnceItCan)
{
    struct Case {
        const char* Obstacle;
        const char* Reason; // %1 the test's folder
        bool Permissions;   // the superuser writes through these
        // Puts the obstacle in the way of the settings file and returns that file's path.
        std::function<QString(const QDir&)> Block;
        std::function<void(const QDir&)> Clear;
    };
    const Case cases[] = {
        {"a file where a folder should be", "%1/config is a file, not a folder", false,
         [](const QDir& d) {
             WriteBytes(d.filePath("config"), "not a folder");
             return d.filePath("config/MelvanoManager/MelvanoManager.ini");
         },
         [](const QDir& d) { QFile::remove(d.filePath("config")); }},
        {"a folder where the file should be", "it is a folder, not a file", false,
         [](const QDir& d) {
             d.mkpath("MelvanoManager.ini");
             return d.filePath("MelvanoManager.ini");
         },
         [](const QDir& d) { QDir(d.filePath("MelvanoManager.ini")).removeRecursively(); }},
        {"a read-only file", "the file is read-only", true,
         [](const QDir& d) {
             WriteBytes(d.filePath("MelvanoManager.ini"), "[Public]\nLyricsOnly=false\n");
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
             QFile::setPermissions(d.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
             return d.filePath("locked/MelvanoManager.ini");
         },
         [](const QDir& d) {
             QFile::setPermissions(d.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         }},
    };
    const bool superuser = geteuid() == 0;
    for (const Case& c : cases) {
        if (c.Permissions && superuser)
            continue; // permissions do not stop the superuser
        SCOPED_TRACE(c.Obstacle);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QString path = c.Block(folder);
        {
            IniSettingsStore s(path);
            s.Save("Public", "Modo Acordes", "Do");
            s.Save("Public", "Instrument", "Piano");
            const QString reason =
                QString::fromLatin1(c.Reason).replace(QStringLiteral("%1"), QDir::toNativeSeparators(dir.path()));
            EXPECT_EQ(s.TakeSaveProblem(), QStringLiteral("The settings could not be saved in the file \"%1\": %2. "
                                                          "The new settings apply until you close the program.")
                                               .arg(QDir::toNativeSeparators(path), reason));
            EXPECT_TRUE(s.TakeSaveProblem().isEmpty()) << "told once";
            EXPECT_EQ(s.Get("Public", "Modo Acordes", "C"), QStringLiteral("Do")) << "the value holds for the run";

            c.Clear(folder);
            s.Save("Midi", "GuitarPatch", "30");
            EXPECT_EQ(s.TakeSaveProblem(), QString());
        }
        // What could not be written before is written with the next save.
        const QByteArray written = ReadBytes(path);
        for (const char* line : {"Modo%20Acordes=Do", "Instrument=Piano", "GuitarPatch=30"})
            EXPECT_TRUE(written.contains(line)) << line << "\n" << written.toStdString();
    }
}

TEST(SettingsStore, SavesThatReachTheFileReportNothing)
{
    QTemporaryDir dir;
    IniSettingsStore s(dir.filePath("new/MelvanoManager.ini"));
    s.Save("Public", "ChorusLabelOnly", "true");
    EXPECT_EQ(s.TakeSaveProblem(), QString());
    EXPECT_TRUE(ReadBytes(dir.filePath("new/MelvanoManager.ini")).contains("ChorusLabelOnly=true"));
}
