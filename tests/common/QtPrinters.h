/*
 * Gives gtest printers for Qt strings: a QString prints as quoted UTF-8 with each CR shown as \r
 * and each LF as \n plus a real line break, and a list prints its quoted items inside braces.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable Qt strings in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toUtf8().replace("\r", "\\r").replace("\n", "\\n\n").toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    // List items are printed as they are, with no escaping of line breaks.
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *os << '}';
}
