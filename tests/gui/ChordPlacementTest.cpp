// Chords put on the page through the menu, the keyboard, the popup and the labels, and the
// song-wide commands, with their undo history.
#include "WindowFixture.h"

#include "gui/song/ChordDialog.h"
#include "gui/song/ChordLabel.h"
#include "gui/song/ClickLabel.h"
#include "gui/song/RecentChordsPopup.h"
#include "gui/song/ReplaceChordsDialog.h"
#include "gui/song/TransposeDialog.h"
#include "app/StartUp.h"
#include "midi/MidiPlayer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <memory>

namespace {

// The line as the song text writes it, marks past the end included.
QString Bracketed(const SongLine& line)
{
    QString out;
    int next = 0;
    for (int i = 0; i <= line.Text.size(); ++i) {
        while (next < line.Chords.size() && (line.Chords[next].Position <= i || i == line.Text.size()))
            out += QLatin1Char('[') + line.Chords[next++].Chord + QLatin1Char(']');
        if (i < line.Text.size())
            out += line.Text[i];
    }
    return out;
}

QStringList Lines(const SongWindow* song)
{
    QStringList out;
    for (const SongLine& line : song->Model().Lines)
        out << Bracketed(line);
    return out;
}

PageBox* Caret(SongWindow* song, int b, int c)
{
    PageBox* box = song->T(b);
    box->setFocus(Qt::MouseFocusReason);
    box->setCursorPosition(c);
    return box;
}

// Types a chord name into the chord window and presses Enter.
void TypeChord(ChordDialog* dialog, const QString& name)
{
    dialog->NameEdit()->setFocus();
    dialog->NameEdit()->selectAll();
    QTest::keyClicks(dialog->NameEdit(), name);
    QTest::keyClick(dialog->NameEdit(), Qt::Key_Return);
}

ChordLabel* Label(SongWindow* song, int k)
{
    return qobject_cast<ChordLabel*>(song->L(k));
}

// The label follows the mouse, so the mouse is let go where it took the label.
void Drag(QWidget* label, int dx, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint at(3, 3);
    QTest::mousePress(label, button, {}, at);
    QTest::mouseMove(label, at + QPoint(dx, 0));
    QTest::mouseRelease(label, button, {}, at);
}

} // namespace

TEST(ChordPlacement, TheKeyboardInsertsChordsThroughTheChordWindow)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\nHello world\n"));
    ASSERT_NE(song, nullptr);
    PageBox* box = Caret(song, 1, 6);
    bool ran = false;
    QString firstName;
    WhenModal<ChordDialog>(
        [&](ChordDialog* d) {
            // The first chord of the run opens on C, without a message.
            firstName = d->NameEdit()->text();
            EXPECT_TRUE(d->ToneLabel(0)->Chosen());
            TypeChord(d, QStringLiteral("F#m7/C#"));
        },
        &ran);
    QTest::keyClick(box, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(ran);
    EXPECT_EQ(firstName, QStringLiteral("C"));
    EXPECT_TRUE(w.T.Msg.Texts().isEmpty());
    EXPECT_EQ(Lines(song), QStringList{QStringLiteral("Hello [F#m7/C#]world")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == song->T(1); }, 2000));

    // The next one starts on the chord shown last; Escape inserts nothing.
    ran = false;
    WhenModal<ChordDialog>(
        [&](ChordDialog* d) {
            firstName = d->NameEdit()->text();
            QTest::keyClick(d->NameEdit(), Qt::Key_Escape);
        },
        &ran);
    QTest::keyClick(song->T(1), Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(ran);
    EXPECT_EQ(firstName, QStringLiteral("F#m7/C#"));
    EXPECT_EQ(Lines(song), QStringList{QStringLiteral("Hello [F#m7/C#]world")});

    // A text label typed with its apostrophe; the toolbar button does the same as Ctrl+K.
    Caret(song, 1, 0);
    ran = false;
    WhenModal<ChordDialog>([&](ChordDialog* d) { TypeChord(d, QStringLiteral("'Intro")); }, &ran);
    w.Main->Button(QStringLiteral("bInsertChord"))->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(Lines(song), QStringList{QStringLiteral("['Intro]Hello [F#m7/C#]world")});

    // Typed text that is no chord becomes a text label after the message; OK then takes it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == song->T(1); }, 2000));
    Caret(song, 1, 11);
    ran = false;
    WhenModal<ChordDialog>(
        [&](ChordDialog* d) {
            TypeChord(d, QStringLiteral("H7"));
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(d->TextLabelOption()->isChecked());
            d->OkButton()->click();
        },
        &ran);
    QTest::keyClick(song->T(1), Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(ran);
    EXPECT_EQ(w.T.Msg.Texts(), QStringList{QStringLiteral("Invalid Chord, Assume Text Label")});
    EXPECT_EQ(Lines(song), QStringList{QStringLiteral("['Intro]Hello [F#m7/C#]world['H7]")});

    // Nothing happens while the title has the focus (taken once the line has it back).
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == song->T(1); }, 2000));
    song->tTitle()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !song->State().LyricFocus; }, 2000));
    ran = false;
    WhenModal<ChordDialog>([&](ChordDialog* d) { d->reject(); }, &ran);
    song->Action(QStringLiteral("mnuIChord"))->trigger();
    QCoreApplication::processEvents(); // a dialog would have run inside the trigger
    EXPECT_FALSE(ran);
}

