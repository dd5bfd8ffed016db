#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <memory>

// "PATH is a folder, not a file." or "PATH is not a regular file." for a path that exists
// and is no regular file (a FIFO, a device); empty for a regular file or nothing at all.
QString NotRegularFileProblem(const QString& path);

// True when both paths name one existing file, through symbolic or hard links.
bool SameFile(const QString& a, const QString& b);

// "OUT is also an input; choose another output file." when the output is one of the inputs;
// empty otherwise. Writing there would replace what is still to be read.
QString OutputIsInputProblem(const QString& out, const QStringList& inputs);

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

// Like WriteFileBytes for a regular file, checked harder for a small file that must never be
// cut short: each write, the sync and the close are checked, the temporary file is read back
// and compared before it is renamed over the target. The folder is made when missing. Returns
// the system's reason it failed (errno in systemError), or an empty text.
QString ReplaceFileChecked(const QString& path, const QByteArray& bytes, int* systemError = nullptr);
