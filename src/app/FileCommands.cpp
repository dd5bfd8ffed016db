/*
 * Covers the file and window logic that needs no window: dialog filters and start folders, a
 * recent-file list of up to four entries kept in the settings store, album opening with grouped
 * error reports, and the check made before a song file is opened. It also covers the size and
 * cascade geometry of new windows. WindowSlots keeps one flag per window number, so a number
 * released by FreeSlot is handed out again before a new one is created.
 */
#include "app/FileCommands.h"

#include "album/AlbumFile.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"
#include "base/SafeFile.h"
#include "base/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace FileCommands {

namespace {
const QString kSection = QStringLiteral("Recent Files");

QString RecentKey(int k)
{
    return QStringLiteral("RecentFile%1").arg(k);
}
} // namespace

QString SongFilter()
{
    // Extension-less files have no dot, so "All Files" matches every name.
    // The first group, the one the dialog starts with, shows every kind of song file,
    // also the ".txt" a song saved without an extension gets.
    return QStringLiteral("Melvano Files (*.mlv *.cho *.chopro *.chordpro *.pro *.crd *.txt *.melvo);;"
                          "Crd Files (*.crd);;Tab Files (*.tab);;All Files (*)");
}

QString StartFolder(const QStringList& files, const QString& fallback)
{
    for (const QString& file : files) {
        // Empty names are passed over, so an entry without a file does not decide the folder.
        if (file.isEmpty())
            continue;
        const QFileInfo info(file);
        // Only the folder has to exist, not the file itself.
        if (info.absoluteDir().exists())
            return info.absolutePath();
    }
    return fallback;
}

bool OpenAlbumFile(Album& album, const QString& path, Messages& msg, const QString& title)
{
    const AlbumReadResult read = ReadAlbumFile(path, album);
    if (!read.Ok) {
        msg.Show(read.Error, Messages::Buttons::OK, Messages::Icon::Exclamation, title);
        // ReadAlbumFile leaves the album unchanged when it fails; clearing it here is what makes
        // the album start anew.
        album.Clear();
        return false;
    }
    if (!read.Problems.isEmpty()) {
        // One box for them all: an album on an unplugged drive may miss hundreds.
        constexpr int kShown = 15;
        // For example, 40 problems show the first 15, then "... and 25 more".
        QStringList lines = read.Problems.mid(0, kShown);
        if (read.Problems.size() > kShown)
            lines << QStringLiteral("... and %1 more").arg(read.Problems.size() - kShown);
        lines << QString() << QStringLiteral("These songs stay in the album, marked, and are not printed.");
        msg.Show(lines.join(QLatin1Char('\n')), Messages::Buttons::OK, Messages::Icon::Exclamation, title);
    }
    return true;
}

bool IsRecentFile(const QStringList& captions, const QString& path)
{
    return captions.contains(path);
}

void AddRecentFile(SettingsStore& settings, const QString& path)
{
    // The loop counts down so that each value is copied before its own key is overwritten: 3 moves
    // to 4, then 2 to 3, then 1 to 2. An empty key is not copied.
    for (int k = 3; k >= 1; --k) {
        const QString value = settings.Get(kSection, RecentKey(k), QString());
        if (!value.isEmpty())
            settings.Save(kSection, RecentKey(k + 1), value);
    }
    settings.Save(kSection, RecentKey(1), path);
}

QStringList RecentFiles(SettingsStore& settings)
{
    QStringList files;
    if (!settings.Has(kSection, RecentKey(1)))
        return files;
    // The first four values are taken in the order Section returns them, whatever their keys are.
    for (const auto& pair : settings.Section(kSection)) {
        if (files.size() == 4)
            break;
        files << pair.second;
    }
    return files;
}

QString CannotOpenReason(const QString& path)
{
    // A pipe or a device would never end, or block the program on opening.
    if (const QString problem = NotRegularFileProblem(path); !problem.isEmpty())
        return problem;
    const QFileInfo info(path);
    // A path that does not exist passes both checks here.
    if (info.exists() && info.size() > kMaxTextFileBytes)
        return QStringLiteral("The file is too large to open.");
    if (info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
    }
    return QString();
}

QSize NewWindowSize(const QSize& frame)
{
    // For example, a 1600 x 1000 frame gives 1200 x 750, and an 800 x 300 frame gives 600 x 300,
    // because 225 is raised to 300.
    return QSize(std::max(400, frame.width() * 3 / 4), std::max(300, frame.height() * 3 / 4));
}

QList<QRect> CascadeRects(const QSize& frame, int count, int step)
{
    const QSize size = NewWindowSize(frame).boundedTo(frame.expandedTo(QSize(1, 1)));
    QList<QRect> rects;
    int k = 0;
    for (int i = 0; i < count; ++i, ++k) {
        QPoint at(k * step, k * step);
        // The first window always sits at the origin; a later one crossing the right or bottom
        // edge restarts at 0,0. With a 1000 x 800 frame, a 750 x 600 size and step 30, k = 6 ends
        // at 780 high, while k = 7 would end at 810, so the cascade restarts.
        if (k > 0 && (at.x() + size.width() > frame.width() || at.y() + size.height() > frame.height())) {
            k = 0;
            at = QPoint(0, 0);
        }
        rects << QRect(at, size);
    }
    return rects;
}

int WindowSlots::FindFreeWindowSlot()
{
    for (int k = 0; k < windowSlotFree_.size(); ++k) {
        if (windowSlotFree_[k]) {
            windowSlotFree_[k] = false;
            // Numbers are 1-based: entry k holds number k + 1.
            return k + 1;
        }
    }
    // When no entry is free, a taken entry is appended, and its number is the new list size.
    windowSlotFree_.append(false);
    return int(windowSlotFree_.size());
}

void WindowSlots::FreeSlot(int number)
{
    if (number >= 1 && number <= windowSlotFree_.size())
        windowSlotFree_[number - 1] = true;
}

bool WindowSlots::AnySongWindowOpen() const
{
    return windowSlotFree_.contains(false);
}

bool WindowSlots::IsTaken(int number) const
{
    return number >= 1 && number <= windowSlotFree_.size() && !windowSlotFree_[number - 1];
}

} // namespace FileCommands
