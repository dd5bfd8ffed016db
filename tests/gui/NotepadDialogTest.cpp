/*
 * Drives NotepadDialog through its construction, tool buttons, menu captions, keyboard and
 * clipboard editing, and its modal EditText call. The dialog hands back song text with CR LF line
 * ends while its QPlainTextEdit shows LF, so the tests check both Text() and the widget. Modal
 * runs are driven by a zero-delay timer queued before EditText, which then fires inside the
 * dialog's own event loop. The dialog's size is kept in the settings between openings.
 */
#include "MenuLetters.h"
#include "TestProgram.h"

#include "gui/notepad/NotepadDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Anchors at start and moves to end keeping the anchor. Positions are widget positions, where each
// line end counts as one character.
void Select(QPlainTextEdit* edit, int start, int end)
{
    QTextCursor c = edit->textCursor();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
}

// Finds a tool button by object name, or returns null when there is none.
QToolButton* Button(NotepadDialog& pad, const char* name)
{
    return pad.findChild<QToolButton*>(QString::fromLatin1(name));
}

} // namespace

TEST(NotepadDialog, ShowsTheTextInAFixedPitchFontWithTheButtonsAndMenus)
{
    TestProgram t;
    // The dialog is built on CR LF text. It shows "Untitled", its widget holds LF line ends, and
    // Text() gives back the CR LF form unchanged.
    NotepadDialog pad(*t.P, QStringLiteral("{t:Song}\r\nline two\r\n"));
    EXPECT_EQ(pad.windowTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(pad.TextBox()->toPlainText(), QStringLiteral("{t:Song}\nline two\n"));
    EXPECT_EQ(pad.Text(), QStringLiteral("{t:Song}\r\nline two\r\n"));
    EXPECT_TRUE(QFontInfo(pad.TextBox()->font()).fixedPitch());

    // Object names and the tooltips expected for them. An empty hint means the button has no
    // tooltip.
    const struct {
        const char* name;
        const char* hint;
    } buttons[] = {
        {"bCut", ""},
        {"bCopy", ""},
        {"bPaste", ""},
        {"bUndo", ""},
        {"bClose", ""},
        {"bCancel", ""},
        {"bTitle", "Apply Title Directive {title:text}"},
        {"bSubTitle", "Apply SubTitle Directive {subtitle:text}"},
        {"bComment", "Apply Comment Directive {comment:text}"},
        {"bsoc", "Apply Start of Chorus Directive {soc:text}"},
        {"beoc", "Apply End of Chorus Directive {eoc:text}"},
        {"bMix", "Convert two 'crd' lines into one 'melvo' lines"},
        {"bIndentL", "Tab the Block to the Left"},
        {"bIndentR", "Tab the Block to the Right"},
        {"bFilter", "Replace specific chars by spaces"},
    };
    for (const auto& b : buttons) {
        QToolButton* button = Button(pad, b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.hint)) << b.name;
    }
    for (const char* caption : {"&Undo",
                                "Cu&t",
                                "&Copy",
                                "&Paste",
                                "D&elete",
                                "&Filter",
                                "Indent &Right",
                                "I&ndent Left",
                                "&LF to CRLF",
                                "&Do to C",
                                "C&onvert 2 Crd Lines to 1 Melvo Line",
                                "Select &All",
                                "&Title Directive",
                                "&SubTitle Directive",
                                "&Comment Directive",
                                "Comment &Italic Directive",
                                "Start of Ta&blature Directive",
                                "En&d of Tablature Directive",
                                "St&art of Chorus Directive",
                                "&End of Chorus Directive",
                                "Start of B&ridge Directive",
                                "End of Brid&ge Directive",
                                "&New Page"}) {
        // Every action in the dialog is searched whatever menu holds it, so only the presence of
        // each caption is checked.
        bool found = false;
        for (QAction* a : pad.findChildren<QAction*>())
            found = found || a->text() == QString::fromLatin1(caption);
        EXPECT_TRUE(found) << caption;
    }
    // Undo starts disabled, before any edit.
    EXPECT_FALSE(pad.Action(QStringLiteral("mnuEUndo"))->isEnabled());
    const QMenuBar* bar = pad.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // The menu bar's actions are added to a temporary QMenu so their letters can be checked
    // together and in each menu.
    QMenu menus;
    for (QAction* menu : bar->actions())
        menus.addAction(menu);
    EXPECT_EQ(MenuLetterFaults(&menus, QStringLiteral("notepad")), QStringList());
}

TEST(NotepadDialog, ButtonsRunTheirCommandOnTheSelection)
{
    TestProgram t;
    NotepadDialog pad(*t.P, QStringLiteral("  My Song  \r\nC      G\r\nHello there\r\n"));
    pad.show();
    // 0 to 11 selects "  My Song  " with its spaces. bTitle trims them and writes {t:My Song}, and
    // the cursor ends at 11, just after the 11-character directive.
    Select(pad.TextBox(), 0, 11);
    QTest::mouseClick(Button(pad, "bTitle"), Qt::LeftButton);
    EXPECT_EQ(pad.Text(), QStringLiteral("{t:My Song}\r\nC      G\r\nHello there\r\n"));
    EXPECT_TRUE(pad.Action(QStringLiteral("mnuEUndo"))->isEnabled());
    EXPECT_EQ(pad.TextBox()->textCursor().position(), 11);

    // Positions count CR LF as two characters in the song text, one in the widget.
    Select(pad.TextBox(), 12, 12 + 9 + 12);
    // 12 is the start of the chord line, after the directive and its line end. 9 covers "C      G"
    // and its line end, 12 covers "Hello there" and its line end. The G at column 7 lands before
    // the h at index 7.
    QTest::mouseClick(Button(pad, "bMix"), Qt::LeftButton);
    EXPECT_EQ(pad.Text(), QStringLiteral("{t:My Song}\r\n[C]Hello t[G]here\r\n"));

    // One undo reverts only the Mix, keeps the title directive, and leaves undo disabled.
    QTest::mouseClick(Button(pad, "bUndo"), Qt::LeftButton);
    EXPECT_EQ(pad.Text(), QStringLiteral("{t:My Song}\r\nC      G\r\nHello there\r\n"));
    EXPECT_FALSE(pad.Action(QStringLiteral("mnuEUndo"))->isEnabled());
}

