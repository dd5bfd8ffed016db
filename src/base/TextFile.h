#pragma once

#include "base/TextCodec.h"

#include <QByteArray>
#include <QString>

// Files larger than this are not read at all; no song comes near it.
constexpr qint64 kMaxTextFileBytes = 8 * 1024 * 1024;

// How a written text ends: with one CR LF added when it has none, or exactly as it stands.
enum class FinalLineEnd { CrLf, AsWritten };

struct TextFile {
    enum class Failure { None, Folder, NotRegular, TooLarge, Unreadable };
    bool Ok = false; // false: Error says why and Text is empty
    QString Text;
    TextEncoding Encoding = TextEncoding::Utf8;
    Failure Why = Failure::None;
    QString Error;
    // A NUL byte among the first 4096: an image or a program rather than text.
    bool LooksBinary = false;
};

// Reads a whole file. A file that does not exist is created empty. A folder, a FIFO or a
// device, a file that cannot be read or one larger than kMaxTextFileBytes reads as nothing, with the reason.
TextFile ReadTextFile(const QString& path);
// Writes text and one final CR LF (added only when the text does not end with one),
// atomically: a failed write leaves the old file whole. A target that is no regular file is
// refused, never replaced. Returns the reason it failed, or
// an empty text.
QString WriteTextFile(const QString& path, const QString& text, TextEncoding encoding,
                      FinalLineEnd ending = FinalLineEnd::CrLf);

// The bytes WriteTextFile writes for the text.
QByteArray TextFileBytes(const QString& text, TextEncoding encoding, FinalLineEnd ending = FinalLineEnd::CrLf);
