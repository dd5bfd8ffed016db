/*
 * Drives the chord dictionary windows end to end and checks what they show, the MIDI notes they
 * send, the messages they raise and what they write to disk. DictionaryFixture writes a small
 * Chords.dat of three chord types and two fingerings, loads it as the global dictionary and opens
 * MIDI output, so every test starts from the same two entries, Am and G. Modal windows opened from
 * menu actions are handled by WhenModal callbacks registered before the action fires. Windows
 * built directly are driven through their RunEditor and RunGrid hooks, which stand in for running
 * the child editor or grid.
 */
#include "WindowFixture.h"

#include "gui/dictionary/ChordTypesDialog.h"
#include "gui/dictionary/FingeringEditor.h"
#include "gui/dictionary/FingeringListDialog.h"
#include "gui/dictionary/PianoDialog.h"
#include "gui/song/ChordDialog.h"
#include "gui/song/ClickLabel.h"
#include "midi/MidiPlayer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Holds three mode lines and two chord lines in the keyword form (base-fret, frets, x for a muted
// string), with CRLF line ends; only the chord lines become ChordDefs, so the fixture expects two.
const char* const kDictionary = "{mode: \"maj major\" \"major triad\" 1 3 5}\r\n"
                                "{mode: \"m min\" \"minor triad\" 1 3b 5}\r\n"
                                "{mode: \"m7\" \"minor seventh\" 1 3b 5 7b}\r\n"
                                "{chord: Am base-fret 0 frets 0 1 2 2 0 x}\r\n"
                                "{chord: G base-fret 0 frets 3 0 0 0 2 3}\r\n";

// Returns the whole file as UTF-8 text, or an empty string when it cannot be opened, so a missing
// file simply fails the contains checks.
QString ReadBack(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Collects each action's text in menu order, so menu tests compare whole caption lists, including
// the & accelerator markers.
QStringList Captions(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << a->text();
    return out;
}

// Lists the row texts top to bottom; a row's text can carry more than the chord name, as with
// duplicates shown with their frets.
QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int k = 0; k < list->count(); ++k)
        out << list->item(k)->text();
    return out;
}

// Builds the packed value a played note is compared against; 0x90 is the MIDI note-on status on
// the first channel.
quint32 NoteOn(int note)
{
    return MidiPlayer::MidiPack(0x90, quint8(note), 127, 0);
}

// Keeps only the packed message of each recorded send, so tests can use contains and count on note
// values.
QList<quint32> Sent(const RecordingMidiOutput& midi)
{
    QList<quint32> out;
    for (const auto& s : midi.Messages())
        out << s.Message;
    return out;
}

// Each test gets a fresh fixture, so deletions and inserts never leak into the next test's
// dictionary or file.
struct DictionaryFixture : WindowFixture {
    DictionaryFixture()
    {
        Write(QStringLiteral("Chords.dat"), QString::fromLatin1(kDictionary));
        EXPECT_TRUE(T.P->LoadGlobalDictionary());
        EXPECT_EQ(T.P->GlobalDictionary.ChordDefs.size(), 2);
        // Opens output 0 on the player; without it the fretboard, piano and Play checks would find
        // no notes in T.Midi.
        T.P->Player().MidiOpen(0);
    }
    // Reads the global dictionary file as it now stands on disk, to check what closing a window
    // wrote.
    QString Disk() { return ReadBack(T.P->DictionaryFile()); }
};

} // namespace

TEST(DictionaryWindows, ToolsMenusListTheDictionaries)
{
    WindowFixture f;
    QMenu* tools = nullptr;
    for (QMenu* m : f.Main->MainMenus())
        if (m->objectName() == QLatin1String("mnuTools"))
            tools = m;
    // ASSERT stops here, because the caption check below would dereference a null menu.
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->title(), "&Tools");
    EXPECT_EQ(Captions(tools->actions()),
              QStringList({"Global &Chords Dictionary ...", "Chord &Types Dictionary ...", "&Guitar Chord Search ...",
                           "&Piano Chord Search ...", "&Options ..."}));
    // No song window: the guitar chord search does nothing.
    f.Main->Action(QStringLiteral("mnuTGuitarSearch"))->trigger();
    // The search action returns without opening any modal window when no song window exists.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    SongWindow* song = f.Main->NewSongWindow();
    QMenu* songTools = nullptr;
    for (QMenu* m : song->Menus())
        if (m->objectName() == QLatin1String("mnuTools"))
            songTools = m;
    ASSERT_NE(songTools, nullptr);
    EXPECT_EQ(
        Captions(songTools->actions()),
        QStringList({"&Song Custom Chord Dictionary ...", "&Global Chord Dictionary ...", "Chord &Types Dictionary ...",
                     "Guitar &Chord Search ...", "&Piano Chord Search ...", "&Options ..."}));
    // With one, it opens the chord window over it and puts nothing into the song.
    bool ran = false;
    // The handler is registered before the trigger because the dialog opens and closes inside the
    // trigger call; ran shows afterwards that it really appeared.
    WhenModal<ChordDialog>([](ChordDialog* chord) { chord->reject(); }, &ran);
    f.Main->Action(QStringLiteral("mnuTGuitarSearch"))->trigger();
    EXPECT_TRUE(ran);
    // Rejecting the chord window must leave the song unmodified.
    EXPECT_FALSE(song->Model().Modified);
}