TEST(ChordPlacement, TheChordWindowBuildsChordsByClicking)
{
    WindowFixture w;
    const Song song;
    ChordDialog d(*w.T.P, song);
    d.Init(QStringLiteral("C6/9"));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(w.T.Msg.Texts().isEmpty());
    EXPECT_EQ(d.OtherTypes()->currentText(), QStringLiteral("6/9"));
    for (int k = 0; k < 7; ++k)
        EXPECT_FALSE(d.ModeLabel(k)->Chosen());
    QTest::mouseClick(d.ToneLabel(4), Qt::LeftButton); // G
    QTest::mouseClick(d.BassLabel(6), Qt::LeftButton); // B
    EXPECT_TRUE(d.ToneLabel(4)->Chosen());
    EXPECT_TRUE(d.BassLabel(6)->Chosen());
    EXPECT_TRUE(d.BassCheck()->isChecked());
    EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("G6/9/B"));
    EXPECT_FALSE(d.ChordMap()->pixmap().isNull());
    QTest::mouseClick(d.ModeLabel(4), Qt::LeftButton); // m7
    EXPECT_TRUE(d.ModeLabel(4)->Chosen());
    EXPECT_EQ(d.OtherTypes()->currentText(), QStringLiteral("m7"));
    // A chord the dictionary knows is drawn without "Auto Chord !".
    EXPECT_EQ(d.AutoChord()->isVisible(), d.Diagram().Computed());
    d.OkButton()->click();
    EXPECT_EQ(d.Result(), ChordDialog::Chosen);
    EXPECT_EQ(d.Text(), QStringLiteral("Gm7/B"));

    // A double click on a type takes the chord at once.
    d.Init(QStringLiteral("D"));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::mouseDClick(d.ModeLabel(2), Qt::LeftButton);
    EXPECT_EQ(d.Result(), ChordDialog::Chosen);
    EXPECT_EQ(d.Text(), QStringLiteral("D7"));

    for (const char* odd : {"'", "C/", "C//E"}) {
        d.Init(QString::fromLatin1(odd));
        d.show();
        d.OkButton()->click();
        EXPECT_EQ(d.Text(), QString::fromLatin1(odd));
    }
    EXPECT_TRUE(w.T.Msg.Texts().isEmpty());
}

