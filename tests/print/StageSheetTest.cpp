// The song on the stage: one column laid out as the print lays it out, page turns that never
// lose a line, and the pace of auto-scrolling.

#include "PrintTestSupport.h"
#include "platform/RecordingSurface.h"
#include "print/StageSheet.h"
#include "song/SongFormat.h"

#include <gtest/gtest.h>

namespace {

struct StageFixture : ::testing::Test {
    PrintTables t;
    // Every test fails at once if the shipped dictionary cannot be loaded.
    void SetUp() override { ASSERT_TRUE(t.LoadShippedDictionary()); }
    Song Read(const QString& text) { return t.Read(text); }
    // Each verse has a comment line and four long lyric lines with G, C, D7 and Em, long enough to
    // wrap in a narrow column. Every third verse adds a chorus with C and G.
    Song LongSong(int verses)
    {
        QString text = QStringLiteral("{title: Long}\n{key: G}\n");
        for (int v = 1; v <= verses; ++v) {
            text += QStringLiteral("{c: Verse %1}\n").arg(v);
            for (int l = 1; l <= 4; ++l)
                text +=
                    QStringLiteral(
                        "[G]Line %1 of verse %2 [C]goes on a [D7]while [Em]here and on until a phone must wrap it\n")
                        .arg(l)
                        .arg(v);
            text += v % 3 == 0 ? QStringLiteral("{soc}\n[C]Sing the [G]chorus\n{eoc}\n\n") : QStringLiteral("\n");
        }
        return Read(text);
    }
};

// Draws the whole column, from 0 to the sheet's height, onto a surface of the sheet's size, and
// returns the trimmed texts in drawing order.
QStringList TextsDrawn(const StageSheet& sheet)
{
    RecordingSurface target(sheet.Width(), sheet.Height());
    sheet.DrawColumn(target, 0, sheet.Height());
    QStringList texts;
    for (const RecordingSurface::Op& op : target.Ops())
        if (op.Kind == RecordingSurface::OpKind::Text)
            texts << op.Text.trimmed();
    return texts;
}

} // namespace

TEST_F(StageFixture, OneColumnWithEveryLineInOrderAndNoPages)
{
    const Song song = LongSong(20);
    // With a last argument of 0, the sheet is expected to have no diagrams and no panel.
    const StageSheet sheet(t.Context(), song, 1920 * 15, 0);
    ASSERT_GT(sheet.Lines().size(), 100);
    for (qsizetype i = 1; i < sheet.Lines().size(); ++i) {
        EXPECT_GT(sheet.Lines()[i].Bottom, sheet.Lines()[i].Top);
        // Each line begins no higher than the previous line's bottom, with half a unit of rounding
        // allowed.
        EXPECT_GE(sheet.Lines()[i].Top, sheet.Lines()[i - 1].Bottom - 0.5) << i;
    }
    EXPECT_GE(sheet.Height(), sheet.Lines().last().Bottom);
    const QStringList texts = TextsDrawn(sheet);
    // The position only moves forward, so each lyric must be found after the previous one. This
    // proves the drawn order, not just presence.
    qsizetype at = 0;
    for (const SongLine& line : song.Lines) {
        // Directives, comments and blank lyric lines are not looked for among the drawn texts.
        if (line.LineType != LtLyric || line.Text.trimmed().isEmpty())
            continue;
        while (at < texts.size() && texts[at] != line.Text.trimmed())
            ++at;
        EXPECT_LT(at, texts.size()) << "not drawn in order: " << line.Text.toStdString();
    }
    EXPECT_EQ(sheet.Diagrams(), 0);
    EXPECT_EQ(sheet.PanelHeight(), 0);
}

TEST_F(StageFixture, ANarrowColumnWrapsAndTheDiagramsStandInTheirPanel)
{
    const Song song = LongSong(3);
    const StageSheet wide(t.Context(), song, 1920 * 15, 0);
    // The 360 * 15 width makes the long lines wrap into more lines. The 400 * 15 argument gives
    // the panel its room.
    const StageSheet narrow(t.Context(), song, 360 * 15, 400 * 15);
    EXPECT_GT(narrow.Lines().size(), wide.Lines().size());
    // The chorus repeats C and G, so the three verses still name only four distinct chords.
    EXPECT_EQ(narrow.Diagrams(), 4); // G, C, D7, Em
    EXPECT_GT(narrow.PanelHeight(), 0);
    RecordingSurface panel(400 * 15, narrow.PanelHeight());
    narrow.DrawPanel(panel);
    EXPECT_EQ(panel.TextOps(QStringLiteral("D7")).size(), 1);
}