TEST(DictionaryWindows, GlobalFingeringsReachTheDiskWhenTheListCloses)
{
    DictionaryFixture f;
    bool ran = false;
    WhenModal<FingeringListDialog>(
        [&](FingeringListDialog* list) {
            EXPECT_EQ(list->windowTitle(), "Global Guitar Chord Dictionary");
            EXPECT_EQ(Items(list->List()), QStringList({"Am", "G"}));
            EXPECT_EQ(list->List()->currentRow(), 0);
            // Delete asks first; No keeps the line.
            f.T.Msg.ScriptAnswer(Messages::Answer::No);
            QTest::mouseClick(list->findChild<QPushButton*>("bDelete"), Qt::LeftButton);
            EXPECT_EQ(Items(list->List()), QStringList({"Am", "G"}));
            // value(0) gives an empty string when no message was raised, so the test fails cleanly
            // instead of reading past the end.
            EXPECT_EQ(f.T.Msg.Texts().value(0), "Delete Am (0 1 2 2 0 x)?");
            // Deleting the first keeps the row: G is selected.
            f.T.Msg.ScriptAnswer(Messages::Answer::Yes);
            QTest::mouseClick(list->findChild<QPushButton*>("bDelete"), Qt::LeftButton);
            EXPECT_EQ(Items(list->List()), QStringList({"G"}));
            // With Am gone from row 0, the same row index now selects G.
            EXPECT_EQ(list->List()->currentRow(), 0);
            QTest::mouseClick(list->findChild<QPushButton*>("bClose"), Qt::LeftButton);
        },
        &ran);
    f.Main->Action(QStringLiteral("mnuTGlobalChords"))->trigger();
    EXPECT_TRUE(ran);
    // The file is read only after the action returns, because the list is written when it closes,
    // not on each delete.
    const QString disk = f.Disk();
    // Read in the keyword form (base fret 0 taken as the nut), written in the dictionary's own.
    EXPECT_TRUE(disk.contains("{chord: G 3 0 0 0 2 3 1}")) << disk.toStdString();
    EXPECT_FALSE(disk.contains("{chord: Am")) << disk.toStdString();
    EXPECT_TRUE(disk.contains("{mode: \"maj major\""));
}

TEST(DictionaryWindows, AnUnwritableDictionaryIsReportedAndKeptInMemory)
{
    DictionaryFixture f;
    // A folder where the file should be: the save cannot replace it.
    ASSERT_TRUE(QFile::remove(f.T.P->DictionaryFile()));
    ASSERT_TRUE(QDir(f.T.Folder.path()).mkdir(QStringLiteral("Chords.dat")));
    bool ran = false;
    WhenModal<FingeringListDialog>(
        [&](FingeringListDialog* list) {
            f.T.Msg.ScriptAnswer(Messages::Answer::Yes);
            list->Delete();
            // Clearing drops the delete question, so afterwards the only message left is the save
            // failure.
            f.T.Msg.Clear();
            QTest::mouseClick(list->findChild<QPushButton*>("bClose"), Qt::LeftButton);
        },
        &ran);
    f.Main->Action(QStringLiteral("mnuTGlobalChords"))->trigger();
    EXPECT_TRUE(ran);
    ASSERT_EQ(f.T.Msg.Texts().size(), 1);
    EXPECT_TRUE(f.T.Msg.Texts()[0].contains("cannot be written")) << f.T.Msg.Texts()[0].toStdString();
    // The deletion stays in memory even though the write failed: one entry of the original two.
    EXPECT_EQ(f.T.P->GlobalDictionary.ChordDefs.size(), 1);
    EXPECT_TRUE(QFileInfo(f.T.P->DictionaryFile()).isDir());
}

