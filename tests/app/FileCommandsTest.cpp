// The window-free parts of opening songs: the song filter, the dialog's start folder, the
// places of cascaded windows.
#include "app/FileCommands.h"

#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The name patterns of the filter's first group, the one the open dialog starts with.
QStringList FirstGroupPatterns()
{
    // Takes the first group before ";;" and the text inside its first parentheses, split at spaces
    // into name patterns such as "*.mlv".
    const QString first = FileCommands::SongFilter().split(QStringLiteral(";;")).constFirst();
    const QRegularExpression inside(QStringLiteral("\\(([^)]*)\\)"));
    return inside.match(first).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool FirstGroupShows(const QString& fileName)
{
    for (const QString& pattern : FirstGroupPatterns()) {
        // The wildcard pattern becomes a regular expression matched against the whole name.
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
        if (re.match(fileName).hasMatch())
            return true;
    }
    return false;
}

} // namespace

TEST(FileCommands, TheSongFilterShowsEverySongFileOfTheCorpus)
{
    const QStringList groups = FileCommands::SongFilter().split(QStringLiteral(";;"));
    ASSERT_EQ(groups.size(), 4);
    EXPECT_TRUE(groups[0].startsWith(QStringLiteral("Melvano Files (*.mlv ")));
    EXPECT_TRUE(groups[0].endsWith(QStringLiteral(" *.melvo)")));
    EXPECT_EQ(groups[1], QStringLiteral("Crd Files (*.crd)"));
    EXPECT_EQ(groups[2], QStringLiteral("Tab Files (*.tab)"));
    EXPECT_EQ(groups[3], QStringLiteral("All Files (*)"));
    // Each song extension must be shown by the first group alone, while a PDF must not.
    for (const char* name : {"a.mlv", "a.cho", "a.chopro", "a.chordpro", "a.pro", "a.crd", "a.txt", "a.melvo"})
        EXPECT_TRUE(FirstGroupShows(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(FirstGroupShows(QStringLiteral("a.pdf")));
    // Every song and chord sheet of the corpus.
    for (const char* folder : {"cho", "sheets"}) {
        const QStringList songs = QDir(CorpusDir(QString::fromLatin1(folder))).entryList(QDir::Files);
        ASSERT_FALSE(songs.isEmpty()) << folder;
        for (const QString& song : songs)
            EXPECT_TRUE(FirstGroupShows(song)) << song.toStdString();
    }
}

TEST(FileCommands, TheOpenDialogStartsInTheFolderOfTheFirstFileThatHasOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("songs")));
    const QString songs = QDir(dir.path()).filePath(QStringLiteral("songs"));
    const QString gone = QDir(dir.path()).filePath(QStringLiteral("gone/x.cho"));
    const QString fallback = QStringLiteral("/fallback");
    struct Case {
        QStringList Files;
        QString Folder;
    } cases[] = {
        {{songs + QStringLiteral("/a.cho"), dir.path() + QStringLiteral("/b.cho")}, songs},
        {{QString(), dir.path() + QStringLiteral("/b.cho")}, dir.path()},
        {{gone, songs + QStringLiteral("/new.mlv")}, songs},
        {{gone}, fallback},
        {{}, fallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileCommands::StartFolder(c.Files, fallback), c.Folder)
            << c.Files.join(QLatin1Char(',')).toStdString();
}

TEST(FileCommands, CascadedWindowsKeepTheSizeOfANewWindow)
{
    struct Case {
        QSize Frame;
        int Count;
    } cases[] = {{{1000, 700}, 3}, {{1000, 700}, 12}, {{300, 200}, 2}, {{800, 400}, 1}};
    const int step = 24;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Frame.width() << "x" << c.Frame.height() << " " << c.Count);
        // NewWindowSize can be larger than the frame, as with 300 x 200 below, so the expected
        // size is cut to the frame.
        const QSize size = FileCommands::NewWindowSize(c.Frame).boundedTo(c.Frame);
        const QList<QRect> rects = FileCommands::CascadeRects(c.Frame, c.Count, step);
        ASSERT_EQ(rects.size(), c.Count);
        for (int i = 0; i < c.Count; ++i) {
            EXPECT_EQ(rects[i].size(), size) << i;
            EXPECT_TRUE(QRect(QPoint(0, 0), c.Frame).contains(rects[i])) << i;
            // Each one below and right of the one before, or back at the top left.
            if (i > 0 && rects[i].topLeft() != QPoint(0, 0)) {
                EXPECT_EQ(rects[i].topLeft(), rects[i - 1].topLeft() + QPoint(step, step)) << i;
            }
        }
        EXPECT_EQ(rects.constFirst().topLeft(), QPoint(0, 0));
    }
    // A frame of 1000 x 700 opens new windows at 750 x 525.
    EXPECT_EQ(FileCommands::NewWindowSize(QSize(1000, 700)), QSize(750, 525));
    // For this small frame the new window size is larger than the frame itself.
    EXPECT_EQ(FileCommands::NewWindowSize(QSize(300, 200)), QSize(400, 300));
    const QList<QRect> many = FileCommands::CascadeRects(QSize(1000, 700), 12, step);
    // With 750 x 525 windows in a 1000 x 700 frame, the eighth offset of 7 * 24 = 168 still fits
    // (525 + 168 = 693), but the next, 192, would reach 717 in height, so the ninth window goes
    // back to the top left.
    EXPECT_EQ(many[7].topLeft(), QPoint(7 * step, 7 * step));
    EXPECT_EQ(many[8].topLeft(), QPoint(0, 0));
}
