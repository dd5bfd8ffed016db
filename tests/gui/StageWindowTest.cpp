// The stage: F11 and "Perform" open it, the keys a page turner sends move a screenful without
// losing a line, auto-scroll keeps the song's pace, the set list steps through an album, and
// playing along never touches the song.
#include "WindowFixture.h"

#include "gui/album/AlbumCommands.h"
#include "gui/album/AlbumWindow.h"
#include "gui/stage/StageWindow.h"
#include "midi/MidiPlayer.h"

#include <QAction>
#include <QApplication>

namespace {

// Builds a song with a {t:} title, then the extra text, then the given number of verses. Each
// verse has four lines with three chords, and a blank line follows each verse. For example,
// LongSong("Walk", 3) gives twelve lyric lines and three blank ones.
QString LongSong(const QString& title, int verses, const QString& extra = QString())
{
    // The extra text follows the title line directly, so it must end in its own newline, as the
    // {duration}, {tempo} and {time} lines passed in below do.
    QString text = QStringLiteral("{t:%1}\n%2").arg(title, extra);
    for (int v = 1; v <= verses; ++v) {
        for (int l = 1; l <= 4; ++l)
            text += QStringLiteral("[G]Line %1 of verse %2 [C]goes [D7]on\n").arg(l).arg(v);
        text += QStringLiteral("\n");
    }
    return text;
}

struct StageFixture : WindowFixture {
    SongWindow* Song = nullptr;
    StageWindow* Stage = nullptr;

    // Writes the text into the fixture's folder and opens it through the main window. The ASSERT
    // only returns from this helper, so each caller goes on whatever the result.
    void OpenSong(const QString& text, const QString& name = QStringLiteral("song.cho"))
    {
        Song = Main->OpenSongFile(Write(name, text));
        ASSERT_NE(Song, nullptr);
    }
    // F11 in the song window.
    void F11()
    {
        // The F11 shortcut is sent to the song window, which only gets keys while the main window
        // is active, so activation is awaited first.
        Main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Main.get()));
        QTest::keyClick(Song, Qt::Key_F11);
        // Any visible top-level StageWindow counts. If more than one is visible, the last one
        // listed wins, and none at all fails the fixture.
        Stage = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = dynamic_cast<StageWindow*>(w); s && s->isVisible())
                Stage = s;
        ASSERT_NE(Stage, nullptr);
        // Pins the stage to 1024 by 768 and lets the events run, so that View, LastTop and the
        // line layout the tests compare are measured at a known size.
        Stage->resize(1024, 768);
        QApplication::processEvents();
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(Stage, Qt::Key(key), mods);
        // Finishes any animated move right after the key, so that Top() can be read at once. The
        // last part of PageTurnerKeys sends a raw click instead and has to wait for the move.
        Stage->FinishMove();
    }
    QList<quint32> Clicks() const
    {
        // Keeps only MIDI note-on messages: the low byte is the status 0x99, and the third byte,
        // the velocity, is above zero, since a zero-velocity note-on ends a note. It collects each
        // message's second byte, the note number, in the order sent.
        QList<quint32> notes;
        for (const RecordingMidiOutput::Sent& s : T.Midi.Messages())
            if ((s.Message & 0xff) == 0x99 && ((s.Message >> 16) & 0xff) > 0)
                notes << ((s.Message >> 8) & 0xff);
        return notes;
    }
};

} // namespace

TEST(StageWindow, F11ShowsTheSongFullScreenAndEscapeGoesBack)
{
    StageFixture w;
    w.OpenSong(LongSong(QStringLiteral("Walk"), 3));
    // The stage is reached through the song window's mnuVStage action, whose shortcut is the F11
    // used by the fixture.
    QAction* stage = w.Song->Action(QStringLiteral("mnuVStage"));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->text(), QStringLiteral("&Stage"));
    EXPECT_EQ(stage->shortcut(), QKeySequence(Qt::Key_F11));
    w.F11();
    EXPECT_TRUE(w.Stage->isFullScreen());
    // The keys are shown on the first visit until one is pressed.
    EXPECT_TRUE(w.Stage->KeysShown());
    EXPECT_TRUE(w.Stage->CornerLines().value(0).startsWith(QStringLiteral("Page Down, Space")));
    w.Key(Qt::Key_Home);
    EXPECT_FALSE(w.Stage->KeysShown());
    w.Key(Qt::Key_Question);
    EXPECT_TRUE(w.Stage->KeysShown());
    w.Key(Qt::Key_Question);
    EXPECT_FALSE(w.Stage->KeysShown());
    ASSERT_NE(w.Stage->Sheet(), nullptr);
    EXPECT_EQ(w.Stage->Performed().SongTitle, QStringLiteral("Walk"));
    EXPECT_GT(w.Stage->Sheet()->Lines().size(), 12);
    // Escape may delete the stage as well as hide it. The QPointer goes null on deletion, so the
    // check below covers both cases.
    QPointer<StageWindow> stageWindow = w.Stage;
    w.Key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!stageWindow || !stageWindow->isVisible());
}

