/*
 * Tests the notepad editing commands on a plain state made of text, a selection start and length,
 * and a one-level undo record. Each case builds a state, runs one command and checks the text, the
 * caret and that the text from before the command was kept for undo. Prompts and warnings go
 * through recorded messages, with scripted answers for the filter prompt.
 */
#include "SongTestSupport.h"

#include "convert/NotepadCommands.h"

#include <gtest/gtest.h>

using namespace NotepadCommands;

namespace {

// Start and length give the selection; a length of 0 is a bare caret.
NotepadState State(const QString& text, qsizetype start = 0, qsizetype length = 0)
{
    NotepadState s;
    s.Box = {text, start, length};
    return s;
}

} // namespace

TEST(NotepadCommands, DirectivesWrapOrReplaceTheSelection)
{
    struct Case {
        Directive kind;
        const char* text;
        qsizetype start, length;
        const char* result;
        // The expected SelStart after the command; the selection length is expected to be 0 in
        // every case.
        qsizetype caret;
    } cases[] = {
        {Directive::Title, "  My Song  \r\nx", 0, 11, "{t:My Song}\r\nx", 11},
        {Directive::SubTitle, "ab", 1, 1, "a{st:b}", 7},
        {Directive::Comment, "line", 2, 0, "li{c:}ne", 6}, // nothing selected: inserted at the caret
        {Directive::CommentItalic, "x", 0, 1, "{ci:x}", 6},
        // A whole line selected with its line break (a triple click) stays a line of its own.
        {Directive::Comment, "Chorus\r\nla la", 0, 8, "{c:Chorus}\r\nla la", 12},
        {Directive::Title, "top\r\n My Song \r\nnext", 3, 13, "top\r\n{t:My Song}\r\nnext", 18},
        {Directive::SubTitle, "a\nb\n\nc", 1, 4, "a\n{st:b}\n\nc", 10},
        {Directive::Comment, "a\r\n\r\nb", 3, 2, "a\r\n{c:}\r\nb", 9}, // an empty line
        {Directive::StartOfChorus, "old\r\nrest", 0, 3, "{soc}\r\n\r\nrest", 7},
        {Directive::EndOfChorus, "", 0, 0, "{eoc}\r\n", 7},
        {Directive::StartOfTab, "a", 1, 0, "a{sot}\r\n", 8},
        {Directive::EndOfTab, "a", 0, 0, "{eot}\r\na", 7},
        {Directive::StartOfBridge, "a", 0, 1, "{sob}\r\n", 7},
        {Directive::EndOfBridge, "a", 0, 1, "{eob}\r\n", 7},
    };
    // In "ab" with "b" selected, the result is "a{st:b}" and the caret sits after the inserted
    // text at 7. Inline directives trim the blanks of what they wrap, as "  My Song  " becomes
    // {t:My Song}, while block directives such as {soc} replace the selection and end with CR LF.
    for (const Case& c : cases) {
        NotepadState s = State(QString::fromLatin1(c.text), c.start, c.length);
        ApplyDirective(s, c.kind);
        EXPECT_EQ(s.Box.Text, QString::fromLatin1(c.result)) << c.text;
        EXPECT_EQ(s.Box.SelStart, c.caret) << c.text;
        EXPECT_EQ(s.Box.SelLength, 0);
        EXPECT_TRUE(s.NoteUndoAvailable);
        // Undo keeps the whole text from before the command, not just the part that changed.
        EXPECT_EQ(s.NoteUndoText, QString::fromLatin1(c.text));
    }
}

TEST(NotepadCommands, UndoIsOneLevelDeep)
{
    // The caret at the end of "one" makes both pastes append.
    NotepadState s = State(QStringLiteral("one"), 3);
    Undo(s); // nothing recorded yet
    EXPECT_EQ(s.Box.Text, QStringLiteral("one"));

    Paste(s, QStringLiteral(" two"));
    // The second paste overwrites the undo record, so undo goes back to "one two", not "one", with
    // the caret at 7, the end of that text.
    Paste(s, QStringLiteral(" three"));
    EXPECT_EQ(s.Box.Text, QStringLiteral("one two three"));
    Undo(s);
    EXPECT_EQ(s.Box.Text, QStringLiteral("one two"));
    EXPECT_EQ(s.Box.SelStart, 7);
    // An undo uses up the record.
    EXPECT_FALSE(s.NoteUndoAvailable);
    Undo(s); // a second undo does nothing
    EXPECT_EQ(s.Box.Text, QStringLiteral("one two"));
}

