// Where the page of a song window puts its boxes, chord labels and brackets.
#include "WindowFixture.h"

#include "editing/PageView.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QApplication>
#include <QScrollBar>

namespace {

// The lines cover title, subtitle, a chord line, a plain line, a comment, a chorus whose marks
// include a quoted label, an unknown chord and two chords at one place, a tab, a key directive and
// a block. The page shows them as eleven boxes.
const QString kSong = QStringLiteral("{t:The Title}\n"
                                     "{st:The Subtitle}\n"
                                     "[C]Hello [Am7]world\n"
                                     "plain line\n"
                                     "{c:A comment}\n"
                                     "{soc}\n"
                                     "['Intro]la [Xyz]la [G][D]la\n"
                                     "{eoc}\n"
                                     "{sot}\n"
                                     "e|---0---|\n"
                                     "{eot}\n"
                                     "{key: G}\n"
                                     "{soblk: Coda}\n");

QFont FontOf(const SongWindow* song, const QString& style)
{
    // The font the page builds from a named style, so widget fonts can be compared with it.
    return PageView::StyleFont((*song->Model().Styles)[style]);
}

// The left edge of a chord label over the given characters of a line, in pixels.
int LabelLeft(const SongWindow* song, double lineLeft, const QString& before, const QString& style)
{
    const QFontMetricsF metrics(FontOf(song, style), song);
    // The label stands 30 twips right of where the text before it ends. An empty before at a line
    // left of 600 puts the label at 630 twips, then converted to pixels.
    return Px(song, lineLeft + song->ToTwips(metrics.horizontalAdvance(before)) + 30);
}

// Where the caret stands inside a box, in pixels, as the box shows it.
int CaretX(const PageBox* box)
{
    // The caret rectangle is in box coordinates and shifts when the box scrolls its text, so it
    // follows where a character is drawn.
    return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

QList<QLabel*> ShownLabels(const SongWindow* song)
{
    QList<QLabel*> labels;
    // Labels are numbered from 1 to LabelsUsed.
    for (int k = 1; k <= song->LabelsUsed(); ++k)
        labels << song->L(k);
    return labels;
}

// A song of n lyric lines, every third with a chord.
QString LongSong(int n, const QString& head = QString())
{
    QString text = head;
    for (int i = 1; i <= n; ++i)
        text += (i % 3 == 0 ? QStringLiteral("[G]line %1\n") : QStringLiteral("line %1\n")).arg(i);
    return text;
}

} // namespace

TEST(PageView, BoxesShowTheLinesWithTheirKindsStylesAndEdges)
{
    WindowFixture w;
    SongWindow* song = w.Open(kSong);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->tTitle()->text(), QStringLiteral("The Title"));
    EXPECT_EQ(song->tSubTitle()->text(), QStringLiteral("The Subtitle"));
    struct Expected {
        QString text, style;
        int left;
        bool editable;
    } expected[] = {
        {QStringLiteral("Hello world"), QStringLiteral("Lyric"), 600, true},
        {QStringLiteral("plain line"), QStringLiteral("Lyric"), 600, true},
        {QStringLiteral("A comment"), QStringLiteral("Comment"), 600, true},
        {QStringLiteral("Start of Chorus"), QStringLiteral("Control"), 200, false},
        {QStringLiteral("la la la"), QStringLiteral("Lyric"), 600, true},
        {QStringLiteral("End of Chorus"), QStringLiteral("Control"), 200, false},
        {QStringLiteral("Start of Tab"), QStringLiteral("Control"), 200, false},
        {QStringLiteral("e|---0---|"), QStringLiteral("Tablature"), 600, true},
        {QStringLiteral("End of Tab"), QStringLiteral("Control"), 200, false},
        {QStringLiteral("{key: G}"), QStringLiteral("Control"), 200, false},
        {QStringLiteral("Coda"), QStringLiteral("Control"), 200, true},
    };
    // The song fits, so each line gets one box, and box b shows line b.
    ASSERT_EQ(song->BoxesUsed(), int(std::size(expected)));
    for (int b = 1; b <= song->BoxesUsed(); ++b) {
        const Expected& e = expected[b - 1];
        PageBox* box = song->T(b);
        EXPECT_EQ(box->LineNo, b);
        EXPECT_TRUE(box->isVisible()) << b;
        EXPECT_EQ(box->text(), e.text) << b;
        // Text boxes start at 600 twips and control lines at 200; the Coda block is the only
        // control box that can be edited.
        EXPECT_EQ(box->x(), Px(song, e.left)) << b;
        EXPECT_EQ(box->font(), FontOf(song, e.style)) << b << " " << e.style.toStdString();
        EXPECT_EQ(box->isReadOnly(), !e.editable) << b;
    }
    // A line without chords sits directly under the line before it.
    EXPECT_EQ(song->T(2)->y(), song->T(1)->geometry().bottom() + 1);
    // All eleven lines fit, so the scroll bar stays hidden and the last shown line is 11.
    EXPECT_FALSE(song->VS()->isVisible());
    EXPECT_EQ(song->State().LastShownLine, 11);
}