TEST(ChordPlacement, ThePopupOffersTheRecentChordsToArrowsAndEnter)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\n[C]one [G]two\nthree\n"));
    ASSERT_NE(song, nullptr);
    Caret(song, 2, 2);
    // The right button puts the caret where it clicks: here where it stands.
    const QPoint atCaret = song->T(2)->CaretRect().center();
    QTest::mouseClick(song->T(2), Qt::RightButton, {}, atCaret);
    RecentChordsPopup* popup = song->Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    ASSERT_EQ(popup->LabelCount(), 2);
    EXPECT_EQ(popup->Label(1)->text(), QStringLiteral("G"));
    EXPECT_EQ(popup->Label(2)->text(), QStringLiteral("C"));
    EXPECT_EQ(popup->Selected(), 1);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("[C]one [G]two"), QStringLiteral("th[C]ree")}));
    // The chord chosen is now the newest.
    QTest::mouseClick(song->T(2), Qt::RightButton, {}, atCaret);
    EXPECT_EQ(popup->Label(1)->text(), QStringLiteral("C"));
    // Escape closes it and nothing is inserted; a click on a label inserts that chord.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    QTest::mouseClick(song->T(2), Qt::RightButton, {}, atCaret);
    QTest::mouseClick(popup->Label(2), Qt::LeftButton);
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("[C]one [G]two"), QStringLiteral("th[C][G]ree")}));
    // The popup fits on the screen wherever it opens.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QPoint corner : {screen.topLeft(), screen.topRight(), screen.bottomLeft(), screen.bottomRight()}) {
        song->ChordPopup(2, corner);
        EXPECT_TRUE(screen.contains(popup->geometry())) << corner.x() << "," << corner.y();
        popup->hide();
    }
}

TEST(ChordPlacement, ThePopupWithSolfegeShowsAndInsertsLetters)
{
    WindowFixture w;
    w.T.P->ChordNotation = QStringLiteral("Do");
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\n[Am]one\ntwo\n"));
    ASSERT_NE(song, nullptr);
    Caret(song, 2, 0);
    QTest::mouseClick(song->T(2), Qt::RightButton, {}, song->T(2)->CaretRect().center());
    ASSERT_EQ(song->Popup()->LabelCount(), 1);
    EXPECT_EQ(song->Popup()->Label(1)->text(), QStringLiteral("Lam"));
    QTest::keyClick(song->Popup(), Qt::Key_Return);
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("[Am]one"), QStringLiteral("[Am]two")}));
}

TEST(ChordPlacement, LabelsDragToOtherSyllablesAndPastTheEnd)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\n[C]Hello [G]there\n"));
    ASSERT_NE(song, nullptr);
    ChordLabel* c = Label(song, 1);
    ASSERT_NE(c, nullptr);
    // The left button shows the horizontal double arrow while it is down.
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(c->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(c, QPoint(3 + 20, 3));
    EXPECT_EQ(c->x(), c->StartLeft() + 20); // the label follows the mouse
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(3, 3));
    const int moved = song->Model().Lines[0].Chords[0].Position;
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, 6);
    // Snapped: the label stands where the page puts a chord at that position.
    const PageBox* box = song->T(1);
    QFontMetrics metrics(box->font());
    EXPECT_NEAR(Label(song, 1)->x(),
                box->x() + metrics.horizontalAdvance(song->Model().Lines[0].Text.left(moved)) + Px(song, 30), 2);

    // Past the end of the lyric: blanks up to the new place only.
    Drag(Label(song, 2), 400);
    const SongLine& line = song->Model().Lines[0];
    const int far = line.Chords[1].Position;
    EXPECT_GT(far, 11);
    EXPECT_EQ(line.Text.size(), far);
    EXPECT_EQ(line.Text.left(11), QStringLiteral("Hello there"));
    // Far off to the left: the start of the line, and the blanks it had needed go.
    Drag(Label(song, 2), -20000);
    EXPECT_EQ(song->Model().Lines[0].Chords[0], (ChordMark{QStringLiteral("G"), 0}));
    EXPECT_EQ(song->Model().Lines[0].Text, QStringLiteral("Hello there"));
    // Far off to the right (now the C): the blanks stop at a hundred.
    Drag(Label(song, 2), 20000);
    EXPECT_EQ(song->Model().Lines[0].Chords[1].Position, 11 + 100);
    EXPECT_EQ(song->Model().Lines[0].Text.size(), 11 + 100);

    // Each drag is one step back.
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(song->Model().Lines[0].Chords[1].Position, far);
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(Lines(song), QStringList{QStringLiteral("[C]Hello [G]there")});
    EXPECT_FALSE(song->UndoEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(song->Model().Lines[0].Chords[0].Position, moved);
    EXPECT_TRUE(song->RedoEnabled());
}