TEST(DictionaryWindows, FretboardClicksSetSoundAndNameTheFingering)
{
    DictionaryFixture f;
    QList<ChordDef>& defs = f.T.P->GlobalDictionary.ChordDefs;
    // Built directly, not through the menu, so RunEditor can be set before Insert and Edit run the
    // editor.
    FingeringListDialog list(*f.T.P, defs, nullptr, "Global Guitar Chord Dictionary");
    list.List()->setCurrentRow(0);
    QStringList found;
    // Takes the place of running the editor modally; its return value is treated as the dialog
    // result.
    list.RunEditor = [&](FingeringEditor& editor) {
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
        EXPECT_EQ(editor.windowTitle(), "Custom Guitar Chord");
        // A new fingering starts with base fret 0 and all six strings open.
        EXPECT_EQ(editor.Summary()->text(), "Fret: 0   String1 .. String6: 0  0  0  0  0  0 ");
        Fretboard* board = editor.Board();
        // x 3 2 0 1 0: a click on string 6's open dot mutes it, the others set frets.
        QTest::mouseClick(board, Qt::LeftButton, {}, board->CellCentre(6, 1));
        QTest::mouseClick(board, Qt::LeftButton, {}, board->CellCentre(5, 4));
        QTest::mouseClick(board, Qt::LeftButton, {}, board->CellCentre(4, 3));
        QTest::mouseClick(board, Qt::LeftButton, {}, board->CellCentre(2, 2));
        // The live name follows every click; here it reads x 3 2 0 1 0 as C major.
        EXPECT_EQ(editor.LiveName()->text(), "Cmaj");
        // String 5, fret 3: MIDI note 36 + 9 + 3.
        EXPECT_TRUE(Sent(f.T.Midi).contains(NoteOn(48)));
        QTest::mouseClick(editor.FindButton(), Qt::LeftButton);
        // Find Chord reports the name it finds through a message, captured here to check after
        // Insert returns.
        found = f.T.Msg.Texts();
        // At base fret 5 an open string still sounds open: string 1, E above note 36.
        editor.BaseFretBar()->setValue(5);
        EXPECT_EQ(editor.Board()->isVisible(), true);
        QTest::mouseClick(board, Qt::LeftButton, {}, board->CellCentre(1, 2));
        QTest::mouseClick(board, Qt::LeftButton, {}, board->CellCentre(1, 1));
        EXPECT_TRUE(Sent(f.T.Midi).contains(NoteOn(36 + 28 + 5 + 1)));
        // The final click on the open row sends a message naming note 64, not shifted by the base
        // fret.
        EXPECT_EQ(Sent(f.T.Midi).last(), MidiPlayer::MidiPack(0x90, 64, 0, 0));
        // Putting the base fret back to 0 keeps the stored entry at 0 before the editor is
        // accepted.
        editor.BaseFretBar()->setValue(0);
        return int(QDialog::Accepted);
    };
    list.Insert();
    EXPECT_EQ(found, QStringList({"Cmaj"}));
    ASSERT_EQ(defs.size(), 3);
    // The new entry goes in just after the selected row (Am, row 0), and the selection moves to
    // it.
    EXPECT_EQ(Items(list.List()), QStringList({"Am", "C", "G"}));
    EXPECT_EQ(list.List()->currentRow(), 1);
    // The stored name drops the maj shown live: Cmaj is kept as C.
    EXPECT_EQ(defs[1].Name, "C");
    // Strings 1 to 6 sit at indices 1 to 6; string 1 first, so 0 1 0 2 3 -1 is x 3 2 0 1 0 read
    // from string 6.
    EXPECT_EQ(QList<qint16>(defs[1].Frets.begin() + 1, defs[1].Frets.begin() + 7), QList<qint16>({0, 1, 0, 2, 3, -1}));
    EXPECT_TRUE(list.AnyChange());

    // Find Chord on muted strings only.
    f.T.Msg.Clear();
    list.RunEditor = [&](FingeringEditor& editor) {
        // Clicking a string's current cell (row = fret + 1) mutes it, so this loop mutes every
        // sounding string of the C entry.
        for (int s = 1; s <= 6; ++s)
            if (editor.State().Frets[s] >= 0)
                QTest::mouseClick(editor.Board(), Qt::LeftButton, {},
                                  editor.Board()->CellCentre(s, editor.State().Frets[s] + 1));
        QTest::mouseClick(editor.FindButton(), Qt::LeftButton);
        EXPECT_EQ(editor.LiveName()->text(), "Chord not found");
        return int(QDialog::Rejected);
    };
    list.Edit();
    // With nothing sounding, Find Chord raises Chord Not Found, while the live line shows its own
    // lower-case text.
    EXPECT_EQ(f.T.Msg.Texts(), QStringList({"Chord Not Found"}));
    // Index 5 is string 5, still on fret 3, because the editor returned Rejected.
    EXPECT_EQ(defs[1].Frets[5], 3); // Cancel left it alone
}

