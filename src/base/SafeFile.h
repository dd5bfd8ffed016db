#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <memory>

// "PATH is a folder, not a file." or "PATH is not a regular file." for a path that exists
// and is no regular file (a FIFO, a device); empty for a regular file or nothing at all.
QString NotRegularFileProblem(const QString& path);

// A file that replaces its target only when every byte reached the disk: written to a
// temporary file beside the target and renamed over it on Commit. Until then, and after
// any failure, the old target stays whole. Error() keeps the system's first reason, which
// QSaveFile itself forgets when it closes.
class SafeFile {
public:
    explicit SafeFile(const QString& path);
    ~SafeFile();

    bool Open();
    QIODevice* Device();
    // Flushes, syncs and renames; false with Error() set, the target untouched.
    bool Commit();
    void Cancel();
    QString Error() const;

private:
    class File;
    std::unique_ptr<File> file_;
};

// The bytes written whole to a regular file (atomically, see SafeFile), or, to a target that
// exists and is no regular file (a FIFO, /dev/stdout, a device), opened and written in place,
// never renamed over. Returns the system's reason it failed, or an empty text.
QString WriteFileBytes(const QString& path, const QByteArray& bytes);