TEST(ChordPlacement, AClickPlaysTheChordAndAnOddOneSaysSo)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\n[Am]one [Xyz]two ['Intro]three\n"));
    ASSERT_NE(song, nullptr);
    // Without a MIDI output nothing sounds and nothing complains.
    QTest::mouseClick(Label(song, 1), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(w.T.Msg.Texts().isEmpty());
    EXPECT_EQ(Lines(song), QStringList{QStringLiteral("[Am]one [Xyz]two ['Intro]three")});
    // A name that is no chord says so; a text label does nothing.
    QTest::mouseClick(Label(song, 2), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(Label(song, 3), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(w.T.Msg.Texts(), QStringList{QStringLiteral("Inválid Chord")});
    EXPECT_FALSE(song->Model().Modified);
}

TEST(ChordPlacement, AClickSoundsOnTheMidiOutput)
{
    WindowFixture w;
    TestProgram& t = w.T;
    // The fixture's program has no device; this one plays on a recording output.
    TestProgram withMidi(1);
    withMidi.P->GlobalDictionary.ChordDefs.append(ChordDef{QStringLiteral("G"), 0, {0, 3, 0, 0, 0, 2, 3}});
    withMidi.P->Player().MidiOpen(0);
    ASSERT_TRUE(withMidi.P->Player().IsOpen());
    MainWindow main(*withMidi.P);
    main.DisableSystemPrinters();
    main.resize(900, 700);
    main.show();
    SongWindow* song = main.OpenSongFile(w.Write(QStringLiteral("m.mlv"), QStringLiteral("{t:S}\n[G]one\n")));
    ASSERT_NE(song, nullptr);
    main.SubWindowOf(song)->showMaximized();
    WindowFixture::Settle();
    const qsizetype before = withMidi.Midi.Messages().size();
    QTest::mouseClick(Label(song, 1), Qt::LeftButton, {}, QPoint(2, 2));
    // A program change, then note on and off for each string of the G chord.
    EXPECT_GE(withMidi.Midi.Messages().size() - before, 1 + 2 * 6);
    EXPECT_TRUE(t.Msg.Texts().isEmpty());
    song->Model().Modified = false;
}

TEST(ChordPlacement, TheRightButtonEditsOrDeletesExactlyThatChord)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\n{c:note}\n[C]one [G]two\n{sot}\n[D]tab\n{eot}\n[E]four\n"));
    ASSERT_NE(song, nullptr);
    // A chord put on the comment line is not shown and shifts no label.
    Caret(song, 1, 0);
    song->InsertChord(QStringLiteral("F"));
    ASSERT_EQ(song->LabelsUsed(), 3);
    EXPECT_EQ(Label(song, 3)->text(), QStringLiteral("E"));
    bool ran = false;
    WhenModal<ChordDialog>(
        [&](ChordDialog* d) {
            EXPECT_EQ(d->NameEdit()->text(), QStringLiteral("G"));
            d->findChild<QPushButton*>(QStringLiteral("cDelete"))->click();
        },
        &ran);
    QTest::mouseClick(Label(song, 2), Qt::RightButton, {}, QPoint(2, 2));
    ASSERT_TRUE(ran);
    ran = false;
    WhenModal<ChordDialog>([&](ChordDialog* d) { TypeChord(d, QStringLiteral("Bbsus4")); }, &ran);
    QTest::mouseClick(Label(song, 2), Qt::RightButton, {}, QPoint(2, 2));
    ASSERT_TRUE(ran);
    const QStringList lines = Lines(song);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("[F]note"));
    EXPECT_EQ(lines[1], QStringLiteral("[C]one two"));
    EXPECT_EQ(lines[3], QStringLiteral("[D]tab"));
    EXPECT_EQ(lines[5], QStringLiteral("[Bbsus4]four"));
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(Lines(song)[5], QStringLiteral("[E]four"));
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(Lines(song)[1], QStringLiteral("[C]one [G]two"));
}

TEST(ChordPlacement, TransposeFollowsTheKey)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\n{key: Db}\n[Db]one [Gb]two [Bbm]three\n"));
    ASSERT_NE(song, nullptr);
    Caret(song, 2, 0);
    bool ran = false;
    WhenModal<TransposeDialog>(
        [&](TransposeDialog* d) {
            EXPECT_EQ(d->KeyBox()->currentIndex(), 0);
            d->UpDown()->stepUp();
            d->OkButton()->click();
        },
        &ran);
    w.Main->Button(QStringLiteral("bTranspose"))->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(Lines(song), (QStringList{"{key: D}", "[D]one [G]two [Bm]three"}));
    // The info line under the subtitle follows the key line.
    EXPECT_FALSE(song->InfoLine()->isHidden());
    EXPECT_EQ(song->InfoLine()->text(), QStringLiteral("Key D"));

    // Naming the key spells the chords as it is written.
    ran = false;
    WhenModal<TransposeDialog>(
        [&](TransposeDialog* d) {
            d->UpDown()->stepDown();
            d->KeyBox()->setCurrentText(QStringLiteral("Db"));
            EXPECT_EQ(d->TargetKey(), QStringLiteral("Db"));
            d->OkButton()->click();
        },
        &ran);
    w.Main->Button(QStringLiteral("bTranspose"))->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(Lines(song), (QStringList{"{key: Db}", "[Db]one [Gb]two [Bbm]three"}));
}

