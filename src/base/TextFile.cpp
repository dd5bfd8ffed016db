#include "base/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

TextFile Failed(TextFile::Failure why, const QString& error)
{
    TextFile result;
    result.Why = why;
    result.Error = error;
    return result;
}

} // namespace

TextFile ReadTextFile(const QString& path)
{
    TextFile result;
    const QFileInfo info(path);
    if (info.isDir())
        return Failed(TextFile::Failure::Folder, QStringLiteral("%1 is a folder, not a file.").arg(path));
    if (!info.exists()) {
        // A missing file reads as empty and is left behind, empty, for the next save.
        QFile created(path);
        if (created.open(QIODevice::WriteOnly))
            created.close();
        result.Ok = true;
        return result;
    }
    const QString tooLarge = QStringLiteral("The file is too large to open.");
    if (info.size() > kMaxTextFileBytes)
        return Failed(TextFile::Failure::TooLarge, tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failed(TextFile::Failure::Unreadable,
                      QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.read(kMaxTextFileBytes + 1);
    if (bytes.size() > kMaxTextFileBytes)
        return Failed(TextFile::Failure::TooLarge, tooLarge);
    DecodedText decoded = DecodeText(bytes);
    result.Ok = true;
    result.Text = std::move(decoded.Text);
    result.Encoding = decoded.Encoding;
    return result;
}

QByteArray TextFileBytes(const QString& text, TextEncoding encoding)
{
    if (text.endsWith(kCrLf))
        return EncodeText(text, encoding);
    return EncodeText(text + kCrLf, encoding);
}

QString WriteTextFile(const QString& path, const QString& text, TextEncoding encoding)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray bytes = TextFileBytes(text, encoding);
        ok = file.write(bytes) == bytes.size();
        ok = ok && file.commit();
    }
    if (ok)
        return QString();
    const QString error = QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString());
    file.cancelWriting();
    return error;
}
