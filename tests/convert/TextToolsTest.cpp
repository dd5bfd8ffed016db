/*
 * Checks the text tools that rewrite the selected span of a TextBox. Chord-over-lyric line pairs
 * become inline bracketed chords, chosen characters and tabs become eight blanks, and lines shift
 * left or right. Each tool has a plain-text function and a TextBox form. The TextBox form clips a
 * selection that runs past the text and leaves an empty one alone. Results are written with CRLF
 * line breaks whatever breaks the input used.
 */
#include "convert/TextTools.h"

#include "platform/Messages.h"
#include "QtPrinters.h"
#include "base/TextLines.h"
#include "platform/TextFileReport.h"

#include <gtest/gtest.h>

using namespace TextTools;

namespace {

QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Selects the whole text, so the TextBox form acts like the plain-text function on it.
TextBox All(const QString& text)
{
    return TextBox{text, 0, text.size()};
}

} // namespace

TEST(ConvertChordLines, PairsOfLines)
{
    // Each chord goes before the lyric character in its column, so G in column 7 lands after
    // "Hello t". A line without a partner below, such as "Am lyric", is copied unchanged. A blank
    // line outside a pair comes out empty.
    struct Case {
        const char* Name;
        QString In;
        QString Out;
    } cases[] = {
        {"pair, blank line, lone last line", "C      G\r\nHello there\r\n\r\nAm lyric",
         "[C]Hello t[G]here\r\n\r\nAm lyric\r\n"},
        {"three lines", "G\r\nla la\r\nthird", "[G]la la\r\nthird\r\n"},
        {"final line break changes nothing", "G\r\nla la\r\nthird\r\n", "[G]la la\r\nthird\r\n"},
        {"LF only", "C      G\nHello there\n\nAm lyric\n", "[C]Hello t[G]here\r\n\r\nAm lyric\r\n"},
        {"CR only", "C      G\rHello there\r\rAm lyric\r", "[C]Hello t[G]here\r\n\r\nAm lyric\r\n"},
        {"blank lines before a pair", "   \r\n\r\nD\r\nyes", "\r\n\r\n[D]yes\r\n"},
        {"blank lyric line inside a pair", "Em\r\n\r\nnext", "[Em]\r\nnext\r\n"},
        {"a tab is eight blanks", "C\tG\r\nHello there world", "[C]Hello the[G]re world\r\n"},
        {"tab in the lyric line", "  A\r\n\tx", "  [A]" + Blanks(6) + "x\r\n"},
        {"only blank lines", "  \r\n  ", "\r\n  \r\n"},
        {"one line break", "\r\n", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ConvertChordLinesText(c.In), c.Out);
    }
}

TEST(ConvertChordLines, ReplacesOnlyTheSelection)
{
    const QString before = "{t:Song}\r\n";
    const QString after = "rest";
    // The selection starts after the 10 characters of "{t:Song}\r\n" and spans the 11 of
    // "Am\r\nhello\r\n".
    const TextBox box{before + "Am\r\nhello\r\n" + after, before.size(), 11};
    const TextBox out = ConvertChordLines(box);
    EXPECT_EQ(out.Text, before + "[Am]hello\r\n" + after);
    EXPECT_EQ(out.SelStart, before.size() + 11); // the caret after the result
    EXPECT_EQ(out.SelLength, 0);
}

TEST(FilterChars, CharactersAndTabsBecomeEightBlanks)
{
    // Listed characters and every tab become eight blanks. With an empty list only tabs change.
    EXPECT_EQ(FilterCharsText("a.b-c\td", ".-"), "a" + Blanks(8) + "b" + Blanks(8) + "c" + Blanks(8) + "d");
    EXPECT_EQ(FilterCharsText("a.b\tc", ""), "a.b" + Blanks(8) + "c");
    EXPECT_EQ(FilterCharsText("x\r\ny", "\r"), "x" + Blanks(8) + "\ny");

    // The selection "|a.b|" holds three filtered characters, so it grows to 2 + 3 × 8 = 26 and
    // stays selected from 4.
    const TextBox out = FilterChars(TextBox{"keep|a.b|keep", 4, 5}, ".|");
    EXPECT_EQ(out.Text, "keep" + Blanks(8) + "a" + Blanks(8) + "b" + Blanks(8) + "keep");
    EXPECT_EQ(out.SelStart, 4);
    EXPECT_EQ(out.SelLength, 26);
}

TEST(FilterChars, AsksForTheCharacters)
{
    // Each ScriptInput sets the answer for the next prompt; std::nullopt plays a cancelled input
    // box.
    RecordingMessages messages;
    messages.ScriptInput(QStringLiteral("."));
    EXPECT_EQ(FilterChars(All("a.b\tc"), messages).Text, "a" + Blanks(8) + "b" + Blanks(8) + "c");
    messages.ScriptInput(std::nullopt); // cancelled: only tabs
    EXPECT_EQ(FilterChars(All("a.b\tc"), messages).Text, "a.b" + Blanks(8) + "c");
    EXPECT_EQ(messages.Prompts(), QStringList({"Input Chars to Filter", "Input Chars to Filter"}));
}

