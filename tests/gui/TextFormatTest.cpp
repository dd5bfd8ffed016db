/*
 * Drives the notepad that opens over a song window, either on its own for a file that is not a
 * song or through the mnuVTextFormat action. The notepad is modal, so each test arms
 * WhenNotePadOpens before the step that opens it, and that step returns only after the scripted
 * steps have closed the notepad. Scripted answers in T.Msg stand in for the user's reply to the
 * question about converting a chord sheet. After the notepad closes, the tests read the song's
 * model and the chord labels it puts on the page.
 */
#include "WindowFixture.h"

#include "gui/notepad/NotepadDialog.h"
#include "song/SongFile.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// Runs the steps on the notepad as soon as it is the modal window; fails the test when it
// never appears.
void WhenNotePadOpens(std::function<void(NotepadDialog*)> steps, bool* ran)
{
    // The poll is held in a shared_ptr so that the lambda can reschedule itself. Each timer keeps
    // it alive until the last retry.
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [steps, ran, poll](int triesLeft) {
        // The first check comes from a zero-delay timer, so it runs once the modal dialog's event
        // loop is running. Retries every 10 ms give up after 300 tries, about three seconds,
        // leaving ran false.
        if (auto* pad = qobject_cast<NotepadDialog*>(QApplication::activeModalWidget())) {
            *ran = true;
            steps(pad);
            return;
        }
        if (triesLeft > 0)
            QTimer::singleShot(10, [poll, triesLeft] { (*poll)(triesLeft - 1); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(300); });
}

void Click(NotepadDialog* pad, const char* button)
{
    // The button is found by its object name, such as bClose or bCancel.
    QTest::mouseClick(pad->findChild<QToolButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

QStringList LabelTexts(SongWindow* song)
{
    QStringList texts;
    // Labels are numbered from 1 up to LabelsUsed, so this lists the chord labels in page order.
    for (int k = 1; k <= song->LabelsUsed(); ++k)
        texts << song->L(k)->text();
    return texts;
}

} // namespace

TEST(TextFormat, AChordSheetIsConvertedWholeWhenTheUserAgrees)
{
    const QString sheets = CorpusDir(QStringLiteral("sheets"));
    if (sheets.isEmpty())
        GTEST_SKIP() << "no corpus on this machine";
    const QString sheet = sheets + QStringLiteral("/scottpeterman__couchguitar__songs_amazing_grace.txt");
    WindowFixture f;
    f.T.Msg.ScriptAnswer(Messages::Answer::Yes);

    bool ran = false;
    WhenNotePadOpens(
        [](NotepadDialog* pad) {
            // The sheet comes converted whole; Undo shows it as the file held it.
            EXPECT_TRUE(pad->TextBox()->toPlainText().startsWith(QStringLiteral("A[G]mazing Grace,")))
                << qPrintable(pad->TextBox()->toPlainText().left(80));
            // Undo brings back the sheet as the file held it. Convert Sheet then converts it
            // again, so the notepad closes with converted text.
            pad->Action(QStringLiteral("mnuEUndo"))->trigger();
            EXPECT_TRUE(pad->TextBox()->toPlainText().startsWith(QStringLiteral(" G            C          G\n")));
            pad->Action(QStringLiteral("mnuEConvertSheet"))->trigger();
            Click(pad, "bClose");
        },
        &ran);
    SongWindow* song = f.Main->OpenSongFile(sheet);
    ASSERT_NE(song, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 2000)) << "the notepad never opened";
    f.Settle();

    ASSERT_EQ(f.T.Msg.All().size(), 1);
    EXPECT_EQ(f.T.Msg.All()[0].Text, QStringLiteral("The file you are opening is not Melvano type.\r\n"
                                                    "Do you prefer to use the Text to Melvano convert tools?"));
    EXPECT_EQ(f.T.Msg.All()[0].Title, QStringLiteral("Warning"));
    EXPECT_EQ(f.T.Msg.All()[0].ButtonSet, Messages::Buttons::YesNo);

    const Song& model = song->Model();
    EXPECT_TRUE(model.Modified);
    ASSERT_GE(model.Lines.size(), 4);
    const SongLine& first = model.Lines[0];
    EXPECT_EQ(first.Text, QStringLiteral("Amazing Grace, how sweet the sound,"));
    ASSERT_EQ(first.Chords.size(), 3);
    // Chord positions are character offsets in the lyric text. For example, G at 1 falls on the
    // "m" of "Amazing", and C at 14 falls further along the line.
    EXPECT_EQ(first.Chords[0], (ChordMark{QStringLiteral("G"), 1})); // over the "m" of Amazing
    EXPECT_EQ(first.Chords[1], (ChordMark{QStringLiteral("C"), 14}));
    EXPECT_EQ(first.Chords[2], (ChordMark{QStringLiteral("G"), 25}));
    // Tabs stop every eight columns, so D stands over column 26.
    EXPECT_EQ(model.Lines[1].Text, QStringLiteral("That saved a wretch like me."));
    ASSERT_EQ(model.Lines[1].Chords.size(), 1);
    EXPECT_EQ(model.Lines[1].Chords[0].Chord, QStringLiteral("D"));
    int marks = 0;
    for (const SongLine& line : model.Lines)
        marks += int(line.Chords.size());
    EXPECT_GE(marks, 40);

    // The page shows the chords as labels over their syllables.
    EXPECT_TRUE(LabelTexts(song).mid(0, 4) == (QStringList{"G", "C", "G", "D"}))
        << qPrintable(LabelTexts(song).join(' '));

    // Asked once per window: activating it again asks nothing.
    f.Main->activateWindow();
    // Activating the window again must not ask the conversion question a second time, so the
    // message count stays at one.
    song->Activated();
    f.Settle();
    EXPECT_EQ(f.T.Msg.All().size(), 1);
}

TEST(TextFormat, NoAnswerLeavesTheSheetAsText)
{
    WindowFixture f;
    f.T.Msg.ScriptAnswer(Messages::Answer::No);
    // Answering No keeps the sheet as plain text. Both lines stay lines, the chord row as it was,
    // and the song is not marked modified.
    SongWindow* song = f.Open(QStringLiteral("C     G\r\nHello there\r\n"), QStringLiteral("sheet.crd"), true);
    ASSERT_NE(song, nullptr);
    f.Settle();
    EXPECT_EQ(f.T.Msg.All().size(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(song->Model().Modified);
    ASSERT_EQ(song->Model().Lines.size(), 2);
    EXPECT_EQ(song->Model().Lines[0].Text, QStringLiteral("C     G"));

    // A song asks nothing; "{T:x}" alone does not count as one.
    WindowFixture g;
    g.Open(QStringLiteral("{t:A song}\r\n[C]la"), QStringLiteral("a.mlv"), true);
    g.Settle();
    EXPECT_TRUE(g.T.Msg.All().isEmpty());
    g.T.Msg.ScriptAnswer(Messages::Answer::No);
    // A file whose only directive is {T:x}, an upper-case title, is still treated as not a song,
    // so the question is asked.
    g.Open(QStringLiteral("{T:x}\r\n"), QStringLiteral("b.mlv"), true);
    g.Settle();
    EXPECT_EQ(g.T.Msg.All().size(), 1);
}

TEST(TextFormat, TheSongGoesOutWithoutPageSetupAndComesBackOnClose)
{
    WindowFixture f;
    SongWindow* song = f.Open(QStringLiteral("{t:Title}\r\n{left_margin: 1500}\r\n{chord: G 3 2 0 0 0 3 1}\r\n"
                                             "[C]Hello [G]there\r\n"));
    ASSERT_NE(song, nullptr);
    bool ran = false;
    QString shown;
    WhenNotePadOpens(
        [&shown](NotepadDialog* pad) {
            shown = pad->Text();
            pad->TextBox()->moveCursor(QTextCursor::End);
            pad->TextBox()->insertPlainText(QStringLiteral("[Am]new line\n"));
            Click(pad, "bClose");
        },
        &ran);
    song->Action(QStringLiteral("mnuVTextFormat"))->trigger();
    ASSERT_TRUE(ran);
    // The notepad text leaves out the {left_margin} page-setup directive. Closing keeps the song's
    // own margin of 1500 and reads the {chord} definition back only once.
    EXPECT_EQ(shown, QStringLiteral("{t:Title}\r\n{chord: G 3 2 0 0 0 3 1}\r\n[C]Hello [G]there\r\n"));
    EXPECT_TRUE(song->Model().Modified);
    EXPECT_EQ(song->Model().MarginLeft, 1500);    // the page setup stays the song's
    EXPECT_EQ(song->Model().ChordDefs.size(), 1); // read back once, not twice
    ASSERT_EQ(song->Model().Lines.size(), 2);
    EXPECT_EQ(song->Model().Lines[1].Text, QStringLiteral("new line"));
    EXPECT_EQ(song->Model().Lines[1].Chords.value(0).Chord, QStringLiteral("Am"));
    f.Settle();
    EXPECT_TRUE(LabelTexts(song).contains(QStringLiteral("Am")));
}

TEST(TextFormat, CancelLeavesTheSongAsItWas)
{
    WindowFixture f;
    SongWindow* song = f.Open(QStringLiteral("{t:Title}\r\n[C]Hello [G]there\r\n"));
    ASSERT_NE(song, nullptr);
    const Song before = song->Model();
    bool ran = false;
    WhenNotePadOpens(
        [](NotepadDialog* pad) {
            // Cancel throws away the edit, so the lines, title and modified flag stay as copied
            // into before.
            pad->TextBox()->setPlainText(QStringLiteral("everything replaced"));
            Click(pad, "bCancel");
        },
        &ran);
    song->Action(QStringLiteral("mnuVTextFormat"))->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(song->Model().Lines, before.Lines);
    EXPECT_EQ(song->Model().SongTitle, before.SongTitle);
    EXPECT_FALSE(song->Model().Modified);

    // Close with the text untouched still marks the song changed.
    WhenNotePadOpens([](NotepadDialog* pad) { Click(pad, "bClose"); }, &ran);
    song->Action(QStringLiteral("mnuVTextFormat"))->trigger();
    EXPECT_TRUE(song->Model().Modified);
    EXPECT_EQ(song->Model().Lines, before.Lines);
}
