/*
 * Helpers for tests of the packaging files: paths under the source tree's packaging and data
 * folders, a lookup of installed tools, and a man-page reader. ManPage reads a page from
 * packaging/man and keeps it as lines. Section collects the raw lines under the .SH heading whose
 * plain text matches. Plain turns one roff line into its text, giving an empty string for macros
 * it does not handle.
 */
#include "PackagingSupport.h"

#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

QString PackagingPath(const QString& name)
{
    return QDir(QStringLiteral(MELVANO_SOURCE_DIR "/packaging")).filePath(name);
}

QString DataPath(const QString& name)
{
    return QDir(QStringLiteral(MELVANO_SOURCE_DIR "/data")).filePath(name);
}

QString ToolPath(const QString& name)
{
    // Searches PATH and gives an empty string when the tool is not found.
    return QStandardPaths::findExecutable(name);
}

ManPage::ManPage(const QString& name)
    : lines_(QString::fromUtf8(ReadBytes(PackagingPath(QStringLiteral("man/") + name))).split(QLatin1Char('\n')))
{
}

QStringList ManPage::Section(const QString& title) const
{
    QStringList section;
    bool inside = false;
    for (const QString& line : lines_) {
        if (line.startsWith(QLatin1String(".SH "))) {
            // Each .SH line ends the section before it and is itself left out. The heading is
            // compared after Plain, so .SH "SEE ALSO" matches SEE ALSO.
            inside = Plain(line.mid(4)) == title;
            continue;
        }
        if (inside)
            section << line;
    }
    return section;
}

namespace {

// The arguments of a macro line, double quotes grouping.
QStringList MacroArguments(const QString& text)
{
    QStringList args;
    QString current;
    // The any flag lets "" count as an empty argument, while runs of spaces give none; a "b c" ""
    // gives a, "b c" and an empty string.
    bool quoted = false, any = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (any)
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args << current;
    return args;
}

} // namespace

QString ManPage::Plain(const QString& line)
{
    QString text = line;
    if (text.startsWith(QLatin1Char('.'))) {
        const QString macro = text.section(QLatin1Char(' '), 0, 0).mid(1);
        const QStringList args = MacroArguments(text.section(QLatin1Char(' '), 1));
        if (macro == QLatin1String("B") || macro == QLatin1String("I"))
            text = args.join(QLatin1Char(' '));
        else if (QStringList{"BR", "RB", "IR", "RI", "BI", "IB"}.contains(macro))
            text = args.join(QString());
        else if (macro == QLatin1String("SH") || macro == QLatin1String("SS"))
            text = args.join(QLatin1Char(' '));
        else
            return QString();
    }
    static const QRegularExpression font(QStringLiteral("\\\\f[BIRP]"));
    text.remove(font);
    text.replace(QLatin1String("\\-"), QLatin1String("-"));
    text.replace(QLatin1String("\\ "), QLatin1String(" "));
    text.remove(QLatin1String("\\&"));
    // \e is replaced last; done earlier, \e- would become \- and then a plain hyphen.
    text.replace(QLatin1String("\\e"), QLatin1String("\\"));
    return text.trimmed();
}