// The shape clicked is stored under the name Find Chord gives it, and the line under the
// board shows what Close stores at every click.
TEST(DictionaryWindows, FindChordNamesTheEntryAndTheLineFollowsTheClicks)
{
    DictionaryFixture f;
    FingeringEditor editor(*f.T.P, NewFingering());
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    Fretboard* board = editor.Board();
    // x 0 2 2 2 0 from all open strings.
    QTest::mouseClick(board, Qt::LeftButton, {}, board->CellCentre(6, 1));
    // Only string 6 changed, to -1, the muted value the summary prints.
    EXPECT_EQ(editor.Summary()->text(), "Fret: 0   String1 .. String6: 0  0  0  0  0 -1 ");
    for (int s = 2; s <= 4; ++s)
        QTest::mouseClick(board, Qt::LeftButton, {}, board->CellCentre(s, 3));
    EXPECT_EQ(editor.Summary()->text(), "Fret: 0   String1 .. String6: 0  2  2  2  0 -1 ");
    EXPECT_EQ(editor.LiveName()->text(), "Amaj");
    QTest::mouseClick(editor.FindButton(), Qt::LeftButton);
    EXPECT_EQ(f.T.Msg.Texts(), QStringList({"Amaj"}));
    // Find Chord also selects the found root label and leaves the bass unchecked, since the lowest
    // sounding string is the root.
    EXPECT_TRUE(editor.ToneLabel(5)->Chosen());
    EXPECT_FALSE(editor.ToneLabel(0)->Chosen());
    EXPECT_FALSE(editor.BassCheck()->isChecked());
    const ChordDef stored = editor.Result();
    // As in the list, the major type is stored without maj, so Amaj becomes A.
    EXPECT_EQ(stored.Name, "A");
    EXPECT_EQ(QList<qint16>(stored.Frets.begin() + 1, stored.Frets.begin() + 7), QList<qint16>({0, 2, 2, 2, 0, -1}));

    // x 0 2 2 1 0 is found as A minor, and stored as Am.
    QTest::mouseClick(board, Qt::LeftButton, {}, board->CellCentre(2, 2));
    f.T.Msg.Clear();
    QTest::mouseClick(editor.FindButton(), Qt::LeftButton);
    EXPECT_EQ(f.T.Msg.Texts(), QStringList({"Am"}));
    // Find Chord fills the type field; m is kept in the stored name, unlike maj.
    EXPECT_EQ(editor.TypeEdit()->text(), "m");
    EXPECT_EQ(editor.Result().Name, "Am");
}

TEST(DictionaryWindows, AddingAShapeTheListHoldsAsksFirst)
{
    DictionaryFixture f;
    QList<ChordDef>& defs = f.T.P->GlobalDictionary.ChordDefs;
    FingeringListDialog list(*f.T.P, defs, nullptr, "Global Guitar Chord Dictionary");
    // Close at once: the editor hands back a new entry, open C, which the list lacks.
    list.RunEditor = [](FingeringEditor&) { return int(QDialog::Accepted); };
    // Row 1 is G, so the new C goes in at row 2.
    list.List()->setCurrentRow(1);
    list.Insert();
    EXPECT_EQ(defs.size(), 3);
    // The first insert asks nothing, as no entry yet matches both name and frets.
    EXPECT_TRUE(f.T.Msg.Texts().isEmpty());
    // Open C again: the list says so and adds it only on Yes.
    f.T.Msg.ScriptAnswer(Messages::Answer::No);
    list.Insert();
    EXPECT_EQ(defs.size(), 3);
    ASSERT_EQ(f.T.Msg.Texts().size(), 1);
    // The question names the chord and its frets.
    EXPECT_EQ(f.T.Msg.Texts()[0], "The list already holds C with these frets (0 0 0 0 0 0). Add it again?");
    f.T.Msg.ScriptAnswer(Messages::Answer::Yes);
    list.Insert();
    EXPECT_EQ(defs.size(), 4);
    // When two rows share a name, their frets are added to the row text.
    EXPECT_EQ(Items(list.List()), QStringList({"Am", "G", "C   (0 0 0 0 0 0)", "C   (0 0 0 0 0 0)"}));
}