TEST(NotepadCommands, DeleteTakesACharacterALineBreakOrTheSelection)
{
    struct Case {
        const char* text;
        qsizetype start, length;
        const char* result;
        // False when the delete changed nothing, because a delete that does nothing must leave no
        // undo record.
        bool recorded;
    } cases[] = {
        {"abc", 3, 0, "abc", false},      // at the very end: nothing
        {"ab\r\ncd", 2, 0, "abcd", true}, // before a line break: the whole CR LF
        {"ab\rcd", 2, 0, "abcd", true},   // a lone CR is one character
        {"abc", 0, 0, "bc", true},        {"abcdef", 1, 3, "aef", true},
    };
    for (const Case& c : cases) {
        NotepadState s = State(QString::fromLatin1(c.text), c.start, c.length);
        Delete(s);
        EXPECT_EQ(s.Box.Text, QString::fromLatin1(c.result)) << c.text;
        EXPECT_EQ(s.NoteUndoAvailable, c.recorded) << c.text;
        if (c.recorded) {
            EXPECT_EQ(s.NoteUndoText, QString::fromLatin1(c.text));
        }
    }
}

TEST(NotepadCommands, ClipboardCommands)
{
    NotepadState s = State(QStringLiteral("Hello world"), 0, 5);
    // Copy returns the selection and leaves the text alone, yet this test expects it to set an
    // undo record too.
    EXPECT_EQ(Copy(s), QStringLiteral("Hello"));
    EXPECT_EQ(s.Box.Text, QStringLiteral("Hello world"));
    EXPECT_TRUE(s.NoteUndoAvailable);
    // Cut returns the same text and leaves the caret where the cut began.
    EXPECT_EQ(Cut(s), QStringLiteral("Hello"));
    EXPECT_EQ(s.Box.Text, QStringLiteral(" world"));
    EXPECT_EQ(s.Box.SelStart, 0);
    s.Box.SelStart = 6;
    // Paste puts the caret after what it inserted: 6 plus the 6 characters of "!\r\nBye" gives 12.
    Paste(s, QStringLiteral("!\r\nBye"));
    EXPECT_EQ(s.Box.Text, QStringLiteral(" world!\r\nBye"));
    EXPECT_EQ(s.Box.SelStart, 12);
    // A stale selection past the end never reads beyond the text.
    s.Box.SelStart = 500;
    s.Box.SelLength = 20;
    EXPECT_EQ(Cut(s), QString());
    EXPECT_EQ(s.Box.Text, QStringLiteral(" world!\r\nBye"));
}

TEST(NotepadCommands, WholeTextCommands)
{
    NotepadState s = State(QStringLiteral("a\nb\rc\r\nd"), 1);
    // Each lone LF and each lone CR becomes CR LF, while an existing CR LF stays a single break.
    LfToCrLf(s);
    EXPECT_EQ(s.Box.Text, QStringLiteral("a\r\nb\r\nc\r\nd"));
    EXPECT_EQ(s.NoteUndoText, QStringLiteral("a\nb\rc\r\nd"));

    RecordingMessages msg;
    // Solfège roots become letters only inside brackets: the title "Do Re Mi" stays as it is, and
    // the unknown chord Xyz is kept and reported.
    s = State(QStringLiteral("[Do]Noche de [Sol7/Si]paz\r\n{t:Do Re Mi}\r\n[Xyz]"));
    DoToC(s, msg);
    // The converted text ends with a CR LF that the input did not have.
    EXPECT_EQ(s.Box.Text, QStringLiteral("[C]Noche de [G7/B]paz\r\n{t:Do Re Mi}\r\n[Xyz]\r\n"));
    EXPECT_EQ(msg.Texts(), QStringList{QStringLiteral("Invalid Chord: Xyz")});
    Undo(s);
    EXPECT_EQ(s.Box.Text, QStringLiteral("[Do]Noche de [Sol7/Si]paz\r\n{t:Do Re Mi}\r\n[Xyz]"));
}

