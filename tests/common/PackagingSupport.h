#pragma once

#include <QString>
#include <QStringList>

// Files of the source tree's packaging/ and data/ folders.
QString PackagingPath(const QString& name);
QString DataPath(const QString& name);
// The program on PATH, or empty when this machine does not have it.
QString ToolPath(const QString& name);

// A manual page of packaging/man, read by sections.
class ManPage {
public:
    explicit ManPage(const QString& name);
    // The source lines between ".SH title" and the next heading.
    QStringList Section(const QString& title) const;
    // A line as the reader sees it: font changes, quotes and escapes gone, the arguments of
    // .B, .I, .BR, .IR ... joined as they print.
    static QString Plain(const QString& line);

private:
    QStringList lines_;
};
