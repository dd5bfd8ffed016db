#include "base/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Windows-1252 bytes 0x80..0x9F; the undefined ones map to the C1 control of that value.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const QByteArray kBom("\xEF\xBB\xBF", 3);

int Windows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

bool DecodeUtf8(const QByteArray& bytes, QString* text)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    *text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    // Only what comes back byte for byte counts as UTF-8.
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QByteArray again = encoder.encode(*text);
    return again == bytes;
}

} // namespace

DecodedText DecodeText(const QByteArray& bytes)
{
    DecodedText out;
    const bool bom = bytes.startsWith(kBom);
    const QByteArray body = bom ? bytes.mid(3) : bytes;
    if (DecodeUtf8(body, &out.Text)) {
        out.Encoding = bom ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
        return out;
    }
    out.Encoding = bom ? TextEncoding::Windows1252Bom : TextEncoding::Windows1252;
    out.Text.resize(body.size());
    QChar* dst = out.Text.data();
    for (qsizetype i = 0; i < body.size(); ++i) {
        const auto b = static_cast<unsigned char>(body[i]);
        dst[i] = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

bool FitsWindows1252(const QString& text)
{
    for (QChar c : text)
        if (Windows1252Byte(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray EncodeText(const QString& text, TextEncoding encoding)
{
    // A text that begins with U+FEFF would lose it to the reader, which takes it for a mark:
    // it gets a mark of its own before it.
    const bool bom =
        encoding == TextEncoding::Utf8Bom || encoding == TextEncoding::Windows1252Bom || text.startsWith(QChar(0xFEFF));
    if ((encoding == TextEncoding::Windows1252 || encoding == TextEncoding::Windows1252Bom) && FitsWindows1252(text)) {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            bytes[i] = char(Windows1252Byte(text[i].unicode()));
        if (bom)
            bytes.prepend(kBom);
        // Bytes that happen to be valid UTF-8 would read back as other text ("Ã©" as "é"):
        // such a text is written as UTF-8 instead.
        if (DecodeText(bytes).Text == text)
            return bytes;
    }
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QByteArray bytes = encoder.encode(text);
    if (bom)
        bytes.prepend(kBom);
    return bytes;
}