TEST(NotepadCommands, ToolsRecordUndoAndWorkOnTheSelection)
{
    const QString sheet = QStringLiteral("C      G\r\nHello there\r\nkeep");
    // The 23 characters cover the chord line and the lyric line with their breaks (8+2+11+2), so
    // "keep" lies outside the selection and must stay as it is.
    NotepadState s = State(sheet, 0, 23);
    ConvertChordLines(s);
    // G stood at column 7, so it lands after "Hello t", the first seven characters of the lyric.
    EXPECT_TRUE(s.Box.Text.startsWith(QStringLiteral("[C]Hello t[G]here\r\n")));
    EXPECT_TRUE(s.Box.Text.endsWith(QStringLiteral("keep")));
    Undo(s);
    EXPECT_EQ(s.Box.Text, sheet);

    s = State(QStringLiteral("  a\r\n  b\r\n"), 0, 10);
    // Indenting right adds five spaces to each selected line: "  a" becomes seven spaces and "a".
    IndentRight(s);
    EXPECT_EQ(s.Box.Text, QStringLiteral("       a\r\n       b\r\n"));
    s.Box.SelStart = 0;
    s.Box.SelLength = s.Box.Text.size();
    // Indenting left over the whole text takes the same five spaces away again.
    IndentLeft(s);
    EXPECT_EQ(s.Box.Text, QStringLiteral("  a\r\n  b\r\n"));

    RecordingMessages msg;
    // The scripted answer "-" is what the filter prompt will return.
    msg.ScriptInput(QStringLiteral("-"));
    s = State(QStringLiteral("a-b"), 0, 3);
    Filter(s, msg);
    // The '-' of "a-b" comes out as eight spaces, and the prompt was shown once with its title.
    EXPECT_EQ(s.Box.Text, QStringLiteral("a        b"));
    EXPECT_EQ(msg.Prompts(), QStringList{QStringLiteral("Input Chars to Filter")});
    EXPECT_EQ(s.NoteUndoText, QStringLiteral("a-b"));
}

TEST(NotepadCommands, ToolsOnEmptySelectionsAndHugeTexts)
{
    RecordingMessages msg;
    // No answer stands for a cancelled prompt, which must leave the text alone.
    msg.ScriptInput(std::nullopt);
    // With a bare caret and nothing selected, the selection-based tools change nothing.
    for (auto tool : {&ConvertChordLines, &IndentLeft, &IndentRight}) {
        NotepadState s = State(QStringLiteral("text"), 2, 0);
        tool(s);
        EXPECT_EQ(s.Box.Text, QStringLiteral("text"));
    }
    NotepadState f = State(QStringLiteral("text"), 2, 0);
    Filter(f, msg);
    EXPECT_EQ(f.Box.Text, QStringLiteral("text"));

    QString big;
    // The 20000 lines alternate a chord line with a lyric line, giving 10000 pairs. Converting
    // merges each pair into one line, so 10000 line breaks remain.
    for (int i = 0; i < 20000; ++i)
        big += (i % 2 ? QStringLiteral("Hello there world\r\n") : QStringLiteral("C\tG  Am\r\n"));
    NotepadState s = State(big, 0, big.size());
    ConvertChordLines(s);
    EXPECT_EQ(s.Box.Text.count(QStringLiteral("\r\n")), 10000);
    EXPECT_TRUE(s.Box.Text.startsWith(QStringLiteral("[C]Hello t")));
}

TEST(NotepadCommands, ConvertWholeSheetRecordsUndo)
{
    // This converts the whole text whatever is selected, writes CR LF breaks and puts the caret at
    // 0. In the result, D over column 6 lands before the third "la".
    const QString sheet = QStringLiteral("[Chorus]\nG     D\nla la la\n");
    NotepadState s = State(sheet, 3);
    ConvertWholeSheet(s);
    EXPECT_EQ(s.Box.Text, QStringLiteral("{soc}\r\n[G]la la [D]la\r\n{eoc}\r\n"));
    EXPECT_EQ(s.Box.SelStart, 0);
    Undo(s);
    EXPECT_EQ(s.Box.Text, sheet);
}
