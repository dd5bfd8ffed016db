/*
 * Checks the line and field helpers, each against a table of inputs. SplitLines takes CR, LF or
 * CRLF as line ends, and ExpandTabs sets tab stops every eight characters. FirstField and
 * RestField split at the first comma, LineEndsToCrLf turns lone line ends into CRLF, and
 * FolderExists tells a folder from a file. Each row is run in turn, and the failing input is
 * printed with the assertion.
 */
#include "TestSupport.h"

#include "base/TextLines.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(TextLines, SplitLinesFollowsTheLineEndRules)
{
    struct Case {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two line ends
        {"a\r\n\r\n", {"a", ""}},   // one empty line, no empty last line
        {"\r\n", {""}},
        {"a\n\n\nb", {"a", "", "", "b"}},
    };
    // Latin-1 decoding keeps each byte as one character, so every CR and LF reaches SplitLines
    // exactly as written in the table.
    for (const Case& c : cases)
        EXPECT_EQ(SplitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(TextLines, ExpandTabsStopsEveryEightColumns)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"\tx", "        x"},
        {"ab\tx", "ab      x"},
        {"abcdefg\tx", "abcdefg x"},
        {"abcdefgh\tx", "abcdefgh        x"},
        {"\t\t", "                "},
        {"no tabs", "no tabs"},
        {"\xC3\xA9\tx", "\xC3\xA9       x"},                 // a letter outside ASCII is one column
        {"\xF0\x9F\x8E\xB8\tx", "\xF0\x9F\x8E\xB8       x"}, // so is one beyond 16 bits
    };
    // Worked example: in "ab\tx" the tab starts at column 2 and is filled with 6 blanks to reach
    // column 8. A tab that starts exactly at column 8 jumps a full 8 to column 16.
    for (const Case& c : cases) {
        QString line = QString::fromUtf8(c.in);
        ExpandTabs(line);
        EXPECT_EQ(line, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(TextLines, CommaFields)
{
    struct Case {
        const char* text;
        const char* first;
        const char* rest;
    } cases[] = {
        {"Arial", "Arial", ""},
        {" Arial , 8", "Arial", "8"},
        {" untrimmed ", " untrimmed ", ""},
        {"a,b,c", "a", "b,c"},
        {",x", "", "x"},
        {"", "", ""},
        {"\v a\v , \xC2\xA0"
         "b\f",
         "\v a\v",
         "\xC2\xA0"
         "b\f"}, // blanks are spaces only
    };
    // Only the first comma splits, so "a,b,c" leaves "b,c" as the rest. Blanks around each part
    // are trimmed only when a comma is present, which is why " untrimmed " comes back unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(FirstField(QString::fromUtf8(c.text)), QString::fromUtf8(c.first)) << c.text;
        EXPECT_EQ(RestField(QString::fromUtf8(c.text)), QString::fromUtf8(c.rest)) << c.text;
    }
}

TEST(TextLines, LineEndsToCrLfTurnsLoneEndsOnly)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\n\rb", "a\n\rb"},
        {"\n\n", "\r\n\r\n"},
        {"a\r\n\nb", "a\r\n\r\nb"},
        {"", ""},
    };
    // Existing CRLF pairs and LF-CR pairs are left as they are. Every other lone CR or LF becomes
    // CRLF, as in "a\r\n\nb", where only the second LF changes.
    for (const Case& c : cases)
        EXPECT_EQ(LineEndsToCrLf(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(TextLines, FolderExistsNamesFoldersOnly)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Songs"));
    WriteBytes(dir.filePath(QStringLiteral("file.txt")), "x");
    // FolderExists returns the last path component of an existing folder. It returns an empty
    // string for a file, a missing path or an empty path.
    EXPECT_EQ(FolderExists(dir.filePath(QStringLiteral("Songs"))), QStringLiteral("Songs"));
    EXPECT_EQ(FolderExists(dir.filePath(QStringLiteral("file.txt"))), QString());
    EXPECT_EQ(FolderExists(dir.filePath(QStringLiteral("missing"))), QString());
    EXPECT_EQ(FolderExists(QString()), QString());
    // The root folder has no last name component, yet it still yields a non-empty result.
    EXPECT_FALSE(FolderExists(QStringLiteral("/")).isEmpty());
}
