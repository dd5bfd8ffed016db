#pragma once

#include <QByteArray>
#include <QString>

// Text encodings a file can come in; it is written back in the same one.
enum class TextEncoding { Utf8, Utf8Bom, Windows1252, Windows1252Bom };

// File bytes to text and back. Valid UTF-8 is UTF-8; anything else is Windows-1252, its five
// undefined bytes kept as the control characters of the same value so that every byte
// survives a round trip. A leading byte-order mark is noted and left out of the text in
// either case: an editor that wrote it may still have saved a stray Windows-1252 byte.
struct DecodedText {
    QString Text;
    TextEncoding Encoding = TextEncoding::Utf8;
};

DecodedText DecodeText(const QByteArray& bytes);
// Text that Windows-1252 cannot hold is written as UTF-8 rather than lost.
QByteArray EncodeText(const QString& text, TextEncoding encoding);
bool FitsWindows1252(const QString& text);