// The capo calculator: the Transpose dialog offers the capo positions that leave the most open
// shapes; choosing one moves the chords down and writes the capo, in one undo step.
TEST(ChordPlacement, TheTransposeDialogOffersACapo)
{
    WindowFixture w;
    // The shipped dictionary's chord types and shapes tell which chords are open.
    QFile::remove(w.T.P->DictionaryFile());
    ASSERT_TRUE(QFile::copy(QDir(StartUp::InstalledDataFolder()).filePath("Chords.dat"), w.T.P->DictionaryFile()));
    ASSERT_TRUE(w.T.P->LoadGlobalDictionary());
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\n[E]one [A]two [B7]three [C#m]four\n"));
    ASSERT_NE(song, nullptr);
    Caret(song, 1, 0);
    bool ran = false;
    WhenModal<TransposeDialog>(
        [&](TransposeDialog* d) {
            ASSERT_TRUE(d->CapoBox()->isVisibleTo(d));
            // Capo 2 gives D G A7 Bm: three open shapes of four.
            EXPECT_EQ(d->CapoBox()->itemText(1), QStringLiteral("Capo 2: 3 of 4 chords open"));
            d->CapoBox()->setCurrentIndex(1);
            EXPECT_FALSE(d->UpDown()->isEnabled());
            EXPECT_EQ(d->CapoFret(), 2);
            d->OkButton()->click();
        },
        &ran);
    w.Main->Button(QStringLiteral("bTranspose"))->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(Lines(song), (QStringList{"{capo: 2}", "[D]one [G]two [A7]three [Bm]four"}));
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(Lines(song), (QStringList{"[E]one [A]two [B7]three [C#m]four"}));
    // A song with a capo is offered none.
    SongWindow* capo = w.Open(QStringLiteral("{t:S}\n{capo: 3}\n[G]la\n"), QStringLiteral("capo.cho"));
    ASSERT_NE(capo, nullptr);
    EXPECT_TRUE(capo->CapoChoicesForSong().isEmpty()) << Lines(capo).join('|').toStdString();
}

TEST(ChordPlacement, TransposeAndReplaceAreUndoneStepByStep)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\n[C]one [Am7/G]two ['Intro]x\n[Bb]three [G]four [G/B]five\n"));
    ASSERT_NE(song, nullptr);
    Caret(song, 1, 0);
    bool ran = false;
    QStringList captions;
    WhenModal<TransposeDialog>(
        [&](TransposeDialog* d) {
            captions << d->Caption()->text();
            d->UpDown()->stepDown();
            captions << d->Caption()->text();
            d->UpDown()->stepUp();
            d->UpDown()->stepUp();
            d->UpDown()->stepUp();
            captions << d->Caption()->text();
            d->OkButton()->click();
        },
        &ran);
    w.Main->Button(QStringLiteral("bTranspose"))->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(captions, (QStringList{"Transpose 0", "Transpose -1", "Transpose  2"}));
    EXPECT_EQ(Lines(song), (QStringList{"[D]one [Bm7/A]two ['Intro]x", "[C]three [A]four [A/C#]five"}));

    song->Action(QStringLiteral("mnuEReplaceChords"))->trigger();
    auto* replace = song->findChild<ReplaceChordsDialog*>();
    ASSERT_NE(replace, nullptr);
    EXPECT_TRUE(replace->isVisible());
    EXPECT_EQ(replace->windowTitle(), QStringLiteral("Replace Chords"));
    replace->FindEdit()->setText(QStringLiteral("A"));
    replace->ReplaceButton()->click(); // no replacement typed
    EXPECT_EQ(w.T.Msg.Texts(), QStringList{QStringLiteral("Type the chord to put in its place.")});
    replace->ReplacementEdit()->setText(QStringLiteral("A7"));
    replace->ReplaceButton()->click();
    EXPECT_EQ(Lines(song), (QStringList{"[D]one [Bm7/A]two ['Intro]x", "[C]three [A7]four [A/C#]five"}));

    // Undo takes back the replacement, then the transposition; Redo brings them again.
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(Lines(song)[1], QStringLiteral("[C]three [A]four [A/C#]five"));
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(Lines(song), (QStringList{"[C]one [Am7/G]two ['Intro]x", "[Bb]three [G]four [G/B]five"}));
    song->Action(QStringLiteral("mnuERedo"))->trigger();
    song->Action(QStringLiteral("mnuERedo"))->trigger();
    EXPECT_EQ(Lines(song)[1], QStringLiteral("[C]three [A7]four [A/C#]five"));
    EXPECT_FALSE(song->RedoEnabled());
}

TEST(ChordPlacement, TheInsertMenuPutsDirectiveLinesAboveAndUndoTakesThemBack)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\none\ntwo\n"));
    ASSERT_NE(song, nullptr);
    QStringList items;
    for (QMenu* menu : song->Menus())
        if (menu->objectName() == QLatin1String("mnuInsert"))
            for (QAction* a : menu->actions())
                items << a->text();
    EXPECT_EQ(items.first(), QStringLiteral("C&hord"));
    EXPECT_EQ(items.size(), 14);
    Caret(song, 2, 1);
    song->Action(QStringLiteral("mnuISOC"))->trigger();
    song->Action(QStringLiteral("mnuINewPage"))->trigger();
    w.Main->Button(QStringLiteral("bComment"))->trigger();
    QList<int> types;
    for (const SongLine& line : song->Model().Lines)
        types << line.LineType;
    // The box keeps its place, so each line goes above the one inserted before it.
    EXPECT_EQ(types, (QList<int>{LtLyric, LtComment, LtNewPage, LtStartChorus, LtLyric}));
    EXPECT_EQ(song->Model().Lines[1].Text, QString());
    for (int k = 0; k < 3; ++k)
        song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(Lines(song), (QStringList{"one", "two"}));
}