TEST(DictionaryWindows, EditorBuildsTheNameAsTheChordWindowDoes)
{
    DictionaryFixture f;
    ChordDef def;
    def.Name = QStringLiteral("Am7/G");
    def.BaseFret = 3;
    // Frets[0] is set too but only indices 1 to 6 show in the summary; base fret 3 should reach
    // the scroll bar.
    def.Frets = {0, 0, 1, 0, 2, 0, 3};
    {
        FingeringEditor editor(*f.T.P, def);
        EXPECT_TRUE(editor.ToneLabel(5)->Chosen());
        EXPECT_TRUE(editor.BassLabel(4)->Chosen());
        EXPECT_TRUE(editor.BassCheck()->isChecked());
        EXPECT_EQ(editor.TypeEdit()->text(), "m7");
        EXPECT_EQ(editor.BaseFretBar()->value(), 3);
        // Loading and reading back without changes gives an equal ChordDef, so the name splits
        // into root, type and bass and joins again unchanged.
        EXPECT_EQ(editor.Result(), def);
    }
    FingeringEditor editor(*f.T.P, def);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // A root click drops the bass; the type is typed freely.
    QTest::mouseClick(editor.ToneLabel(3), Qt::LeftButton);
    QTest::mouseClick(editor.ToneLabel(7), Qt::LeftButton);
    // Clicking a root label unchecks the bass, so a later name has no bass until one is picked.
    EXPECT_FALSE(editor.BassCheck()->isChecked());
    editor.TypeEdit()->clear();
    QTest::keyClicks(editor.TypeEdit(), "7sus4");
    // Picking a bass label sets the slash part again, after the type was typed freely.
    QTest::mouseClick(editor.BassLabel(0), Qt::LeftButton);
    EXPECT_EQ(editor.Result().Name, "F#7sus4/C");
    // The summary shows the entry as it was loaded.
    EXPECT_EQ(editor.Summary()->text(), "Fret: 3   String1 .. String6: 0  1  0  2  0  3 ");
}

TEST(DictionaryWindows, PlaySoundsTheSelectedFingering)
{
    DictionaryFixture f;
    // Playing a guitar fingering must not change the chosen instrument, checked below.
    f.T.P->Instrument = QStringLiteral("Piano");
    ChordDef open;
    open.Name = QStringLiteral("C");
    open.Frets = {0, 0, 1, 0, 2, 3, -1};
    ChordDef barre = open;
    barre.BaseFret = 7;
    barre.Frets = {0, 1, 1, 2, 3, 3, 1};
    // H9 has no frets, so playing it cannot sound a shape.
    QList<ChordDef> defs{open, barre, ChordDef{QStringLiteral("H9"), 0, {}}};
    FingeringListDialog list(*f.T.P, defs, &defs, "Song Custom Guitar Chord Dictionary");
    // Row 1 is the barre at base fret 7; Play uses the selected row, not the first.
    list.List()->setCurrentRow(1);
    const int before = int(f.T.Midi.Messages().size());
    list.Play();
    // The barre at base fret 7 sounds string 1 at fret 8 (note 36 + 28 + 8); the open C
    // would sound string 4 at fret 2 (36 + 14 + 2).
    EXPECT_TRUE(Sent(f.T.Midi).mid(before).contains(NoteOn(72)));
    EXPECT_FALSE(Sent(f.T.Midi).mid(before).contains(NoteOn(52)));
    // Play also draws the fingering's diagram.
    EXPECT_FALSE(list.Diagram()->pixmap().isNull());
    EXPECT_EQ(f.T.P->Instrument, "Piano");
    list.List()->setCurrentRow(2);
    list.Play();
    // An entry without frets gives a message instead of notes.
    EXPECT_EQ(f.T.Msg.Texts(), QStringList({"Invalid Chord"}));
}

