#include "base/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

QString NotRegularFileProblem(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a file.").arg(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a regular file.").arg(path);
    return QString();
}

class SafeFile::File : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    QString FirstError;

    void Remember(int systemError = 0)
    {
        if (!FirstError.isEmpty())
            return;
        FirstError = systemError ? QString::fromLocal8Bit(std::strerror(systemError)) : errorString();
    }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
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
    file.Device()->write(bytes);
    if (!file.Commit())
        return file.Error();
    return QString();
}