TEST(ChordPlacement, TypingIsUndoneAsARunAndTheTitleToo)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\n[C]one\n"));
    ASSERT_NE(song, nullptr);
    PageBox* box = Caret(song, 1, 3);
    QTest::keyClicks(box, QStringLiteral(" two"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("three"));
    EXPECT_EQ(Lines(song), (QStringList{"[C]one two", "three"}));
    song->tTitle()->setFocus(Qt::MouseFocusReason);
    song->tTitle()->setCursorPosition(4);
    QTest::keyClicks(song->tTitle(), QStringLiteral("s"));
    EXPECT_EQ(song->Model().SongTitle, QStringLiteral("Songs"));
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(song->tTitle()->text(), QStringLiteral("Song"));
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(Lines(song), (QStringList{"[C]one two", ""}));
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(Lines(song), (QStringList{"[C]one two"}));
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(Lines(song), (QStringList{"[C]one"}));
    EXPECT_FALSE(song->UndoEnabled());
}

TEST(ChordPlacement, TwoThousandChordsOnOneLineAndAClickOnTheLast)
{
    WindowFixture w;
    QString line;
    for (int k = 0; k < 2000; ++k)
        line += QStringLiteral("[G]a");
    SongWindow* song = w.Open(QStringLiteral("{t:Many}\n") + line + QStringLiteral("\nnext\n"));
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song->LabelsUsed(), 2000);
    EXPECT_EQ(song->LabelMarkOf(2000), (ChordPlacement::LabelMark{1, 2000}));
    // The last label lies far off the window; letting it go there plays it and moves nothing.
    song->ChordLabelReleased(2000, Qt::LeftButton, 0);
    EXPECT_EQ(song->Model().ActiveChord, 2000);
    EXPECT_EQ(song->Model().Lines[0].Chords.size(), 2000);
    EXPECT_TRUE(w.T.Msg.Texts().isEmpty());
    // Dragged far to the left it becomes the second mark at the start of the line.
    song->ChordLabelReleased(2000, Qt::LeftButton, -100000);
    EXPECT_EQ(song->Model().Lines[0].Chords[1].Position, 0);
    EXPECT_EQ(song->Model().ActiveChord, 2);
}

