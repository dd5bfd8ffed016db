#pragma once

#include <QString>
#include <ostream>

// Readable failure output for QString comparisons.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toUtf8().replace("\r", "\\r").replace("\n", "\\n\n").toStdString() << '"';
}
