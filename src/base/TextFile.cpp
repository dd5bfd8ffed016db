#include "base/TextFile.h"

#include "base/SafeFile.h"

#include <QFile>
#include <QFileInfo>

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
        return Failed(TextFile::Failure::Folder, NotRegularFileProblem(path));
    // A FIFO would block the reader, a device never ends.
    if (info.exists() && !info.isFile())
        return Failed(TextFile::Failure::NotRegular, NotRegularFileProblem(path));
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
    // Read into a buffer of the measured size, grown only if the file grew since: asking
    // QIODevice for a large piece allocates the whole piece for every small file.
    QByteArray bytes(qMin(info.size(), kMaxTextFileBytes) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > kMaxTextFileBytes)
                break;
            bytes.resize(qMin(used * 2, kMaxTextFileBytes + 1));
        }
        const qint64 n = file.read(bytes.data() + used, bytes.size() - used);
        if (n < 0)
            return Failed(TextFile::Failure::Unreadable,
                          QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()));
        if (n == 0)
            break;
        used += qsizetype(n);
    }
    bytes.truncate(used);
    if (bytes.size() > kMaxTextFileBytes)
        return Failed(TextFile::Failure::TooLarge, tooLarge);
    DecodedText decoded = DecodeText(bytes);
    result.Ok = true;
    result.LooksBinary = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 4096)).contains('\0');
    result.Text = std::move(decoded.Text);
    result.Encoding = decoded.Encoding;
    return result;
}

QByteArray TextFileBytes(const QString& text, TextEncoding encoding, FinalLineEnd ending)
{
    if (ending == FinalLineEnd::AsWritten || text.endsWith(kCrLf))
        return EncodeText(text, encoding);
    return EncodeText(text + kCrLf, encoding);
}

QString WriteTextFile(const QString& path, const QString& text, TextEncoding encoding, FinalLineEnd ending)
{
    // Renaming over a FIFO or a device would replace it with a plain file.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir())
        return QStringLiteral("%1 is not a regular file.").arg(path);
    SafeFile file(path);
    if (file.Open()) {
        file.Device()->write(TextFileBytes(text, encoding, ending));
        if (file.Commit())
            return QString();
    }
    return QStringLiteral("The file %1 cannot be written: %2").arg(path, file.Error());
}