TEST(ChordPlacement, ReplaceActsOnTheSongActiveWhenPressed)
{
    WindowFixture w;
    SongWindow* first = w.Open(QStringLiteral("{t:One}\n[G]one\n"), QStringLiteral("one.mlv"));
    ASSERT_NE(first, nullptr);
    first->Action(QStringLiteral("mnuEReplaceChords"))->trigger();
    auto* replace = first->findChild<ReplaceChordsDialog*>();
    ASSERT_NE(replace, nullptr);
    SongWindow* second = w.Open(QStringLiteral("{t:Two}\n[G]two\n"), QStringLiteral("two.mlv"));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(w.Main->ActiveForm(), second);
    replace->FindEdit()->setText(QStringLiteral("G"));
    replace->ReplacementEdit()->setText(QStringLiteral("Em"));
    replace->ReplaceButton()->click();
    EXPECT_EQ(Lines(first), QStringList{QStringLiteral("[G]one")});
    EXPECT_EQ(Lines(second), QStringList{QStringLiteral("[Em]two")});
    EXPECT_TRUE(second->UndoEnabled());
    EXPECT_FALSE(first->Model().Modified);
}

TEST(ChordPlacement, AltWithALetterNeverTypes)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\none\n"));
    ASSERT_NE(song, nullptr);
    PageBox* box = Caret(song, 1, 3);
    QTest::keyClick(box, Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(box, Qt::Key_J, Qt::AltModifier);
    QTest::keyClicks(box, QStringLiteral("x"));
    // AltGr and Ctrl+Alt type characters on many keyboards.
    QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(Lines(song), (QStringList{"onexq"}));
    song->tTitle()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(song->tTitle(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(song->tTitle()->text(), QStringLiteral("Song"));
    // Any text box of the program, a dialog's too.
    QLineEdit other;
    QTest::keyClick(&other, Qt::Key_C, Qt::AltModifier);
    QTest::keyClicks(&other, QStringLiteral("ok"));
    EXPECT_EQ(other.text(), QStringLiteral("ok"));
}

TEST(ChordPlacement, AnInsertedCommentIsEmptyWithAHintThatTypingReplaces)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\none\n"));
    ASSERT_NE(song, nullptr);
    Caret(song, 1, 0);
    song->Action(QStringLiteral("mnuIComment"))->trigger();
    auto* box = qobject_cast<PageBox*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(box->placeholderText(), QStringLiteral("(comment)"));
    QTest::keyClicks(box, QStringLiteral("Verse 1"));
    EXPECT_EQ(song->Model().Lines[0].LineType, LtComment);
    EXPECT_EQ(song->Model().Lines[0].Text, QStringLiteral("Verse 1"));
    // A lyric line shows no hint.
    EXPECT_EQ(song->T(2)->placeholderText(), QString());
}

TEST(ChordPlacement, TheChordAtTheCaretIsEditedMovedAndDeletedByKeys)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\n[C]one [G]two\nx[Am]\n"));
    ASSERT_NE(song, nullptr);
    // Ctrl+K on a syllable with a chord edits that chord.
    PageBox* box = Caret(song, 1, 4);
    bool ran = false;
    QString shown;
    WhenModal<ChordDialog>(
        [&](ChordDialog* d) {
            shown = d->NameEdit()->text();
            TypeChord(d, QStringLiteral("D"));
        },
        &ran);
    QTest::keyClick(box, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(ran);
    EXPECT_EQ(shown, QStringLiteral("G"));
    EXPECT_EQ(Lines(song)[0], QStringLiteral("[C]one [D]two"));

    // Alt+Right and Alt+Left move it a character; the caret goes with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == song->T(1); }, 2000));
    box = Caret(song, 1, 4);
    QTest::keyClick(box, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Lines(song)[0], QStringLiteral("[C]one tw[D]o"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Lines(song)[0], QStringLiteral("[C]one t[D]wo"));
    EXPECT_EQ(song->T(1)->cursorPosition(), 5);
    // Past the end of a lyric the line gets only the blank the chord needs.
    box = Caret(song, 2, 1);
    QTest::keyClick(box, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Lines(song)[1], QStringLiteral("x [Am]"));
    // Ctrl+Shift+K deletes it; where no chord stands nothing changes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Lines(song)[1], QStringLiteral("x "));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Lines(song), (QStringList{"[C]one t[D]wo", "x "}));
    // Each is one step of Undo.
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(Lines(song)[1], QStringLiteral("x [Am]"));
}

TEST(ChordPlacement, TheRecentChordsOpenAtTheCaretFromTheKeyboardAndWhereTheMouseClicks)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\n[C]one [G]two\nthree four\n"));
    ASSERT_NE(song, nullptr);
    for (const auto& [key, mods] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                    std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
        PageBox* box = Caret(song, 2, 6);
        QTest::keyClick(box, key, mods);
        RecentChordsPopup* popup = song->Popup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->isVisible()) << key;
        // Beside the caret, not wherever the mouse happens to be.
        const QPoint caret = box->mapToGlobal(box->CaretRect().bottomLeft());
        EXPECT_LT((popup->geometry().topLeft() - caret).manhattanLength(), 60) << key;
        QTest::keyClick(popup, Qt::Key_Escape);
    }
    // The right button inserts at the character it clicks, wherever the caret stood.
    PageBox* box = Caret(song, 2, 6);
    box->setCursorPosition(2);
    const QPoint atTwo = box->CaretRect().center();
    box->setCursorPosition(8);
    QTest::mouseClick(box, Qt::RightButton, {}, atTwo);
    RecentChordsPopup* popup = song->Popup();
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(Lines(song)[1], QStringLiteral("th[G]ree four"));
}

TEST(ChordPlacement, UpAndDownWalkBetweenTheTitlesAndTheFirstLine)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\none\ntwo\n"));
    ASSERT_NE(song, nullptr);
    Caret(song, 2, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), song->tSubTitle());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), song->tTitle());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("s"));
    EXPECT_EQ(song->Model().SongTitle, QStringLiteral("Songs"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), song->tSubTitle());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), song->T(1));
    EXPECT_TRUE(song->State().LyricFocus);
    EXPECT_EQ(Lines(song), (QStringList{"one", "two"}));
}
