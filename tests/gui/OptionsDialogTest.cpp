// The options dialog: its effect on the windows, the default song when none is open, the
// font choosers and the test chord.
#include "WindowFixture.h"

#include "app/StartUp.h"
#include "gui/print/OptionsDialog.h"
#include "gui/print/PageSetupDialog.h"
#include "library/SongLibrary.h"
#include "midi/MidiPlayer.h"
#include "song/SongFile.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace {

// Runs the action while the modal options dialog is handled by the given steps.
template <class Steps>
void WithOptions(QAction* action, Steps steps)
{
    WithModal<OptionsDialog>(action, steps, "the options dialog");
}

// Collects the note numbers of every note-on the recording output received. The status nibble 0x90
// marks a note-on, byte 1 holds the note and byte 2 the velocity. A note-on with velocity 0 counts
// as a note-off in MIDI, so it is left out.
QList<int> NotesOn(const RecordingMidiOutput& midi)
{
    QList<int> notes;
    for (const auto& sent : midi.Messages())
        if ((sent.Message & 0xF0) == 0x90 && ((sent.Message >> 16) & 0xFF) > 0)
            notes << int((sent.Message >> 8) & 0xFF);
    return notes;
}

} // namespace

// Each choice in the dialog is checked below against one result: notation button 2 gives "Do" in
// the status bar and settings, instrument button 2 gives "Piano", output button 1 sets LyricsOnly,
// chord size button 0 gives ChordSize 0, clearing filter 3 clears PrintSeventhFlag, and diagram
// style 1 sets ChordBookDiagrams.
TEST(OptionsDialog, OkChangesTheNotationTheStatusBarAndTheSongsDiagrams)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Notes}\n[C]one [G]two\n"));
    ASSERT_NE(song, nullptr);
    QAction* options = song->Action(QStringLiteral("mnuTOptions"));
    ASSERT_NE(options, nullptr);
    auto* panel1 = w.Main->findChild<QLabel*>(QStringLiteral("Panel1"));
    ASSERT_NE(panel1, nullptr);
    const QList<SongLine> lines = song->Model().Lines;

    WithOptions(options, [](OptionsDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Options"));
        // The note about the default song only shows when no song window is open (compare the test
        // without a song window).
        EXPECT_FALSE(d.SongNote()->isVisibleTo(&d)) << "a song is open";
        d.NoteStyle()->button(2)->setChecked(true);
        d.InstrumentGroup()->button(2)->setChecked(true);
        d.Output()->button(1)->setChecked(true);
        d.ChordSize()->button(0)->setChecked(true);
        d.Filter(3)->setChecked(false);
        EXPECT_TRUE(d.DiagramStyle()->button(0)->isChecked()) << "the usual style by default";
        d.DiagramStyle()->button(1)->setChecked(true);
        d.Button(QStringLiteral("cmdOK"))->click();
    });
    EXPECT_TRUE(w.T.P->ChordBookDiagrams);
    EXPECT_EQ(w.T.Settings.Get(QStringLiteral("Public"), QStringLiteral("ChordBookDiagrams"), QString()),
              QStringLiteral("true"));
    EXPECT_EQ(panel1->text(), QStringLiteral("Do Re Mi ..."));
    EXPECT_EQ(w.T.P->ChordNotation, QStringLiteral("Do"));
    EXPECT_EQ(w.T.Settings.Get(QStringLiteral("Public"), QStringLiteral("Modo Acordes"), QString()),
              QStringLiteral("Do"));
    EXPECT_EQ(w.T.Settings.Get(QStringLiteral("Public"), QStringLiteral("Instrument"), QString()),
              QStringLiteral("Piano"));
    EXPECT_EQ(w.T.Settings.Get(QStringLiteral("Public"), QStringLiteral("LyricsOnly"), QString()),
              QStringLiteral("true"));
    EXPECT_EQ(song->Model().ChordSize, 0);
    EXPECT_FALSE(song->Model().PrintSeventhFlag);
    EXPECT_TRUE(song->Model().Lines == lines) << "the song text is untouched";

    // Cancel after changing a font: the song's styles are as they were.
    const TextStyles before = *song->Model().Styles;
    WithOptions(options, [](OptionsDialog& d) {
        // Replacing AskFont means no real font dialog opens and blocks the test. The font label
        // then shows the picked size after a comma and two spaces.
        d.AskFont = [](const QFont&, QWidget*) { return std::optional<QFont>(QFont(QStringLiteral("Courier"), 20)); };
        d.Button(QStringLiteral("bChange"))->click();
        EXPECT_TRUE(d.FontName()->text().contains(QStringLiteral(",  20"))) << d.FontName()->text().toStdString();
        d.Button(QStringLiteral("cmdCancel"))->click();
    });
    // Cancel must drop the font picked through bChange, even though the label already showed it.
    EXPECT_EQ(*song->Model().Styles, before);
}