TEST(StageWindow, PageTurnerKeysMoveAScreenfulAndBack)
{
    StageFixture w;
    // Saved before the song opens, so the stage starts on one page, the layout that NextScreenTop
    // and PreviousScreenTop are compared against.
    w.T.Settings.Save(QStringLiteral("Stage"), QStringLiteral("TwoPages"), QStringLiteral("0"));
    w.OpenSong(LongSong(QStringLiteral("Long"), 30));
    w.F11();
    const StageSheet& sheet = *w.Stage->Sheet();
    const double view = w.Stage->View();
    // Thirty verses must reach well past two screens, or the forward keys would stop at LastTop
    // and the strict increases below would fail.
    ASSERT_GT(w.Stage->LastTop(), 2 * view);
    for (const int key : {Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Down, Qt::Key_Right}) {
        const double before = w.Stage->Top();
        w.Key(key);
        // Each forward key must land exactly where NextScreenTop puts the next screen, starting
        // from the current top. PageDown, Space, Down and Right all turn a full screen, not a
        // line.
        EXPECT_EQ(w.Stage->Top(), NextScreenTop(sheet.Lines(), before, view, sheet.Height())) << key;
        EXPECT_GT(w.Stage->Top(), before) << key;
    }
    for (const int key : {Qt::Key_PageUp, Qt::Key_Up, Qt::Key_Left}) {
        const double before = w.Stage->Top();
        w.Key(key);
        EXPECT_EQ(w.Stage->Top(), PreviousScreenTop(sheet.Lines(), before, view, sheet.Height())) << key;
        EXPECT_LT(w.Stage->Top(), before) << key;
    }
    w.Key(Qt::Key_End);
    EXPECT_EQ(w.Stage->Top(), w.Stage->LastTop());
    w.Key(Qt::Key_Home);
    EXPECT_EQ(w.Stage->Top(), 0);
    // A turn moves, and ends, within the eye's 200 ms.
    QTest::keyClick(w.Stage, Qt::Key_PageDown);
    QTest::qWait(250);
    EXPECT_EQ(w.Stage->Top(), NextScreenTop(sheet.Lines(), 0, view, sheet.Height()));
}

TEST(StageWindow, AutoScrollKeepsTheSongsPaceAndAPageKeyPausesIt)
{
    StageFixture w;
    w.OpenSong(LongSong(QStringLiteral("Timed"), 20, QStringLiteral("{duration: 1:40}\n")));
    w.F11();
    w.Key(Qt::Key_S);
    ASSERT_TRUE(w.Stage->Scrolling());
    // The song's {duration: 1:40} is 100 seconds. Ten seconds of scrolling therefore moves a tenth
    // of the way from 0 to LastTop.
    w.Stage->ScrollBy(10000); // a tenth of the song's 100 seconds
    EXPECT_NEAR(w.Stage->Top(), w.Stage->LastTop() * 0.1, 1);
    w.Key(Qt::Key_Plus);
    EXPECT_EQ(w.Stage->SpeedPercent(), 110);
    const double at = w.Stage->Top();
    w.Stage->ScrollBy(10000);
    // With Plus at 110%, the same ten seconds covers 11% of LastTop instead of 10%.
    EXPECT_NEAR(w.Stage->Top() - at, w.Stage->LastTop() * 0.11, 1);
    EXPECT_TRUE(w.Stage->CornerLines().contains(QStringLiteral("Scrolling 110%")));
    // A page key during auto-scroll stops it. The ScrollBy that follows must then leave Top
    // unchanged.
    w.Key(Qt::Key_PageDown);
    EXPECT_FALSE(w.Stage->Scrolling());
    const double paused = w.Stage->Top();
    w.Stage->ScrollBy(10000);
    EXPECT_EQ(w.Stage->Top(), paused);
    // It stops at the end.
    w.Key(Qt::Key_S);
    // A scroll far longer than the song stops at LastTop and turns scrolling off, instead of
    // running past the end.
    w.Stage->ScrollBy(1000000);
    EXPECT_EQ(w.Stage->Top(), w.Stage->LastTop());
    EXPECT_FALSE(w.Stage->Scrolling());
}

