#pragma once

#include <QString>
#include <QtGlobal>

// Numbers as the program reads them from text: the leading decimal number (optional blanks,
// sign, digits, a point and more digits); text without one reads as 0.
double ReadNumber(const QString& text);

// Rounds halves to even, then clamps to the 16-bit (or 32-bit) signed range rather than
// wrapping.
qint16 RoundToInt16(double value);
qint32 RoundToInt32(double value);
qint16 ClampToInt16(qint64 value);

// The leading number of the text, rounded and clamped: the "number" of settings and
// directives.
inline qint16 NumberToInt16(const QString& text)
{
    return RoundToInt16(ReadNumber(text));
}
inline qint32 NumberToInt32(const QString& text)
{
    return RoundToInt32(ReadNumber(text));
}

// Str(): one blank before a non-negative number, "-" before a negative one.
QString StrNumber(qint64 value);