TEST(Indent, LeftByTheCommonIndentRightByFive)
{
    // Left shifts by the common indent, five at most: 8 and 3 blanks lose 3, 8 and 7 lose 5, and a
    // line with no indent makes the shift one. Right adds five blanks to every line, empty ones
    // included.
    struct Case {
        const char* Name;
        QString In;
        QString Left;
        QString Right;
    } cases[] = {
        {"8 and 3 blanks", Blanks(8) + "a\r\n" + Blanks(3) + "b", Blanks(5) + "a\r\nb\r\n",
         Blanks(13) + "a\r\n" + Blanks(8) + "b\r\n"},
        {"8 and 7 blanks", Blanks(8) + "a\n" + Blanks(7) + "b\n", Blanks(3) + "a\r\n" + Blanks(2) + "b\r\n",
         Blanks(13) + "a\r\n" + Blanks(12) + "b\r\n"},
        {"an empty line moves the block by one", "  a\r\n\r\n   b", " a\r\n\r\n  b\r\n",
         "     "
         "  a\r\n" +
             Blanks(5) + "\r\n" + Blanks(8) + "b\r\n"},
        // A line without indent keeps its text; the others still move by one.
        {"one line not indented", "  a\rbc\r", " a\r\nbc\r\n", Blanks(7) + "a\r\n" + Blanks(5) + "bc\r\n"},
        {"a tab is eight blanks", "\tx", Blanks(3) + "x\r\n", Blanks(13) + "x\r\n"},
        {"blank-only line", "   \r\n     c", "\r\n  c\r\n", Blanks(8) + "\r\n" + Blanks(10) + "c\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IndentLeftText(c.In), c.Left);
        EXPECT_EQ(IndentRightText(c.In), c.Right);
    }
    EXPECT_EQ(IndentRightText(IndentRightText("x")), Blanks(10) + "x\r\n");

    // Lines outside the selection do not count toward the common indent, or "top" would make it 0.
    // The result stays selected.
    const TextBox left = IndentLeft(TextBox{"top\r\n  a\r\n  b\r\nend", 5, 10});
    EXPECT_EQ(left.Text, "top\r\na\r\nb\r\nend");
    EXPECT_EQ(left.SelStart, 5);
    EXPECT_EQ(left.SelLength, 6);
}

TEST(TextTools, EmptySelectionChangesNothing)
{
    const TextBox box{"C\r\nla\r\n", 3, 0};
    EXPECT_EQ(ConvertChordLines(box), box);
    EXPECT_EQ(IndentLeft(box), box);
    EXPECT_EQ(IndentRight(box), box);
    RecordingMessages messages;
    messages.ScriptInput(QStringLiteral("l"));
    EXPECT_EQ(FilterChars(box, messages), box);
    EXPECT_EQ(messages.Prompts().size(), 1); // the filter still asks
    EXPECT_EQ(ConvertChordLines(TextBox{}), TextBox{});
}

TEST(TextTools, SelectionBeyondTheTextIsCut)
{
    const TextBox out = IndentRight(TextBox{"ab", 1, 50});
    EXPECT_EQ(out.Text, "a" + Blanks(5) + "b\r\n");
    EXPECT_EQ(IndentLeft(TextBox{"ab", 9, 3}).Text, "ab");
    // A negative start becomes 0 while the length stays 1, so only "a" is converted.
    EXPECT_EQ(ConvertChordLines(TextBox{"ab", -4, 1}).Text, "a\r\nb");
}

TEST(TextTools, TwentyThousandLineSelection)
{
    QString text;
    for (int i = 0; i < 10000; ++i)
        text += QStringLiteral("  G\tD\r\n  line %1 of the song\r\n").arg(i);
    const TextBox converted = ConvertChordLines(All(text));
    const QStringList lines = SplitLines(converted.Text);
    ASSERT_EQ(lines.size(), 10000);
    EXPECT_EQ(lines.first(), "  [G]line 0 of[D] the song");
    EXPECT_EQ(lines.last(), "  [G]line 9999[D] of the song");
    EXPECT_EQ(converted.SelStart, converted.Text.size());

    const TextBox right = IndentRight(All(text));
    const TextBox back = IndentLeft(right);
    EXPECT_EQ(back.Text, IndentLeftText(IndentRightText(text)));
    // Right then left restores each line with tabs as eight blanks. SplitLines keeps the final
    // line break out of the comparison.
    EXPECT_EQ(SplitLines(back.Text), SplitLines(QString(text).replace('\t', Blanks(8))));
    EXPECT_EQ(back.SelLength, back.Text.size());

    const TextBox filtered = FilterChars(All(text), QStringLiteral("G"));
    EXPECT_FALSE(filtered.Text.contains('G'));
    EXPECT_FALSE(filtered.Text.contains('\t'));
    EXPECT_EQ(filtered.Text.count('\n'), 20000);
}
