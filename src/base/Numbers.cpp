/*
 * Reads the leading plain decimal of a text, with no exponent, and reports overflow as an
 * infinity. The rounding helpers clamp that infinity to the type's limit, so huge inputs end at
 * the edge of the range rather than wrapping.
 */
#include "base/Numbers.h"

#include <cmath>
#include <limits>

double ReadNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    // start keeps the sign: for "  -12.5abc" the scan stops at 'a' and "-12.5" converts to -12.5.
    // A lone "." or "-" has no digits and reads as 0.
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool digits = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    if (ok && std::isfinite(v))
        return v;
    // Too many digits for a double: a whole part that is not zero is far beyond every range
    // (so it clamps); otherwise the number is too small to count.
    qsizetype k = start;
    if (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-'))
        ++k;
    // When conversion fails, leading zeros are skipped: "000.000…01" reaches the point and gives
    // 0, while a 1 followed by 400 zeros gives +infinity.
    while (k < i && text[k] == QLatin1Char('0'))
        ++k;
    if (k == i || text[k] == QLatin1Char('.'))
        return 0.0;
    const double huge = std::numeric_limits<double>::infinity();
    return text[start] == QLatin1Char('-') ? -huge : huge;
}

namespace {
template <class T>
T RoundClamp(double value)
{
    if (std::isnan(value))
        return 0;
    // 2.5 gives 2 and 3.5 gives 4. For qint16, 40000.0 and +infinity both give 32767, and NaN
    // gives 0 before any comparison.
    const double r = std::nearbyint(value); // the default rounding mode rounds halves to even
    if (r <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (r >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(r);
}
} // namespace

qint16 RoundToInt16(double value)
{
    return RoundClamp<qint16>(value);
}

qint32 RoundToInt32(double value)
{
    return RoundClamp<qint32>(value);
}

qint16 ClampToInt16(qint64 value)
{
    if (value < -32768)
        return -32768;
    if (value > 32767)
        return 32767;
    return qint16(value);
}

QString StrNumber(qint64 value)
{
    // 5 becomes " 5" and -5 becomes "-5".
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}