// With the ukulele chosen the dictionary window lists the ukulele's fingerings; its editor has
// four strings tuned G C E A, and the list is written to the user's own "Ukulele.dat".
TEST(DictionaryWindows, AnotherInstrumentsListHasItsStringsAndItsOwnFile)
{
    DictionaryFixture f;
    // Two ukulele shapes written before the instrument is chosen, so the list loads them from this
    // file.
    f.Write(QStringLiteral("Ukulele.dat"), QStringLiteral("{chord: C 0 0 0 3 1}\n{chord: Am 2 0 0 0 1}\n"));
    f.T.P->Instrument = QStringLiteral("ukulele");
    bool ran = false;
    WhenModal<FingeringListDialog>(
        [&](FingeringListDialog* list) {
            EXPECT_EQ(list->windowTitle(), "Global Ukulele (G C E A) Chord Dictionary");
            // The list keeps the file's order, C then Am.
            EXPECT_EQ(Items(list->List()), QStringList({"C", "Am"}));
            list->RunEditor = [&](FingeringEditor& editor) {
                editor.show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
                EXPECT_EQ(editor.windowTitle(), "Custom Ukulele (G C E A) Chord");
                // The fretboard follows the instrument: four strings here, and the summary prints
                // four values.
                EXPECT_EQ(editor.Board()->Strings(), 4);
                EXPECT_EQ(editor.Summary()->text(), "Fret: 0   String1 .. String4: 0  0  0  0 ");
                // Dm as 2 2 1 0: A D F A.
                Fretboard* board = editor.Board();
                QTest::mouseClick(board, Qt::LeftButton, {}, board->CellCentre(4, 3));
                QTest::mouseClick(board, Qt::LeftButton, {}, board->CellCentre(3, 3));
                QTest::mouseClick(board, Qt::LeftButton, {}, board->CellCentre(2, 2));
                EXPECT_EQ(editor.LiveName()->text(), "Dm");
                // The third string is C above middle C's octave below: 36 + 24, two frets up.
                EXPECT_TRUE(Sent(f.T.Midi).contains(NoteOn(36 + 24 + 2)));
                QTest::mouseClick(editor.FindButton(), Qt::LeftButton);
                return int(QDialog::Accepted);
            };
            list->Insert();
            // The editor's Dm goes in after the selected first row, ahead of Am.
            EXPECT_EQ(Items(list->List()), QStringList({"C", "Dm", "Am"}));
            // Counting from here leaves out the notes sent while clicking in the editor.
            const int before = int(f.T.Midi.Messages().size());
            list->Play();
            // A twice: the G string at fret 2 and the open A string, in unison.
            EXPECT_EQ(Sent(f.T.Midi).mid(before).count(NoteOn(36 + 31 + 2)), 2);
            EXPECT_TRUE(Sent(f.T.Midi).mid(before).contains(NoteOn(36 + 28 + 1)));
            EXPECT_FALSE(list->Diagram()->pixmap().isNull());
            QTest::mouseClick(list->findChild<QPushButton*>("bClose"), Qt::LeftButton);
        },
        &ran);
    f.Main->Action(QStringLiteral("mnuTGlobalChords"))->trigger();
    EXPECT_TRUE(ran);
    const QString disk = ReadBack(f.T.Path(QStringLiteral("Ukulele.dat")));
    // Dm is written with its four frets and the nut base fret as 1, in the same form the file was
    // read.
    EXPECT_TRUE(disk.contains("{chord: Dm 2 2 1 0 1}")) << disk.toStdString();
    EXPECT_TRUE(disk.contains("{chord: C 0 0 0 3 1}")) << disk.toStdString();
    // The guitar's dictionary is left as it was.
    EXPECT_EQ(f.T.P->GlobalDictionary.ChordDefs.size(), 2);
    // The new shape must not reach the guitar dictionary file.
    EXPECT_FALSE(f.Disk().contains("Dm"));
    // What prints for the ukulele now has the shape.
    const Instrument ukulele = *FindInstrument(QStringLiteral("ukulele"));
    // The ukulele dictionary now holds three shapes: C, Dm and Am.
    EXPECT_EQ(f.T.P->InstrumentDictionary(ukulele).size(), 3);
}