TEST(PageView, ChordLabelsStandOverTheirCharactersAndNeverOverlap)
{
    WindowFixture w;
    SongWindow* song = w.Open(kSong);
    ASSERT_NE(song, nullptr);
    const QList<QLabel*> labels = ShownLabels(song);
    // The six labels are C, Am7, Intro, Xyz, G and D. The quoted label and the unknown chord use
    // the Comment style.
    ASSERT_EQ(labels.size(), 6);
    const QStringList captions = {QStringLiteral("C"),   QStringLiteral("Am7"), QStringLiteral("Intro"),
                                  QStringLiteral("Xyz"), QStringLiteral("G"),   QStringLiteral("D")};
    const QStringList styles = {QStringLiteral("Chord"),   QStringLiteral("Chord"), QStringLiteral("Comment"),
                                QStringLiteral("Comment"), QStringLiteral("Chord"), QStringLiteral("Chord")};
    for (int k = 0; k < labels.size(); ++k) {
        EXPECT_EQ(labels[k]->text(), captions[k]);
        EXPECT_EQ(labels[k]->font(), FontOf(song, styles[k])) << k;
        EXPECT_TRUE(labels[k]->isVisible());
    }
    EXPECT_EQ(labels[0]->x(), LabelLeft(song, 600, QString(), QStringLiteral("Lyric")));
    // A tolerance of one pixel covers the rounding from twips.
    EXPECT_NEAR(labels[1]->x(), LabelLeft(song, 600, QStringLiteral("Hello "), QStringLiteral("Lyric")), 1);
    // The chord row sits directly above its box.
    EXPECT_EQ(labels[0]->y(), labels[1]->y());
    EXPECT_LT(labels[0]->y(), song->T(1)->y());
    // The label's bottom 5% overlaps the box's top, within 1.5 pixels.
    EXPECT_NEAR(labels[0]->y() + labels[0]->height() * 0.95, song->T(1)->y(), 1.5);
    // Two marks at one place: the second starts where the first ends.
    EXPECT_EQ(labels[5]->x(), labels[4]->geometry().right() + 1);
    for (int k = 3; k < 6; ++k)
        EXPECT_GT(labels[k]->x(), labels[k - 1]->geometry().right()) << k;
    // One bracket per lyric line with chords, three segments each, left of the box.
    ASSERT_EQ(song->Ln().size(), 6);
    EXPECT_EQ(song->Ln()[0].x1(), 500);
    EXPECT_EQ(song->Ln()[0].x2(), 590);
}

TEST(PageView, ChordsShowInTheUsersNotation)
{
    WindowFixture w;
    // The notation is set before the song opens, so the first paint already uses it.
    w.T.P->ChordNotation = QStringLiteral("Do");
    SongWindow* song = w.Open(QStringLiteral("[Am7]one [C/G]two [H]three\n"));
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song->LabelsUsed(), 3);
    EXPECT_EQ(song->L(1)->text(), QStringLiteral("Lam7"));
    EXPECT_EQ(song->L(2)->text(), QStringLiteral("Do/Sol"));
    // "H" is shown as written and in the Comment style, like the unknown chord in kSong.
    EXPECT_EQ(song->L(3)->text(), QStringLiteral("H"));
    EXPECT_EQ(song->L(3)->font(), FontOf(song, QStringLiteral("Comment")));
}

TEST(PageView, AMarkPastTheEndStandsAfterTheText)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("Hi\n"));
    ASSERT_NE(song, nullptr);
    // The mark at position 9 lies past the two characters of "Hi". PaintPage rebuilds the labels
    // from the changed model.
    song->Model().Lines[0].Chords.append({QStringLiteral("G"), 9});
    song->PaintPage();
    ASSERT_EQ(song->LabelsUsed(), 1);
    // The label stands where the text ends, as if the mark were at position 2.
    EXPECT_EQ(song->L(1)->x(), LabelLeft(song, 600, QStringLiteral("Hi"), QStringLiteral("Lyric")));
}