// Apply with a song open changes that song; new songs change only when the box says so.
TEST(OptionsDialog, ApplyOnASongLeavesNewSongsAloneUnlessAsked)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Margins}\n{left_margin: 2000}\n[C]one\n"));
    ASSERT_NE(song, nullptr);
    Song fresh;
    ASSERT_TRUE(LoadFile(fresh, QString(), w.T.P->Io())); // makes the default song file
    const QByteArray before = ReadBytes(w.T.P->DefaultSongFile());
    QAction* options = song->Action(QStringLiteral("mnuTOptions"));
    WithOptions(options, [](OptionsDialog& d) {
        EXPECT_TRUE(d.UseForNewSongsBox()->isVisibleTo(&d));
        EXPECT_FALSE(d.UseForNewSongsBox()->isChecked());
        d.InstrumentGroup()->button(2)->setChecked(true);
        d.ChordSize()->button(2)->setChecked(true);
        // Apply is pressed before OK so both buttons run with the box unchecked; neither may write
        // the default song.
        d.Button(QStringLiteral("cmdApply"))->click();
        d.Button(QStringLiteral("cmdOK"))->click();
    });
    EXPECT_EQ(w.T.P->Instrument, QStringLiteral("Piano"));
    EXPECT_EQ(song->Model().ChordSize, 2);
    EXPECT_EQ(ReadBytes(w.T.P->DefaultSongFile()), before);

    WithOptions(options, [](OptionsDialog& d) {
        // With the box checked, OK writes the default song from the open song. The margin of 2000
        // from the song's own {left_margin} directive goes along, not only the fields changed in
        // the dialog.
        d.UseForNewSongsBox()->setChecked(true);
        d.Button(QStringLiteral("cmdOK"))->click();
    });
    Song next;
    ASSERT_TRUE(LoadFile(next, QString(), w.T.P->Io()));
    EXPECT_EQ(next.ChordSize, 2);
    EXPECT_EQ(next.MarginLeft, 2000);
}

TEST(OptionsDialog, WithoutASongWindowItAppliesToTheDefaultSong)
{
    WindowFixture w;
    ASSERT_TRUE(w.Main->SongWindows().isEmpty());
    // With no song window, the action comes from the main window and the dialog works on the
    // default song.
    QAction* options = w.Main->findChild<QAction*>(QStringLiteral("mnuTOptions"));
    ASSERT_NE(options, nullptr);
    WithOptions(options, [](OptionsDialog& d) {
        EXPECT_TRUE(d.SongNote()->isVisibleTo(&d));
        // The note names the default song file in quotes.
        EXPECT_TRUE(d.SongNote()->text().contains(QStringLiteral("\"Default.mlv\"")));
        d.ChordSize()->button(2)->setChecked(true);
        // A face the machine lacks is taken as chosen and shown in a stand-in.
        d.AskFont = [](const QFont&, QWidget*) {
            return std::optional<QFont>(QFont(QStringLiteral("No Such Face Anywhere"), 13));
        };
        d.Button(QStringLiteral("bChange"))->click();
        d.Button(QStringLiteral("cmdOK"))->click();
    });
    Song fresh;
    ASSERT_TRUE(LoadFile(fresh, QString(), w.T.P->Io()));
    EXPECT_EQ(fresh.ChordSize, 2);
    // Styles is checked before its first item is read; on an empty list, value(0) would give a
    // default item rather than fail.
    ASSERT_TRUE(fresh.Styles);
    EXPECT_EQ(fresh.Styles->Items.value(0).Name, QStringLiteral("No Such Face Anywhere"));
    EXPECT_EQ(fresh.Styles->Items.value(0).Size, 13);
}

