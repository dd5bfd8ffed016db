// How tall a line box of the page is for its text.
#include "SongTestSupport.h"
#include "editing/PageView.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The rows with ink when the text is drawn with its baseline at baselineY on a canvas of
// the given height: first and last, or -1 -1 when none.
std::pair<int, int> InkRows(const QFont& font, const QString& text, int height, int baselineY)
{
    QImage image(1600, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(10, baselineY), text);
    }
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(row[x]) < 200) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

// The ink of the text, underscores and the marks of other scripts included, lies inside the
// box where the box draws it.
TEST(PageView, ALineBoxHoldsAllTheInkOfItsText)
{
    QImage device(10, 10, QImage::Format_RGB32);
    struct Case {
        const char* Family;
        int Points;
        const char* Text;
    } cases[] = {
        {"MS Sans Serif", 8, "{new_song}"},
        {"MS Sans Serif", 8, "{end_of_verse}"},
        {"Comic Sans MS", 10, "gjpq_y"},
        {"Comic Sans MS", 20,
         "\u0916\u094D\u0930\u0940\u0937\u094D\u091F\u0915\u0939\u093E\u0901 \u0906\u090A \u0938\u093E\u0925\u0940"},
        {"Comic Sans MS", 10,
         "\u092E\u0947\u091F\u093F\u0932\u093F\u0928 "
         "\u092A\u0941\u0931\u094D\u092F\u093E\u0907\u0926\u093F\u0928\u0947"},
        {"Comic Sans MS", 10, ""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        SCOPED_TRACE(text.toStdString());
        QFont font{QString::fromLatin1(c.Family)};
        font.setPointSize(c.Points);
        const PageView::BoxFit fit = PageView::FitTextBox(font, text, &device);
        const QFontMetrics fm(font, &device);
        EXPECT_GE(fit.Height, fm.height() + 2);
        if (text.isEmpty())
            continue;
        // Drawn with room to spare, the ink stays the same; inside the box none is cut.
        const auto [first, last] = InkRows(font, text, fit.Height * 3, fit.Baseline + fit.Height);
        ASSERT_GE(first, 0);
        EXPECT_GE(first - fit.Height, 0);
        EXPECT_LT(last - fit.Height, fit.Height);
    }
    // Marks above Devanagari letters reach higher than Latin capitals: the box grows.
    QFont lyric(QStringLiteral("Comic Sans MS"));
    lyric.setPointSize(10);
    const PageView::BoxFit latin = PageView::FitTextBox(lyric, QStringLiteral("Hj"), &device);
    const PageView::BoxFit nepali = PageView::FitTextBox(lyric, QString::fromUtf8("\u092E\u0947\u091F\u093F"), &device);
    EXPECT_GT(nepali.Height, latin.Height);
    // Latin text keeps close to the font's own height: the page does not spread out.
    EXPECT_LE(latin.Height, QFontMetrics(lyric, &device).height() + 4);
}

namespace {

SongLine Marker(quint8 type, const QString& text = QString())
{
    SongLine line;
    line.LineType = type;
    line.Text = text;
    return line;
}

// What the walk shows from a top line, each line as "number:slot:chords-or-not:transpose",
// given each line takes 100 twips down from 0 and the page ends at bottom.
QStringList Walk(const Song& song, int topLine, double bottom, int* lastShown = nullptr)
{
    PageView::PageWalk walk(song, topLine, bottom);
    QStringList out;
    double y = 0;
    while (const std::optional<PageView::ShownLine> line = walk.Next(y)) {
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(line->Line)
                   .arg(PageView::SlotName(line->Style))
                   .arg(line->WithChords ? "chords" : "text")
                   .arg(line->Transpose);
        y += 100;
    }
    if (lastShown)
        *lastShown = walk.LastShown();
    return out;
}

} // namespace

TEST(PageWalk, LooksTabSectionsTransposeAndTheBottom)
{
    Song song;
    song.Lines = {LyricLine("[C]one"),
                  Marker(LtStartTab, "Start of Tab"),
                  LyricLine("e|--0--"),
                  Marker(LtEndTab, "End of Tab"),
                  Marker(LtDirective, "{transpose: 2}"),
                  LyricLine("[G]two"),
                  Marker(LtComment, "note"),
                  Marker(LtDirective, "{unknown}"),
                  LyricLine("[D]three")};
    int last = 0;
    EXPECT_EQ(Walk(song, 1, 10000, &last), (QStringList{"1:Lyric:chords:0", "2:Control:text:0", "3:Tablature:text:0",
                                                        "4:Control:text:0", "5:Control:text:2", "6:Lyric:chords:2",
                                                        "7:Comment:text:2", "8:Control:text:2", "9:Lyric:chords:2"}));
    EXPECT_EQ(last, 9);
    // From line 3: the tab section and the transposition above it still count.
    EXPECT_EQ(Walk(song, 3, 10000).value(0), "3:Tablature:text:0");
    EXPECT_EQ(Walk(song, 6, 10000).value(0), "6:Lyric:chords:2");
    // The page ends after the first line that reaches the bottom.
    EXPECT_EQ(Walk(song, 1, 250, &last).size(), 3);
    EXPECT_EQ(last, 3);
    // An empty song shows nothing and adds no line.
    Song empty;
    EXPECT_TRUE(Walk(empty, 1, 10000, &last).isEmpty());
    EXPECT_EQ(last, 0);
    EXPECT_TRUE(empty.Lines.isEmpty());
}

TEST(PageView, KeptSectionDirectivesShowAsSections)
{
    const struct {
        int Type;
        const char* Text;
        const char* Caption;
    } cases[] = {
        {LtDirective, "{sov}", "Start of Verse"},
        {LtDirective, "{start_of_verse: Verse 2}", "Start of Verse: Verse 2"},
        {LtDirective, "{eov}", "End of Verse"},
        {LtDirective, "{soc: label=\"Refrain\"}", "Start of Chorus: Refrain"},
        {LtDirective, "{start_of_bridge}", "Start of Bridge"},
        {LtDirective, "{sot: Intro}", ""},
        {LtDirective, "{xyz}", ""},
        {LtLyric, "{sov}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        SongLine line;
        line.LineType = c.Type;
        line.Text = QString::fromUtf8(c.Text);
        EXPECT_EQ(PageView::SectionCaption(line), QString::fromUtf8(c.Caption));
    }
}