TEST(PageView, TablatureHidesChordsAlsoWhenItStartsAboveThePage)
{
    WindowFixture w;
    SongWindow* song = w.Open(LongSong(60, QStringLiteral("{sot}\n")) + QStringLiteral("{eot}\nafter\n"));
    ASSERT_NE(song, nullptr);
    // The reader keeps brackets as text in a tab; a mark put there is not shown either.
    song->Model().Lines[30].Chords.append({QStringLiteral("C"), 0});
    song->VS()->setValue(25);
    EXPECT_EQ(song->State().TopLine, 25);
    EXPECT_EQ(song->T(1)->LineNo, 25);
    EXPECT_EQ(song->LabelsUsed(), 0);
    EXPECT_TRUE(song->Ln().isEmpty());
    EXPECT_EQ(song->T(1)->font(), FontOf(song, QStringLiteral("Tablature")));
    // Near the end, only the closing control line and the lyric line after it are shown.
    song->VS()->setValue(song->VS()->maximum() - 1);
    ASSERT_EQ(song->BoxesUsed(), 2);
    EXPECT_EQ(song->T(1)->text(), QStringLiteral("End of Tab"));
    EXPECT_EQ(song->T(1)->font(), FontOf(song, QStringLiteral("Control")));
    EXPECT_EQ(song->T(2)->text(), QStringLiteral("after"));
    EXPECT_EQ(song->T(2)->font(), FontOf(song, QStringLiteral("Lyric")));
}

TEST(PageView, ThePageStopsAtTheLineThatCrossesTheBottom)
{
    WindowFixture w;
    SongWindow* song = w.Open(LongSong(200));
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(song->VS()->isVisible());
    // The scroll range covers the 200 lines.
    EXPECT_EQ(song->VS()->maximum(), 200);
    const int last = song->BoxesUsed();
    EXPECT_EQ(song->State().LastShownLine, last);
    // The page area ends 500 twips above the window's bottom. The last box must reach that limit
    // and the box before it must stop short of it, each within one pixel's worth of twips.
    const double limit = song->ToTwips(song->height()) - 500;
    const double tolerance = song->TwipsPerPixel();
    EXPECT_GE(song->ToTwips(song->T(last)->geometry().bottom() + 1), limit - tolerance);
    EXPECT_LT(song->ToTwips(song->T(last - 1)->geometry().bottom() + 1), limit + tolerance);
    // Boxes loaded for earlier pages but not used now stay hidden.
    for (int b = last + 1; b <= song->BoxesLoaded(); ++b)
        EXPECT_FALSE(song->T(b)->isVisible());
}

TEST(PageView, ATallWindowWithSmallFontsShowsEveryLineThatFits)
{
    // A window 1400 pixels tall with 4-point lyric and chord fonts fits many lines.
    WindowFixture w(QSize(900, 1400));
    SongWindow* song = w.Open(LongSong(300, QStringLiteral("{font: Lyric, Arial, 4, 0, false, false}\n"
                                                           "{font: Chord, Arial, 4, 255, false, true}\n")));
    ASSERT_NE(song, nullptr);
    EXPECT_GT(song->BoxesUsed(), 40);
    EXPECT_EQ(song->State().LastShownLine, song->BoxesUsed());
    EXPECT_EQ(song->Ln().size(), 3 * (song->BoxesUsed() / 3));
}

TEST(PageView, AnEmptySongShowsOneEmptyLyricLine)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Nothing}\n"));
    ASSERT_NE(song, nullptr);
    // A song with only a title still gets one empty lyric line, shown as an editable box.
    ASSERT_EQ(song->Model().Lines.size(), 1);
    EXPECT_EQ(song->Model().Lines[0].LineType, LtLyric);
    EXPECT_EQ(song->BoxesUsed(), 1);
    EXPECT_TRUE(song->T(1)->text().isEmpty());
    EXPECT_FALSE(song->T(1)->isReadOnly());
}

TEST(PageView, TheFirstPageFeedsTheLastChordsOnce)
{
    WindowFixture w;
    SongWindow* song = w.Open(LongSong(150, QStringLiteral("[Em]first [A7]second\n")));
    ASSERT_NE(song, nullptr);
    const QStringList first = song->Model().LastChords;
    ASSERT_GE(first.size(), 3);
    EXPECT_EQ(first.mid(0, 3), (QStringList{QStringLiteral("Em"), QStringLiteral("A7"), QStringLiteral("G")}));
    song->Model().Lines[140].Chords.append({QStringLiteral("Bb"), 0});
    song->VS()->setValue(130);
    // A chord added later and scrolled into view does not change the list; only the first page
    // fills it.
    EXPECT_EQ(song->Model().LastChords, first);
}