TEST(DictionaryWindows, ChordTypeDefinedRefusedAsDuplicateAndShownOnTwelveRoots)
{
    DictionaryFixture f;
    bool ran = false;
    int played = -1;
    WhenModal<ChordTypesDialog>(
        [&](ChordTypesDialog* types) {
            EXPECT_EQ(types->windowTitle(), "Chord Types Dictionary");
            // Type rows read description-(name); the first is the major triad.
            EXPECT_EQ(Items(types->List()).first(), "major triad-(maj)");
            types->List()->setCurrentRow(0);
            types->RunEditor = [](ChordTypeEditor& editor) {
                // The spaces around the name are trimmed, so the row and the file show sus4.
                editor.NameEdit()->setText(" sus4 ");
                editor.DescriptionEdit()->setText("suspended fourth");
                // The toggles are semitones above the root; 0, 5 and 7 are written as degrees 1 4
                // 5.
                for (int v : {0, 5, 7})
                    QTest::mouseClick(editor.Toggle(v), Qt::LeftButton);
                // A chosen toggle turns cyan; an unchosen one stays light grey.
                EXPECT_EQ(editor.Toggle(5)->palette().color(QPalette::Window), QColor(0, 255, 255));
                EXPECT_EQ(editor.Toggle(4)->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
                editor.Accept();
                return editor.result();
            };
            types->Insert();
            // The new type goes in after the selected row 0 and becomes the selection.
            EXPECT_EQ(Items(types->List())[1], "suspended fourth-(sus4)");
            EXPECT_EQ(types->List()->currentRow(), 1);

            // The same name in capitals is refused; the editor stays open.
            types->RunEditor = [](ChordTypeEditor& editor) {
                editor.NameEdit()->setText("SUS4");
                editor.DescriptionEdit()->setText("again");
                // The name check ignores case, so SUS4 matches sus4; Accept raises a message and
                // the editor stays open.
                editor.Accept();
                EXPECT_NE(editor.result(), int(QDialog::Accepted));
                return int(QDialog::Rejected);
            };
            types->Insert();
            // Three types from the file plus sus4; the refused one was not added.
            EXPECT_EQ(types->List()->count(), 4);

            // Stands in for showing the grid of the selected type on the twelve roots.
            types->RunGrid = [&](ChordGridWindow& grid) {
                grid.resize(640, 400);
                grid.show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
                grid.Canvas()->repaint();
                EXPECT_EQ(grid.windowTitle(), "Chord List");
                EXPECT_GT(grid.Drawn(), 0);
                const int before = int(f.T.Midi.Messages().size());
                // The first cell plays Csus4; below the chords nothing.
                EXPECT_EQ(grid.ClickAt(QPoint(20, 20)), 1);
                played = int(f.T.Midi.Messages().size()) - before;
                EXPECT_EQ(grid.ClickAt(QPoint(3, 3)), 0);
                const int last = grid.EntryAt(QPoint(grid.Canvas()->width() - 2, grid.Canvas()->height() - 2));
                // The grid has one entry per root, so no point maps past entry 12.
                EXPECT_TRUE(last == 0 || last <= 12);
            };
            types->Scale();
            QTest::mouseClick(types->findChild<QPushButton*>("bClose"), Qt::LeftButton);
        },
        &ran);
    f.Main->Action(QStringLiteral("mnuTChordTypes"))->trigger();
    EXPECT_TRUE(ran);
    EXPECT_EQ(f.T.Msg.Texts(), QStringList({"Main Alias Duplicate, try again"}));
    EXPECT_GT(played, 0);
    // The type list is written on close, with sus4 as degrees 1 4 5.
    EXPECT_TRUE(f.Disk().contains("{mode: \"sus4\" \"suspended fourth\" 1 4 5}")) << f.Disk().toStdString();
}

TEST(DictionaryWindows, PianoNamesAndSoundsTheKeys)
{
    DictionaryFixture f;
    PianoDialog piano(*f.T.P);
    piano.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&piano));
    EXPECT_EQ(piano.windowTitle(), "Piano Chord Search");
    PianoKeyboard* keys = piano.Keyboard();
    // Keys are numbered from 0, and key k sounds note 48 + k.
    auto press = [&](int k) { QTest::mouseClick(keys, Qt::LeftButton, {}, keys->KeyCentre(k)); };
    struct Step {
        int Key;
        QString Name;
    } steps[] = {{0, "Chord not found"}, {4, "Chord not found"}, {7, "Cmaj"},  {0, "Chord not found"},
                 {12, "Cmaj/E"},         {1, "Chord not found"}, {1, "Cmaj/E"}};
    for (const Step& s : steps) {
        press(s.Key);
        EXPECT_EQ(piano.ChordLabel()->text(), s.Name) << s.Key;
        EXPECT_EQ(Sent(f.T.Midi).contains(NoteOn(48 + s.Key)), true);
    }
    // Clear releases every held key and blanks the name.
    QTest::mouseClick(piano.findChild<QPushButton*>("bClear"), Qt::LeftButton);
    EXPECT_EQ(piano.ChordLabel()->text(), "");
    press(0);
    // Key 35 is the top key used here, note 83.
    press(35);
    const int before = int(f.T.Midi.Messages().size());
    // Play Chord sounds the held keys again, so both ends of the range appear among the new
    // messages.
    QTest::mouseClick(piano.findChild<QPushButton*>("bPlayChord"), Qt::LeftButton);
    QList<quint32> played = Sent(f.T.Midi).mid(before);
    EXPECT_TRUE(played.contains(NoteOn(48)));
    EXPECT_TRUE(played.contains(NoteOn(83)));
}