// Test plays what the sliders show without storing it; Apply then stores it.
TEST(OptionsDialog, TestPlaysTheSlidersValuesBeforeApplyAndKeepsTheStoredOnes)
{
    TestProgram t(2);
    // The player must be open for the test chord to reach the recording MIDI output.
    t.P->Player().StartUp();
    ASSERT_TRUE(t.P->Player().IsOpen());
    Song song;
    ResetToLoadDefaults(song, t.Settings);
    OptionsDialog dialog(*t.P, song, false);
    EXPECT_EQ(dialog.MidiDevices()->itemText(0), QStringLiteral("Midi Mapper"));
    // One entry for each of the 128 MIDI program numbers.
    EXPECT_EQ(dialog.Patch(false)->count(), 128);
    dialog.Sustain(false)->setValue(7);
    dialog.Delay(false)->setValue(5);
    dialog.Patch(false)->setCurrentIndex(40);
    // The player's timings before Test, to show later that Test does not change them.
    const PlaybackTimings stored = t.P->Player().Timings();
    const qint64 start = t.Time.NowMs();
    dialog.Button(QStringLiteral("TestGuitar"))->click();
    EXPECT_EQ(NotesOn(t.Midi), (QList<int>{36, 40, 43, 48}));
    // Sustain slider 7 stands for 700 ms (the slider value times 100), measured on the program's
    // clock.
    EXPECT_GE(t.Time.NowMs() - start, 700) << "the slider's sustain was played";
    EXPECT_EQ(t.P->Player().Timings().GuitarSustain, stored.GuitarSustain);
    // Test played patch 40 from the combo, but the player keeps its stored patch 24.
    EXPECT_EQ(t.P->Player().GuitarPatch(), 24);
    // Nothing reaches the settings until Apply.
    EXPECT_FALSE(t.Settings.Has(QStringLiteral("Midi"), QStringLiteral("GuitarSustain")));

    dialog.Sustain(false)->setValue(3);
    // Apply stores the sliders at the same scale: sustain 3 is saved as "300", and the patch index
    // 40 as "40".
    dialog.Apply();
    EXPECT_EQ(t.Settings.Get(QStringLiteral("Midi"), QStringLiteral("GuitarSustain"), QString()),
              QStringLiteral("300"));
    EXPECT_EQ(t.Settings.Get(QStringLiteral("Midi"), QStringLiteral("GuitarPatch"), QString()), QStringLiteral("40"));
}

TEST(OptionsDialog, ASettingsFileThatCannotBeWrittenIsSaidOnApplyAndOkAndTheValuesApply)
{
    TestProgram t;
    QTemporaryDir dir;
    // A folder on the way to the file is a file: no write gets through, not even the superuser's.
    WriteBytes(dir.filePath("config"), "not a folder");
    // The file would sit inside "config", which is an ordinary file, so the write fails.
    const QString path = dir.filePath("config/MelvanoManager.ini");
    IniSettingsStore settings(path);
    // The program gets its own settings store on the broken path, but keeps the test's message
    // sink, clock and MIDI output, so messages land in t.Msg.
    Program p(Program::Services{&t.Msg, &settings, &t.Time, &t.Midi});
    p.ProgramFolder = t.Folder.path();
    StartUp::ReadStartUpSettings(p);
    Song song;
    ResetToLoadDefaults(song, settings);
    OptionsDialog dialog(p, song, false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // Apply must leave the dialog open and OK must close it; both must report the failed save.
    const struct {
        const char* Button;
        bool StaysOpen;
    } presses[] = {{"cmdApply", true}, {"cmdOK", false}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.Button);
        // Messages are cleared on each round, so the count covers only this press.
        t.Msg.Clear();
        // The same choices are set again on each round, so OK has changes to save after Apply.
        dialog.NoteStyle()->button(2)->setChecked(true);
        dialog.ChorusLabel()->setChecked(true);
        dialog.Button(QString::fromLatin1(press.Button))->click();
        // Several settings are written on each press, but only one message may come out.
        ASSERT_EQ(t.Msg.All().size(), 1) << "one message for all the settings";
        EXPECT_EQ(t.Msg.All()[0].Text,
                  QStringLiteral("The settings could not be saved in the file \"%1\": %2 is a file, not a folder. "
                                 "The new settings apply until you close the program.")
                      .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(dir.filePath("config"))));
        // The failed save neither keeps OK's dialog open nor closes Apply's.
        EXPECT_EQ(dialog.isVisible(), press.StaysOpen);
        // The values take effect in memory even though the file could not be written.
        EXPECT_EQ(p.ChordNotation, QStringLiteral("Do")) << "the values apply for this run";
        EXPECT_TRUE(p.ChorusLabelOnly);
    }
}