TEST(PageView, ResizingSetsTheScrollStepsAndKeepsAMinimumHeight)
{
    WindowFixture w;
    SongWindow* song = w.Open(LongSong(100));
    ASSERT_NE(song, nullptr);
    const QFontMetricsF lyric(FontOf(song, QStringLiteral("Lyric")), song);
    // One lyric line in twips, rounded as the page rounds it.
    const double lineHeight = std::nearbyint(song->ToTwips(lyric.height()));
    const double titleBlock = song->ToTwips(song->tTitle()->height() + song->tSubTitle()->height());
    const double visible = (song->ToTwips(song->height()) - titleBlock - 600) / lineHeight;
    // The page step is 60% of the lines that fit below the title block and 600 twips of margin. If
    // 30 lines fit, the step is 18.
    EXPECT_NEAR(song->VS()->pageStep(), visible * 0.6, 1.5);
    // One pixel is allowed for rounding of the 2500-twip minimum.
    EXPECT_GE(song->minimumHeight(), Px(song, 2500) - 1);
}

TEST(PageView, WhenFewerLinesFitTheFocusGoesToTheLastBoxShown)
{
    WindowFixture w;
    SongWindow* song = w.Open(LongSong(100));
    ASSERT_NE(song, nullptr);
    song->T(12)->setFocus();
    ASSERT_EQ(song->State().CurrentBox, 12);
    QMdiSubWindow* sub = w.Main->SubWindowOf(song);
    sub->showNormal();
    // The subwindow shrinks until the song window is at its minimum height, so fewer boxes fit.
    sub->resize(sub->width(), sub->height() - song->height() + song->minimumHeight());
    QApplication::processEvents();
    // Box 12 is no longer shown, so the current box and the focus move to the last box shown.
    ASSERT_LT(song->BoxesUsed(), 12);
    EXPECT_EQ(song->State().CurrentBox, song->BoxesUsed());
    EXPECT_EQ(QApplication::focusWidget(), song->T(song->BoxesUsed()));
}

TEST(PageView, ChordsFollowALineThatScrollsInItsBox)
{
    WindowFixture w;
    QString words;
    for (int k = 1; k <= 40; ++k)
        words += QStringLiteral("word%1 ").arg(k);
    // The G mark stands after the 40 words, just before "end", and the line is wider than its box.
    SongWindow* song = w.Open(QStringLiteral("[C]") + words + QStringLiteral("[G]end\nnext\n"));
    ASSERT_NE(song, nullptr);
    PageBox* box = song->T(1);
    ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->width()) << "the line must not fit";
    ASSERT_EQ(song->LabelsUsed(), 2);
    // Where a label stands against the character it is over, with the text unscrolled.
    box->setFocus();
    // With the caret at 0 the text is unscrolled, so the label's offset from the caret gives its
    // offset from its own character.
    box->setCursorPosition(0);
    // The box paints, and a repaint of the page it asks for runs.
    QCoreApplication::processEvents();
    (void)QTest::qWaitFor([&] { return !song->Timer()->isActive(); }, 2000);
    const int offset = song->L(1)->x() - (box->x() + CaretX(box));
    auto labelG = [&]() -> QLabel* {
        for (int k = 1; k <= song->LabelsUsed(); ++k)
            if (song->L(k)->isVisible() && song->L(k)->text() == QStringLiteral("G"))
                return song->L(k);
        return nullptr;
    };
    // The caret at the end scrolls the text; the chords go with it.
    QTest::keyClick(box, Qt::Key_End);
    // The [C] brackets are not in the box text, so the G mark sits at index words.size(). The
    // caret there shows where G's syllable is drawn.
    const int endMark = int(words.size());
    box->setCursorPosition(endMark);
    // Scrolled: the first chord's label goes out of sight, the last follows its syllable.
    (void)QTest::qWaitFor([&] { return !song->L(1)->isVisible(); }, 2000);
    EXPECT_GT(CaretX(box), 0);
    QLabel* last = labelG();
    ASSERT_NE(last, nullptr);
    // After the scroll, the G label keeps the same offset from its character as C had, within 2
    // pixels.
    EXPECT_NEAR(last->x() - (box->x() + CaretX(box)), offset, 2);
    // The first chord's syllable is out of sight, and so is its label.
    for (int k = 1; k <= song->LabelsUsed(); ++k)
        if (song->L(k)->text() == QStringLiteral("C")) {
            EXPECT_FALSE(song->L(k)->isVisible());
        }
    // Back at the start, everything returns.
    QTest::keyClick(box, Qt::Key_Home);
    (void)QTest::qWaitFor(
        [&] { return song->L(1)->isVisible() && song->L(1)->x() - (box->x() + CaretX(box)) == offset; }, 2000);
    EXPECT_EQ(song->L(1)->x() - (box->x() + CaretX(box)), offset);
    EXPECT_TRUE(song->L(1)->isVisible());
}