TEST(StageWindow, PlayingAlongNeverTouchesTheSong)
{
    StageFixture w;
    const QString text = QStringLiteral("{t:Key}\n{key: G}\n[G]one [C]two [D7]three\n");
    w.OpenSong(text);
    const QString path = w.Song->Document().Path();
    w.F11();
    // Each T raises the stage's transposition by a semitone, so two presses turn the G chord into
    // A.
    w.Key(Qt::Key_T);
    w.Key(Qt::Key_T);
    EXPECT_EQ(w.Stage->Transposed(), 2);
    EXPECT_EQ(w.Stage->Performed().Lines.last().Chords.value(0).Chord, QStringLiteral("A"));
    w.Key(Qt::Key_C);
    // C adds a capo fret. The shape shown is then a semitone under the sounding A, and that shape
    // is spelled Ab.
    EXPECT_EQ(w.Stage->Capo(), 1);
    // Shapes with the capo: a semitone under the chords played, spelled as their key is.
    EXPECT_EQ(w.Stage->Performed().Lines.last().Chords.value(0).Chord, QStringLiteral("Ab"));
    EXPECT_TRUE(w.Stage->CornerLines().contains(QStringLiteral("Transpose +2 · Capo 1")));
    // Shift+T lowers the transposition by one, from +2 to +1.
    w.Key(Qt::Key_T, Qt::ShiftModifier);
    EXPECT_EQ(w.Stage->Transposed(), 1);
    // Transposing and the capo change only the stage's performed copy. The document, the window's
    // modified mark, the model's G chord and the bytes on disk all stay as they were opened.
    EXPECT_FALSE(w.Song->Document().Modified());
    EXPECT_FALSE(w.Song->isWindowModified());
    EXPECT_EQ(w.Song->Model().Lines.last().Chords.value(0).Chord, QStringLiteral("G"));
    EXPECT_EQ(ReadBytes(path), text.toUtf8());
}

TEST(StageWindow, SizeSchemeDiagramsAndPagesAreRemembered)
{
    StageFixture w;
    w.OpenSong(LongSong(QStringLiteral("Look"), 4));
    w.F11();
    const double zoom = w.Stage->Zoom();
    const int lines = int(w.Stage->Sheet()->Lines().size());
    // Each Ctrl+Plus multiplies the zoom by 1.1, so two presses give 1.21 times the start. The
    // Ctrl+Minus that follows divides once, leaving 1.1 times the start.
    w.Key(Qt::Key_Plus, Qt::ControlModifier);
    w.Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(w.Stage->Zoom(), zoom * 1.21, 0.001);
    EXPECT_GE(int(w.Stage->Sheet()->Lines().size()), lines); // larger type wraps sooner
    w.Key(Qt::Key_Minus, Qt::ControlModifier);
    // B, D and W toggle the dark scheme, the chord diagrams and two pages. TwoPages is read back
    // rather than assumed, because its starting value is not fixed by this test.
    w.Key(Qt::Key_B);
    w.Key(Qt::Key_D);
    w.Key(Qt::Key_W);
    const bool two = w.Stage->TwoPages();
    EXPECT_TRUE(w.Stage->Dark());
    EXPECT_FALSE(w.Stage->DiagramsShown());
    // Reads what the stage saved under the Stage section of the settings. This is the store that
    // the next F11 starts from.
    auto setting = [&w](const char* key) {
        return w.T.Settings.Get(QStringLiteral("Stage"), QString::fromLatin1(key), QString());
    };
    EXPECT_NEAR(setting("Zoom").toDouble(), zoom * 1.1, 0.001);
    EXPECT_EQ(setting("Dark"), QStringLiteral("1"));
    EXPECT_EQ(setting("Diagrams"), QStringLiteral("0"));
    EXPECT_EQ(setting("TwoPages"), two ? QStringLiteral("1") : QStringLiteral("0"));
    w.Key(Qt::Key_Escape);
    // The next stage starts as this one was left.
    w.F11();
    EXPECT_FALSE(w.Stage->KeysShown());
    EXPECT_NEAR(w.Stage->Zoom(), zoom * 1.1, 0.001);
    EXPECT_TRUE(w.Stage->Dark());
    EXPECT_FALSE(w.Stage->DiagramsShown());
    EXPECT_EQ(w.Stage->TwoPages(), two);
}