TEST(OptionsDialog, TheInstrumentButtonsAndPageSetupSayWhenTheSettingsFileCannotBeWritten)
{
    TestProgram t;
    QTemporaryDir dir;
    WriteBytes(dir.filePath("config"), "not a folder");
    IniSettingsStore settings(dir.filePath("config/MelvanoManager.ini"));
    Program p(Program::Services{&t.Msg, &settings, &t.Time, &t.Midi});
    p.ProgramFolder = t.Folder.path();
    StartUp::ReadStartUpSettings(p);
    MainWindow main(p);
    main.DisableSystemPrinters();
    main.show();
    WriteBytes(t.Path("song.mlv"), "{t:Setup}\nsome [C]words\n");
    SongWindow* song = main.OpenSongFile(t.Path("song.mlv"));
    ASSERT_NE(song, nullptr);
    const QString said = QStringLiteral("The settings could not be saved in the file \"%1\"")
                             .arg(QDir::toNativeSeparators(dir.filePath("config/MelvanoManager.ini")));

    // Each command changes one setting. Applied checks that the change took effect, and the loop
    // checks that exactly one message reports the failed save.
    const struct {
        const char* Command;
        std::function<void()> Run;
        std::function<bool()> Applied;
    } commands[] = {
        {"the piano button", [&] { main.Button(QStringLiteral("bPiano"))->trigger(); },
         [&] { return p.Instrument == QLatin1String("Piano"); }},
        {"page setup",
         [&] {
             bool ran = false;
             // The handler is armed before the action runs, because the modal page setup dialog
             // blocks inside trigger(). ran shows that the handler ran.
             WhenModal<PageSetupDialog>(
                 [](PageSetupDialog* d) {
                     d->ColorPrinting()->setChecked(true);
                     d->OkButton()->click();
                 },
                 &ran);
             song->Action(QStringLiteral("mnuFPageSetup"))->trigger();
             EXPECT_TRUE(ran);
         },
         [&] { return p.ColorPrintingFlag; }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.Command);
        t.Msg.Clear();
        c.Run();
        EXPECT_TRUE(c.Applied());
        ASSERT_EQ(t.Msg.All().size(), 1);
        EXPECT_TRUE(t.Msg.All()[0].Text.startsWith(said)) << t.Msg.All()[0].Text.toStdString();
    }
    song->Model().Modified = false;
}

// The library's folders are named in Options too: added, removed, saved on Apply, and the
// library told.
TEST(OptionsDialog, TheLibraryTabNamesTheLibrarysFolders)
{
    TestProgram t;
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("songs"));
    QDir().mkpath(dir.filePath("more"));
    // The canonical form is stored, matching the form the dialog keeps for added folders (see
    // expected).
    SetLibraryFolders(t.Settings, {QFileInfo(dir.filePath("songs")).canonicalFilePath()});
    Song song;
    ResetToLoadDefaults(song, t.Settings);
    OptionsDialog dialog(*t.P, song, false);
    QStringList told;
    int calls = 0;
    dialog.OnLibraryFolders = [&](const QStringList& folders) {
        told = folders;
        ++calls;
    };
    // The answers are taken in order: a real folder, an empty answer as a cancel, and a folder
    // that does not exist. Only the first adds a row, so the list goes from 1 to 2.
    QStringList answers = {dir.filePath("more"), QString(), dir.filePath("missing")};
    dialog.AskFolder = [&](QWidget*) { return answers.takeFirst(); };
    QListWidget* list = dialog.LibraryFolderList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 1);
    auto* add = dialog.findChild<QPushButton*>(QStringLiteral("cmdAddLibraryFolder"));
    auto* remove = dialog.findChild<QPushButton*>(QStringLiteral("cmdRemoveLibraryFolder"));
    ASSERT_TRUE(add && remove);
    add->click(); // a folder
    add->click(); // cancelled
    add->click(); // no folder at all
    EXPECT_EQ(list->count(), 2);
    // Removing the first, original folder leaves only "more".
    list->item(0)->setSelected(true);
    remove->click();
    const QStringList expected = {QFileInfo(dir.filePath("more")).canonicalFilePath()};
    // Before Apply, the settings still hold the one original folder and the library hook has not
    // been called.
    EXPECT_TRUE(LibraryFolders(t.Settings).size() == 1 && calls == 0) << "nothing is saved before Apply";
    dialog.Apply();
    EXPECT_EQ(LibraryFolders(t.Settings), expected);
    EXPECT_EQ(told, expected);
    // The folder list is the same as the one just saved, so calls stays at 1.
    dialog.Apply(); // unchanged: the library is not told again
    EXPECT_EQ(calls, 1);
}