TEST(NotepadDialog, KeysAndClipboardGoThroughTheNotepadsUndo)
{
    TestProgram t;
    NotepadDialog pad(*t.P, QStringLiteral("alpha beta"));
    pad.show();
    // The dialog is made the active window so the key shortcuts reach it.
    QApplication::setActiveWindow(&pad);
    pad.TextBox()->setFocus();
    Select(pad.TextBox(), 0, 6);
    // Ctrl+X cuts "alpha " to the clipboard. End and Ctrl+V append it, and one Ctrl+Z removes only
    // the paste.
    QTest::keyClick(pad.TextBox(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(pad.Text(), QStringLiteral("beta"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha "));
    QTest::keyClick(pad.TextBox(), Qt::Key_End);
    QTest::keyClick(pad.TextBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pad.Text(), QStringLiteral("betaalpha "));
    QTest::keyClick(pad.TextBox(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pad.Text(), QStringLiteral("beta"));
}

TEST(NotepadDialog, CloseHandsBackTheTextCancelDropsItAndTheSizeIsKept)
{
    TestProgram t;
    // Queued before EditText, the timer fires inside the modal dialog's loop, where it resizes the
    // dialog, replaces the text and clicks Close.
    QTimer::singleShot(0, [] {
        auto* pad = qobject_cast<NotepadDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pad, nullptr);
        pad->resize(1000, 700);
        pad->TextBox()->setPlainText(QStringLiteral("edited\nline"));
        QTest::mouseClick(pad->findChild<QToolButton*>(QStringLiteral("bClose")), Qt::LeftButton);
    });
    const auto closed = NotepadDialog::EditText(*t.P, QStringLiteral("original"));
    ASSERT_TRUE(closed.has_value());
    // Close gives back the text with LF turned into CR LF. The size is stored as strings under
    // NotePad Width and Height.
    EXPECT_EQ(*closed, QStringLiteral("edited\r\nline"));
    EXPECT_EQ(t.Settings.Get("NotePad", "Width", ""), QStringLiteral("1000"));
    EXPECT_EQ(t.Settings.Get("NotePad", "Height", ""), QStringLiteral("700"));

    // The second run reopens at the stored size, then Cancel discards the edit and EditText
    // returns no value.
    QTimer::singleShot(0, [] {
        auto* pad = qobject_cast<NotepadDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->size(), QSize(1000, 700)); // remembered from the last opening
        pad->TextBox()->setPlainText(QStringLiteral("thrown away"));
        QTest::mouseClick(pad->findChild<QToolButton*>(QStringLiteral("bCancel")), Qt::LeftButton);
    });
    EXPECT_FALSE(NotepadDialog::EditText(*t.P, QStringLiteral("original")).has_value());
}

TEST(NotepadDialog, EscapeKeepsTheWindowAndItsEdits)
{
    TestProgram t;
    bool stillOpen = false;
    QTimer::singleShot(0, [&stillOpen] {
        auto* pad = qobject_cast<NotepadDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pad, nullptr);
        pad->TextBox()->setPlainText(QStringLiteral("typed for an hour"));
        // Escape is sent both to the text box and to the dialog. Visibility is recorded before
        // Close, which then returns the typed text.
        QTest::keyClick(pad->TextBox(), Qt::Key_Escape);
        QTest::keyClick(pad, Qt::Key_Escape);
        stillOpen = pad->isVisible();
        QTest::mouseClick(pad->findChild<QToolButton*>(QStringLiteral("bClose")), Qt::LeftButton);
    });
    const auto closed = NotepadDialog::EditText(*t.P, QStringLiteral("original"));
    EXPECT_TRUE(stillOpen);
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(*closed, QStringLiteral("typed for an hour"));
}

TEST(NotepadDialog, ATabIsEightCharactersWide)
{
    // Chord sheets align their columns with tab stops every eight characters, as the song
    // reader expands them.
    TestProgram t;
    // The widget holds "C\tG\n12345678G". Position 2 is before the first G, and 4 + 8 is before
    // the second, because the second line starts at 4. An 8-character tab puts both at column 8.
    NotepadDialog pad(*t.P, QStringLiteral("C\tG\r\n12345678G"));
    pad.show();
    QTextCursor afterTab(pad.TextBox()->document());
    afterTab.setPosition(2); // before the G of the first line
    QTextCursor afterEight(pad.TextBox()->document());
    afterEight.setPosition(4 + 8); // before the G of the second
    EXPECT_EQ(pad.TextBox()->cursorRect(afterTab).left(), pad.TextBox()->cursorRect(afterEight).left());
}
