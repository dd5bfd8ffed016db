/*
 * Checks the drawing surfaces that measure in twips, 1440 to the inch. PainterSurface draws on a
 * QImage whose dots per inch set the scale, PagedSurface writes the pages of a PDF, and
 * RecordingSurface keeps a list of the drawing operations, with fixed text metrics. InkBox reads
 * an image back to see where the ink landed, and pdftotext reads the PDF back when it is
 * installed. The colour test checks how ColorFromRgb splits one number into red, green and blue.
 */
#include "TestSupport.h"

#include "platform/PainterSurface.h"
#include "platform/RecordingSurface.h"

#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The bounding box of the non-white pixels of an image, in pixels.
QRect InkBox(const QImage& image)
{
    // An empty QRect united with each dark pixel grows to their bounding box. If no pixel is
    // darker than grey 200, the result stays empty.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage WhiteImage(int w, int h, int dpi)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    // QImage keeps its resolution per meter: 96 / 0.0254 ≈ 3779.5, rounded to 3780, so the surface
    // sees 96 dots per inch.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    return image;
}

} // namespace

TEST(PainterSurface, ImageIsMeasuredAndDrawnInTwips)
{
    QImage image = WhiteImage(192, 96, 96); // 2 by 1 inches
    {
        PainterSurface s(&image);
        // 192 pixels at 96 dpi is 2 inches, and 2 × 1440 gives 2880 twips. The tolerance of 1
        // allows for the rounding of dots per meter.
        EXPECT_NEAR(s.ScaleWidth(), 2880, 1);
        EXPECT_NEAR(s.ScaleHeight(), 1440, 1);
        s.Line(1440, 0, 1440, 1440); // one inch in: pixel column 96
    }
    const QRect ink = InkBox(image);
    // One column of slack on either side allows for pen width and antialiasing.
    EXPECT_GE(ink.left(), 95);
    EXPECT_LE(ink.right(), 97);
}

TEST(PainterSurface, TextMetricsFollowThePointSize)
{
    QImage image = WhiteImage(400, 400, 96);
    PainterSurface s(&image);
    s.SetFontName(QStringLiteral("Arial"));
    s.SetFontSize(10);
    const double w10 = s.TextWidth(QStringLiteral("Hello there"));
    const double h10 = s.TextHeight(QStringLiteral("Hello"));
    s.SetFontSize(20);
    // Doubling the point size must double both width and height, to within 5%.
    EXPECT_NEAR(s.TextWidth(QStringLiteral("Hello there")), 2 * w10, w10 * 0.05);
    EXPECT_NEAR(s.TextHeight(QStringLiteral("Hello")), 2 * h10, h10 * 0.05);
    // A 10-point line is a little over 10 points high: 200 twips and some leading.
    EXPECT_GT(h10, 200);
    EXPECT_LT(h10, 300);
    s.SetFontSize(0); // never an invalid font
    EXPECT_GE(s.TextHeight(QStringLiteral("x")), 0);
}

TEST(PainterSurface, PrintMovesTheCurrentPosition)
{
    QImage image = WhiteImage(600, 300, 96);
    {
        PainterSurface s(&image);
        s.SetFontSize(12);
        // 720 twips is half an inch, which is 48 pixels at 96 dpi. 360 twips is a quarter inch,
        // which is 24 pixels.
        s.SetCurrentX(720);
        s.SetCurrentY(360);
        const double w = s.TextWidth(QStringLiteral("Mm"));
        s.Print(QStringLiteral("Mm"), false);
        // Printing without a line end moves X on by the text's width and leaves Y alone.
        EXPECT_NEAR(s.CurrentX(), 720 + w, 0.01);
        EXPECT_EQ(s.CurrentY(), 360);
        const double h = s.TextHeight(QStringLiteral("Mm"));
        s.Print(QStringLiteral("x"), true);
        // Printing with a line end puts X back at 0 and moves Y down by one text height.
        EXPECT_EQ(s.CurrentX(), 0);
        EXPECT_NEAR(s.CurrentY(), 360 + h, 0.01);
    }
    // The text's top-left corner stands at the position it was drawn from (half an inch in).
    const QRect ink = InkBox(image);
    EXPECT_GE(ink.left(), 48);
    EXPECT_LE(ink.left(), 52);
    // A top edge anywhere from 24 to 36 pixels leaves room for the space above the glyphs within
    // the line.
    EXPECT_GE(ink.top(), 24);
    EXPECT_LE(ink.top(), 36);
}