// Paging forward through the whole song and back, for windows of several heights: every line
// is seen whole in some window, each turn keeps the last two whole lines in view, each window
// starts at a line's top, and the ends are reached.
TEST_F(StageFixture, PageTurnsNeverLoseALine)
{
    const StageSheet sheet(t.Context(), LongSong(30), 1024 * 15, 0);
    const QList<StageSheet::Line>& lines = sheet.Lines();
    const double height = sheet.Height();
    // A window top counts as a line start if it is 0 or exactly equal to some line's Top.
    auto startsALine = [&lines](double top) {
        return top == 0 || std::any_of(lines.begin(), lines.end(), [top](const auto& l) { return l.Top == top; });
    };
    // The 300 * 15 window is smaller than the others and may hold only a few lines, which is why
    // the two-line overlap check needs at least three whole lines.
    for (const double view : {600.0 * 15, 768.0 * 15, 1080.0 * 15, 300.0 * 15}) {
        SCOPED_TRACE(view);
        QList<bool> seen(lines.size(), false);
        // Marks every line that lies wholly inside the window starting at top, with half a unit of
        // tolerance at each edge.
        auto look = [&](double top) {
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines[i].Top >= top - 0.5 && lines[i].Bottom <= top + view + 0.5)
                    seen[i] = true;
        };
        double top = 0;
        look(top);
        int turns = 0;
        // The cap of 1000 turns stops a loop that never reaches the last screen top. ASSERT_GT
        // also ends the test if a turn fails to advance.
        while (top < LastScreenTop(view, height) && turns < 1000) {
            const double next = NextScreenTop(lines, top, view, height);
            ASSERT_GT(next, top);
            // A turn lands on a line's top unless it is held back at the last screen top, which
            // need not be one.
            EXPECT_TRUE(startsALine(next) || next == LastScreenTop(view, height));
            // The two last whole lines of the window stay in the next one.
            QList<qsizetype> whole;
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines[i].Top >= top - 0.5 && lines[i].Bottom <= top + view + 0.5)
                    whole << i;
            // Checked only when the window held at least three whole lines and the turn was not
            // held at the end. The next top is then no lower than the second-last whole line, so
            // both of the last two lines stay in view.
            if (whole.size() >= 3 && next < LastScreenTop(view, height)) {
                EXPECT_LE(next, lines[whole[whole.size() - 2]].Top + 0.5);
            }
            top = next;
            look(top);
            ++turns;
        }
        EXPECT_EQ(top, LastScreenTop(view, height));
        EXPECT_GT(turns, 1);
        EXPECT_FALSE(seen.contains(false)) << "a line was never seen whole paging forward";

        // Paging back starts from the last screen top with a fresh record of the lines seen.
        seen.fill(false);
        look(top);
        turns = 0;
        while (top > 0 && turns < 1000) {
            const double back = PreviousScreenTop(lines, top, view, height);
            ASSERT_LT(back, top);
            EXPECT_TRUE(startsALine(back));
            top = back;
            look(top);
            ++turns;
        }
        EXPECT_EQ(top, 0);
        EXPECT_FALSE(seen.contains(false)) << "a line was never seen whole paging back";
    }
    // A song shorter than the window does not move.
    const StageSheet small(t.Context(), Read(QStringLiteral("{title: S}\n[G]one\n")), 1024 * 15, 0);
    // When the whole song fits in the window, both turns stay at 0.
    EXPECT_EQ(NextScreenTop(small.Lines(), 0, 1080 * 15, small.Height()), 0);
    EXPECT_EQ(PreviousScreenTop(small.Lines(), 0, 1080 * 15, small.Height()), 0);
}

TEST_F(StageFixture, ThePaceComesFromDurationElseTempoTimeAndLines)
{
    // Builds n lyric lines with one chord each.
    auto lines = [](int n) {
        QString text;
        for (int i = 0; i < n; ++i)
            text += QStringLiteral("[G]la la\n");
        return text;
    };
    const struct {
        QString Text;
        double Seconds;
        int Tempo, Beats;
    } cases[] = {
        {QStringLiteral("{duration: 3:20}\n{tempo: 90}\n") + lines(10), 200, 90, 0},
        {QStringLiteral("{duration: 1:02:03}\n") + lines(10), 3723, 0, 0},
        {QStringLiteral("{duration: 245}\n") + lines(10), 245, 0, 0},
        // Two bars a line: 20 lines of 4/4 at 60 beats a minute.
        {QStringLiteral("{tempo: 60}\n") + lines(20), 160, 60, 0},
        {QStringLiteral("{tempo: 120}\n{time: 3/4}\n") + lines(30), 90, 120, 3},
        {QStringLiteral("{tempo: 120 bpm}\n{time: 6/8}\n") + lines(5), 30, 120, 6},
        // Nonsense reads as nothing.
        {QStringLiteral("{duration: soon}\n{tempo: fast}\n{time: 4/x}\n") + lines(10), 180, 0, 0},
        {lines(10), 180, 0, 0},
    };
    for (const auto& c : cases) {
        const Song song = Read(c.Text);
        EXPECT_DOUBLE_EQ(SongPlayingSeconds(song), c.Seconds) << c.Text.left(40).toStdString();
        EXPECT_EQ(SongTempo(song), c.Tempo) << c.Text.left(40).toStdString();
        EXPECT_EQ(SongBeatsPerBar(song), c.Beats) << c.Text.left(40).toStdString();
    }
}