TEST(StageWindow, CountInAndMetronomeClickAtTheSongsTempo)
{
    StageFixture w;
    // Opens MIDI output 0, so that the metronome's clicks are recorded in T.Midi for Clicks() to
    // read.
    w.T.P->Player().MidiOpen(0);
    w.OpenSong(LongSong(QStringLiteral("Click"), 10, QStringLiteral("{tempo: 120}\n{time: 3/4}\n")));
    w.F11();
    w.Key(Qt::Key_I);
    w.Key(Qt::Key_M);
    EXPECT_TRUE(w.Stage->CornerLines().contains(QStringLiteral("Count-in · Metronome at 120 bpm")));
    // With count-in on, S starts the count and not the scroll. Scrolling begins only after a full
    // bar.
    w.Key(Qt::Key_S);
    EXPECT_TRUE(w.Stage->CountingIn());
    EXPECT_FALSE(w.Stage->Scrolling());
    // In 3/4, S gives the first beat of the count-in, and these two Beat calls complete the bar.
    // That makes three clicks: 76 on the accented first beat, then 77 twice.
    w.Stage->Beat();
    w.Stage->Beat();
    // A bar of three, the first accented; then the song scrolls and the metronome goes on.
    EXPECT_FALSE(w.Stage->CountingIn());
    EXPECT_TRUE(w.Stage->Scrolling());
    EXPECT_EQ(w.Clicks(), (QList<quint32>{76, 77, 77}));
    w.Stage->Beat();
    w.Stage->Beat();
    EXPECT_EQ(w.Clicks().size(), 5);
    // The fourth click, the first beat of the next bar, is accented again with 76.
    EXPECT_EQ(w.Clicks()[3], 76u);
    w.Key(Qt::Key_S); // pause: no more clicks
    w.Stage->Beat();
    EXPECT_EQ(w.Clicks().size(), 5);
}

// An album of five songs, paged through end to end from "Perform".
TEST(StageWindow, TheSetListStepsThroughTheAlbum)
{
    StageFixture w;
    // Pins one page and zoom 2 before the album opens, so that the number of PageDown turns
    // through the set does not depend on what earlier tests saved.
    w.T.Settings.Save(QStringLiteral("Stage"), QStringLiteral("TwoPages"), QStringLiteral("0"));
    w.T.Settings.Save(QStringLiteral("Stage"), QStringLiteral("Zoom"), QStringLiteral("2"));
    QStringList names = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"), QStringLiteral("Four"),
                         QStringLiteral("Five")};
    QString list;
    for (const QString& n : names) {
        // The third song has 25 verses, so it takes several screens, while the others have only
        // two verses each.
        w.Write(n + QStringLiteral(".cho"), LongSong(n, n == QLatin1String("Three") ? 25 : 2));
        list += n + QStringLiteral(".cho\r\n");
    }
    const QString album = w.Write(QStringLiteral("Set.abm"), list);
    bool shown = false;
    // Everything runs inside the callback that shows the album window, because OpenAlbum calls it.
    // The flag below confirms that it ran.
    w.Main->Albums().SetShow([&](AlbumWindow& a) {
        shown = true;
        a.show();
        QAction* perform = a.Action(QStringLiteral("mnuAPerform"));
        ASSERT_NE(perform, nullptr);
        EXPECT_EQ(perform->text(), QStringLiteral("Pe&rform"));
        StageWindow* stage = a.Perform();
        ASSERT_NE(stage, nullptr);
        stage->resize(1024, 768);
        QApplication::processEvents();
        w.Stage = stage;
        EXPECT_EQ(stage->Songs(), 5);
        EXPECT_EQ(stage->Current(), 0);
        // The corner names the position in the set and the next title. At the last song, the
        // "Next" part is gone.
        EXPECT_EQ(stage->CornerLines().value(0), QStringLiteral("1 / 5 · Next: Two"));
        w.Key(Qt::Key_N);
        EXPECT_EQ(stage->Current(), 1);
        EXPECT_EQ(stage->Performed().SongTitle, QStringLiteral("Two"));
        w.Key(Qt::Key_P);
        EXPECT_EQ(stage->Current(), 0);
        // Ctrl+PageDown and Ctrl+PageUp change songs just as N and P do.
        w.Key(Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(stage->Current(), 1);
        w.Key(Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(stage->Current(), 0);
        // Paging on from each song's last page turns into the next song, the long one a
        // screenful at a time; the last song stays at its end.
        QList<int> visited{0};
        int turns = 0;
        // The cap of 200 turns ends the loop even if paging never stops. The loop breaks once a
        // PageDown changes neither the song nor the top, which happens only at the end of the last
        // song.
        while (turns++ < 200) {
            const int before = stage->Current();
            const double top = stage->Top();
            w.Key(Qt::Key_PageDown);
            if (stage->Current() != before) {
                EXPECT_EQ(stage->Current(), before + 1);
                // Moving on to a new song always starts it from the top.
                EXPECT_EQ(stage->Top(), 0);
                visited << stage->Current();
            } else if (stage->Top() == top) {
                break;
            }
        }
        EXPECT_EQ(visited, (QList<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(stage->Current(), 4);
        EXPECT_EQ(stage->CornerLines().value(0), QStringLiteral("5 / 5"));
        stage->close();
        // Clears the album's changed flag, so that closing the album window asks no save question.
        w.Main->Albums().Current().Modified = false;
        a.close();
    });
    w.Main->Albums().OpenAlbum(album);
    EXPECT_TRUE(shown);
}