TEST(PainterSurface, PdfPageIsTheWholeSheetInTwips)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        PagedSurface s(&writer);
        // With the margins at zero the page is the whole A4 sheet: 210 / 25.4 × 1440 ≈ 11906 twips
        // wide.
        EXPECT_NEAR(s.ScaleWidth(), 210 / 25.4 * 1440, 2);
        EXPECT_NEAR(s.ScaleHeight(), 297 / 25.4 * 1440, 2);
        s.SetFontName(QStringLiteral("Comic Sans MS"));
        s.SetFontSize(14);
        s.SetCurrentX(1440);
        s.SetCurrentY(1440);
        s.Print(QStringLiteral("First page"), true);
        s.NewPage();
        EXPECT_EQ(s.Page(), 2);
        // After orientation 2 the width is greater than the height.
        s.SetOrientation(2);
        EXPECT_EQ(s.Orientation(), 2);
        EXPECT_GT(s.ScaleWidth(), s.ScaleHeight());
        s.Print(QStringLiteral("Second page"), true);
        // EndDoc ends the document before the writer is destroyed at the close of the block, and
        // only then does pdftotext read the file.
        s.EndDoc();
    }
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(pdftotext, {path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("First page")));
    EXPECT_TRUE(text.contains(QStringLiteral("Second page")));
    // pdftotext ends each page with a form feed, so two pages give two.
    EXPECT_EQ(text.count(QChar('\f')), 2);
}

TEST(PainterSurface, ColoursAndMonochrome)
{
    // Red is the low byte: 255 is red, 65280 (255 × 256) is green and 16711680 (255 × 65536) is
    // blue.
    EXPECT_EQ(ColorFromRgb(255), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromRgb(65280), QColor(0, 255, 0));
    EXPECT_EQ(ColorFromRgb(16711680), QColor(0, 0, 255));
    // With the second argument true, the colour comes back grey, with all three channels equal.
    const QColor grey = ColorFromRgb(255, true);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
}

TEST(RecordingSurface, RecordsWhatIsDrawnWithFixedMetrics)
{
    RecordingSurface s(10000, 15000);
    s.SetFontSize(10);
    s.SetForeColor(255);
    // At size 10 each character is 100 twips wide, so "abcd" measures 400, and one line is 240
    // twips high.
    EXPECT_EQ(s.TextWidth(QStringLiteral("abcd")), 400);
    EXPECT_EQ(s.TextHeight(QStringLiteral("abcd")), 240);
    s.SetCurrentX(100);
    s.SetCurrentY(200);
    s.Print(QStringLiteral("G7"), false);
    // "G7" is two characters, so X goes from 100 to 100 + 200 = 300.
    EXPECT_EQ(s.CurrentX(), 300);
    s.Print(QStringLiteral("x"), true);
    EXPECT_EQ(s.CurrentX(), 0);
    // After the line end, X goes back to 0 and Y goes from 200 down by one height of 240, to 440.
    EXPECT_EQ(s.CurrentY(), 440);
    // LineRel draws from the current position, here from (0, 440) to (50, 500), and leaves the
    // position at the line's end.
    s.LineRel(50, 60);
    EXPECT_EQ(s.CurrentX(), 50);
    EXPECT_EQ(s.CurrentY(), 500);
    s.NewPage();
    EXPECT_EQ(s.Page(), 2);

    const auto g7 = s.TextOps(QStringLiteral("G7"));
    ASSERT_EQ(g7.size(), 1);
    EXPECT_EQ(g7[0].X1, 100);
    EXPECT_EQ(g7[0].Y1, 200);
    EXPECT_EQ(g7[0].Color, 255u);
    EXPECT_EQ(g7[0].Page, 1);
    // Four operations are recorded, and the line is the third of them, at index 2.
    EXPECT_EQ(s.Ops().size(), 4);
    EXPECT_EQ(s.Ops()[2].Kind, RecordingSurface::OpKind::Line);
}