TEST(DictionaryWindows, SongFingeringsMarkTheSongChanged)
{
    DictionaryFixture f;
    SongWindow* song = f.Main->NewSongWindow();
    ASSERT_FALSE(song->Model().Modified);
    bool ran = false;
    WhenModal<FingeringListDialog>(
        [&](FingeringListDialog* list) {
            EXPECT_EQ(list->windowTitle(), "Song Custom Guitar Chord Dictionary");
            // Accepting at once adds the new all-open C.
            list->RunEditor = [](FingeringEditor&) { return int(QDialog::Accepted); };
            list->Insert();
            // Deleting the only line leaves the list empty.
            f.T.Msg.ScriptAnswer(Messages::Answer::Yes);
            list->Delete();
            EXPECT_EQ(list->List()->count(), 0);
            // With no rows left the list selects nothing, and Insert still works on the empty
            // list.
            EXPECT_EQ(list->List()->currentRow(), -1);
            list->Insert();
            QTest::mouseClick(list->findChild<QPushButton*>("bClose"), Qt::LeftButton);
        },
        &ran);
    song->Action(QStringLiteral("mnuTSongChords"))->trigger();
    EXPECT_TRUE(ran);
    // After delete and a new insert, the song holds one fingering, C.
    ASSERT_EQ(song->Model().ChordDefs.size(), 1);
    EXPECT_EQ(song->Model().ChordDefs[0].Name, "C");
    // Changes in the song's list mark the song modified, so the song asks to be saved.
    EXPECT_TRUE(song->Model().Modified);
    // The global dictionary was not touched.
    EXPECT_EQ(f.T.P->GlobalDictionary.ChordDefs.size(), 2);
}

TEST(DictionaryWindows, AFingeringDeletedFromTheSongsListStaysDeletedAfterSaving)
{
    DictionaryFixture f;
    // Fingerings are defined in two syntaxes, one with base-fret 1 and one without.
    SongWindow* song = f.Open("{define: G base-fret 1 frets 3 2 0 0 0 3}\r\n"
                              "{define A frets x 0 2 2 2 0}\r\n[G]la [A]lo\r\n");
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song->Model().ChordDefs.size(), 2);
    bool ran = false;
    WhenModal<FingeringListDialog>(
        [&](FingeringListDialog* list) {
            EXPECT_EQ(Items(list->List()), QStringList({"G", "A"}));
            list->List()->setCurrentRow(0);
            f.T.Msg.ScriptAnswer(Messages::Answer::Yes);
            list->Delete();
            QTest::mouseClick(list->findChild<QPushButton*>("bClose"), Qt::LeftButton);
        },
        &ran);
    song->Action(QStringLiteral("mnuTSongChords"))->trigger();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(song->Model().Modified);
    ASSERT_TRUE(song->SaveSongFile());
    // The fixture's Open evidently places the song at song.mlv, where the save writes it.
    const QString disk = ReadBack(f.T.Path("song.mlv"));
    // The deleted G's define line is gone after saving.
    EXPECT_FALSE(disk.contains("frets 3 2 0 0 0 3")) << disk.toStdString();
    // The kept A line is written back in its original form, with the lyrics and chord marks.
    EXPECT_TRUE(disk.contains("{define A frets x 0 2 2 2 0}")) << disk.toStdString();
    EXPECT_TRUE(disk.contains("[G]la [A]lo")) << disk.toStdString();
}