// Any fretted instrument or a tuning of one's own, and what a capo song shows: saved on Apply;
// a tuning that is none is said and changes nothing.
TEST(OptionsDialog, OtherInstrumentsTuningsAndTheCapoChords)
{
    TestProgram t;
    Song song;
    ResetToLoadDefaults(song, t.Settings);
    {
        OptionsDialog dialog(*t.P, song, false);
        // The other-instrument list is enabled only while instrument button 3 is chosen.
        EXPECT_FALSE(dialog.OtherInstrument()->isEnabled());
        dialog.InstrumentGroup()->button(3)->click();
        EXPECT_TRUE(dialog.OtherInstrument()->isEnabled());
        dialog.OtherInstrument()->setCurrentIndex(dialog.OtherInstrument()->findData(QStringLiteral("mandolin")));
        // The tuning field is enabled only for the "custom" entry, not for a named instrument such
        // as "mandolin".
        EXPECT_FALSE(dialog.Tuning()->isEnabled());
        dialog.CapoChords()->setCurrentIndex(dialog.CapoChords()->findData(QStringLiteral("both")));
        dialog.Apply();
    }
    EXPECT_EQ(t.P->Instrument, QStringLiteral("mandolin"));
    EXPECT_EQ(t.P->CapoChords, QStringLiteral("both"));
    EXPECT_EQ(t.Settings.Get(QStringLiteral("Public"), QStringLiteral("Instrument"), QString()),
              QStringLiteral("mandolin"));
    EXPECT_EQ(t.Settings.Get(QStringLiteral("Public"), QStringLiteral("CapoChords"), QString()),
              QStringLiteral("both"));
    {
        // Shown again as chosen; a custom tuning that is none keeps the mandolin.
        OptionsDialog dialog(*t.P, song, false);
        EXPECT_EQ(dialog.InstrumentGroup()->checkedId(), 3);
        EXPECT_EQ(dialog.OtherInstrument()->currentData().toString(), QStringLiteral("mandolin"));
        dialog.OtherInstrument()->setCurrentIndex(dialog.OtherInstrument()->findData(QStringLiteral("custom")));
        EXPECT_TRUE(dialog.Tuning()->isEnabled());
        // This tuning is refused on Apply: one message is shown and the instrument stays
        // "mandolin".
        dialog.Tuning()->setText(QStringLiteral("E2 H2 D3"));
        dialog.Apply();
        EXPECT_EQ(t.P->Instrument, QStringLiteral("mandolin"));
        EXPECT_EQ(t.Msg.Texts().size(), 1);
        // A valid tuning sets the instrument to "custom" and saves the tuning text as typed.
        dialog.Tuning()->setText(QStringLiteral("D2 A2 D3 G3 B3 E4"));
        dialog.Apply();
    }
    EXPECT_EQ(t.P->Instrument, QStringLiteral("custom"));
    EXPECT_EQ(t.P->Tuning, QStringLiteral("D2 A2 D3 G3 B3 E4"));
    EXPECT_EQ(t.Settings.Get(QStringLiteral("Public"), QStringLiteral("Tuning"), QString()),
              QStringLiteral("D2 A2 D3 G3 B3 E4"));
}
