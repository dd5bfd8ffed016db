/*
 * Writes files so that a failure leaves the old content in place. SafeFile wraps a QSaveFile
 * subclass that records the first system error as it happens; calls go Open, writes through
 * Device, then Commit or Cancel, and a file still open at destruction is cancelled. WriteFileBytes
 * writes FIFOs and devices in place and regular files through SafeFile. ReplaceFileChecked does
 * the replacement with POSIX calls, adding a read-back and a folder sync.
 */
#include "base/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString NotRegularFileProblem(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a file.").arg(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a regular file.").arg(path);
    return QString();
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat sa {
    }, sb{};
    // stat follows symbolic links, so a link and its target compare equal. A path that does not
    // exist, such as a new output, makes the answer false.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString OutputIsInputProblem(const QString& out, const QStringList& inputs)
{
    for (const QString& in : inputs)
        if (!in.isEmpty() && SameFile(out, in))
            return QStringLiteral("%1 is also an input; choose another output file.")
                .arg(QDir::toNativeSeparators(out));
    return QString();
}

class SafeFile::File : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    QString FirstError;

    // Only the first reason is kept, so a later failure cannot hide the cause. A nonzero errno
    // gives its system text; otherwise Qt's error text is used.
    void Remember(int systemError = 0)
    {
        if (!FirstError.isEmpty())
            return;
        FirstError = systemError ? QString::fromLocal8Bit(std::strerror(systemError)) : errorString();
    }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        // errno is cleared first, so a value found after the call belongs to this write. A short
        // write or an error flag is recorded.
        errno = 0;
        const qint64 written = QSaveFile::writeData(data, length);
        const int systemError = errno;
        if (written != length || error() != QFileDevice::NoError)
            Remember(systemError);
        return written;
    }
};

SafeFile::SafeFile(const QString& path) : file_(std::make_unique<File>(path))
{
}

SafeFile::~SafeFile()
{
    if (file_->isOpen())
        file_->cancelWriting();
}

bool SafeFile::Open()
{
    file_->FirstError.clear();
    // Unbuffered, a failed write fails at once, while errno still says why.
    if (file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    file_->Remember();
    return false;
}

QIODevice* SafeFile::Device()
{
    return file_.get();
}

bool SafeFile::Commit()
{
    if (!file_->isOpen())
        return false;
    if (!file_->flush() || file_->error() != QFileDevice::NoError)
        file_->Remember();
    // Any failure remembered during writing blocks the rename, even when later writes worked.
    if (!file_->FirstError.isEmpty()) {
        file_->cancelWriting();
        file_->commit(); // removes the temporary file
        return false;
    }
    if (file_->commit())
        return true;
    file_->Remember();
    if (file_->FirstError.isEmpty() || file_->error() == QFileDevice::NoError)
        file_->FirstError = QStringLiteral("The data could not be saved to the disk.");
    return false;
}

// Closing through commit after cancelWriting discards the temporary file and leaves the target as
// it was. A file that is not open is left alone.
void SafeFile::Cancel()
{
    if (!file_->isOpen())
        return;
    file_->cancelWriting();
    file_->commit();
}

QString SafeFile::Error() const
{
    return file_->FirstError;
}

QString WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    // Renaming over a FIFO or device would replace the node itself, so such a target is written
    // directly. A folder is not caught here and goes through SafeFile.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile special(path);
        if (!special.open(QIODevice::WriteOnly))
            return special.errorString();
        if (special.write(bytes) != bytes.size() || !special.flush())
            return special.errorString();
        special.close();
        return QString();
    }
    SafeFile file(path);
    if (!file.Open())
        return file.Error();
    // The write's count is not checked here: File::writeData records any failure, and it surfaces
    // when Commit returns false.
    file.Device()->write(bytes);
    if (!file.Commit())
        return file.Error();
    return QString();
}

namespace {

QString SystemReason(int error, int* systemError)
{
    if (systemError)
        *systemError = error;
    return QString::fromLocal8Bit(std::strerror(error));
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qint64 done = 0;
    // write may take fewer bytes than asked, so the loop resumes from done. EINTR retries, and a
    // zero-byte write becomes EIO so errno still names a reason.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

bool ReadsBackAs(int fd, const QByteArray& bytes)
{
    // One byte more than expected is read, which catches a longer file: expecting 10 bytes, a file
    // of 11 or more fills all 11 and fails the size check.
    QByteArray back(bytes.size() + 1, '\0');
    qint64 done = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, back.data() + done, size_t(back.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0 || done + n == back.size()) {
            done += n;
            break;
        }
        done += n;
    }
    if (done != bytes.size() || std::memcmp(back.constData(), bytes.constData(), size_t(bytes.size())) != 0) {
        errno = EIO;
        return false;
    }
    return true;
}

} // namespace

QString ReplaceFileChecked(const QString& path, const QByteArray& bytes, int* systemError)
{
    if (systemError)
        *systemError = 0;
    const QFileInfo target(path);
    if (target.isDir())
        return SystemReason(EISDIR, systemError);
    if (!QDir().mkpath(target.absolutePath())) {
        const QFileInfo folder(target.absolutePath());
        return SystemReason(folder.exists() && !folder.isDir() ? ENOTDIR : EACCES, systemError);
    }
    // The temporary file sits beside the target, so the rename stays within one folder.
    // QTemporaryFile replaces the X's with a unique suffix.
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return SystemReason(errno ? errno : EACCES, systemError);
    const int fd = int(temp.handle());
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0)
        (void)::fchmod(fd, old.st_mode & 07777); // keep who may read it
    errno = 0;
    // The sync and the read-back both come before the rename, so the target is replaced only by
    // synced data that compared equal.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0 || !ReadsBackAs(fd, bytes))
        return SystemReason(errno ? errno : EIO, systemError);
    temp.close();
    if (::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return SystemReason(errno, systemError);
    temp.setAutoRemove(false);
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    return QString();
}
