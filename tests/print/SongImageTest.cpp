// Pictures a song names: found beside the song, sized as asked within the column and the page,
// placed on the page without taking room from the lines after them, drawn into the PDF with
// their transparency; one that cannot be read is a framed note, never a failure.
#include "PrintTestSupport.h"
#include "print/Markup.h"
#include "print/PdfPrinter.h"
#include "print/PrintRun.h"
#include "print/SongImages.h"
#include "print/SongLayout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Op = RecordingSurface::Op;
using OpKind = RecordingSurface::OpKind;

struct ImageFixture : ::testing::Test {
    PrintTables t;
    QString folder;

    void SetUp() override
    {
        AddBasicModes(t.ChordTypes);
        // Every song read through SongIn gets this folder as its Folder, so the relative picture
        // names below are looked up here.
        folder = t.Path(QStringLiteral("songs"));
        QDir().mkpath(folder);
        // 400 x 200: the left half opaque blue, the right half transparent.
        QImage wide(400, 200, QImage::Format_ARGB32);
        // The picture is filled transparent first so that only the painted left half is opaque.
        // The PDF test relies on this to count blue pixels.
        wide.fill(Qt::transparent);
        QPainter(&wide).fillRect(0, 0, 200, 200, QColor(0, 0, 255));
        ASSERT_TRUE(wide.save(folder + QStringLiteral("/wide.png")));
        // At 100 x 1000 pixels (2000 x 20000 units), the picture is taller than any page used
        // here, so it exercises the page limit.
        QImage tall(100, 1000, QImage::Format_RGB32);
        tall.fill(Qt::darkGreen);
        ASSERT_TRUE(tall.save(folder + QStringLiteral("/tall.png")));
        // This vector picture declares a 120 x 60 size, which the SizedAsAsked case expects as
        // 2400 x 1200.
        QFile svg(folder + QStringLiteral("/mark.svg"));
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"60\">"
                  "<rect width=\"120\" height=\"60\" fill=\"red\"/></svg>");
        svg.close();
        QFile text(folder + QStringLiteral("/notes.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // The file exists but holds text, so it must be reported as not an image rather than not
        // found.
        text.write("not a picture\n");
    }
    Song SongIn(const QString& text)
    {
        Song song = t.Read(text);
        song.Folder = folder;
        return song;
    }
    // Keeps the recorded operations of one kind in the order they were drawn.
    static QList<Op> OpsOf(const RecordingSurface& s, OpKind kind)
    {
        QList<Op> out;
        for (const Op& op : s.Ops())
            if (op.Kind == kind)
                out << op;
        return out;
    }
};

TEST_F(ImageFixture, SizedAsAskedWithinTheColumnAndThePage)
{
    // A named pipe under a picture's name. Opening a FIFO for reading blocks until a writer
    // appears, so the expected "Not an image file" result also shows the planner does not wait on
    // it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.png")).constData(), 0600), 0);
    // Sizes are in units of 20 per point: width=100 gives 2000, and wide.png at its natural 400 x
    // 200 points gives 8000 x 4000, exactly the column.
    const double column = 8000, page = 12000;
    // In each case, Align is -1 for left, 0 for centre and 1 for right. An empty Problem means the
    // picture is usable.
    const struct {
        const char* Value;
        double Width, Height;
        int Align;
        const char* Problem;
    } cases[] = {
        {"wide.png", 8000, 4000, 0, ""}, // a pixel is a point
        {"'wide.png'", 8000, 4000, 0, ""},
        {"src=wide.png width=100", 2000, 1000, 0, ""},
        {"src=\"wide.png\" width=\"50%\"", 4000, 2000, 0, ""},
        {"src=wide.png height=50", 2000, 1000, 0, ""},
        {"src=wide.png width=200 height=50", 2000, 1000, 0, ""}, // the smaller of the two
        {"src=wide.png scale=0.25", 2000, 1000, 0, ""},
        {"src=wide.png scale=50%", 4000, 2000, 0, ""},
        {"src=wide.png width=20000", 8000, 4000, 0, ""}, // never wider than the column
        {"tall.png", 1200, 12000, 0, ""},                // nor higher than the page
        {"src=wide.png width=100 center=0", 2000, 1000, -1, ""},
        {"src=wide.png width=100 align=right", 2000, 1000, 1, ""},
        {"src=mark.svg", 2400, 1200, 0, ""},
        {"missing.png", 0, 0, 0, "Image not found: missing.png"},
        {"src=notes.txt", 0, 0, 0, "Not an image file: notes.txt"},
        {"pipe.png", 0, 0, 0, "Not an image file: pipe.png"},
        {"src=", 0, 0, 0, "The image directive names no file"},
    };
    // The sizes are compared only when no problem is reported, so the failing cases list zeros
    // that are never checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        const SongImage image = PlanSongImage(QString::fromUtf8(c.Value), folder, column, page);
        EXPECT_EQ(image.Problem, QString::fromUtf8(c.Problem));
        if (!image.Problem.isEmpty())
            continue;
        EXPECT_EQ(image.Width, c.Width);
        EXPECT_EQ(image.Height, c.Height);
        EXPECT_EQ(image.Align, c.Align);
    }
    // An absolute name is taken as it is; a caption comes with the title.
    const SongImage absolute =
        PlanSongImage(QStringLiteral("src=%1/wide.png title=\"Intro\"").arg(folder), QString(), column, page);
    EXPECT_TRUE(absolute.Problem.isEmpty());
    EXPECT_EQ(absolute.Title, QStringLiteral("Intro"));
}

TEST_F(ImageFixture, MarkupNamesThePictureAndReadsBack)
{
    // The 1000 given here appears as the second number of the tag, after the width of 2000.
    MarkupRun run{MarkupRun::Kind::Image, QStringLiteral("/a b/c>d.png"), 1000, false};
    run.Width = 2000;
    const QString text = MarkupLineText({run});
    // The space and the '>' are percent-encoded in the path, so a '>' in a file name cannot end
    // the tag early.
    EXPECT_EQ(text, QStringLiteral("<IMG:2000,1000:/a%20b/c%3Ed.png>"));
    bool wellFormed = false;
    // Parsing the text back must give the same single run and report the line as well formed.
    EXPECT_EQ(ParseMarkupLine(text, &wellFormed), MarkupLine{run});
    EXPECT_TRUE(wellFormed);
}

TEST_F(ImageFixture, PrintedInPlaceAndOnTheNextPageWhenTheRestIsTooShort)
{
    RecordingSurface printer;
    const Song song = SongIn(QStringLiteral("[C]before\n{image: src=wide.png width=100}\n[G]after\n"));
    PrintSong(t.Context(), printer, song);
    const QList<Op> images = OpsOf(printer, OpKind::Image);
    ASSERT_EQ(images.size(), 1);
    const Op& image = images[0];
    // The recorded text is the source's pixel size, so the full 400 x 200 pixels are drawn, scaled
    // down into the 2000 x 1000 box.
    EXPECT_EQ(image.Text, QStringLiteral("400x200"));
    EXPECT_EQ(image.X2 - image.X1, 2000);
    EXPECT_EQ(image.Y2 - image.Y1, 1000);
    // Centred in the column, between the lines before and after it.
    const double middle = song.MarginLeft + (printer.ScaleWidth() - song.MarginLeft - song.MarginRight) / 2;
    EXPECT_NEAR((image.X1 + image.X2) / 2, middle, 1);
    // These stay at -1 if the word is never drawn.
    double before = -1, after = -1;
    for (const Op& op : OpsOf(printer, OpKind::Text)) {
        if (op.Text == QLatin1String("before"))
            before = op.Y1;
        if (op.Text == QLatin1String("after"))
            after = op.Y1;
    }
    // Y grows down the page: "before" starts above the picture and "after" starts at or below its
    // bottom, so the picture takes its own room.
    EXPECT_LT(before, image.Y1);
    EXPECT_GE(after, image.Y2);

    // A page-high picture after 30 lines goes to page 2; the page after it holds as many
    // lines as the first did.
    QString text;
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    text += QStringLiteral("{image: tall.png}\n");
    for (int i = 30; i < 300; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    RecordingSurface pages;
    PrintSong(t.Context(), pages, SongIn(text));
    const QList<Op> tall = OpsOf(pages, OpKind::Image);
    ASSERT_EQ(tall.size(), 1);
    EXPECT_EQ(tall[0].Page, 2);
    QHash<int, int> linesOnPage;
    for (const Op& op : OpsOf(pages, OpKind::Text))
        if (op.Text.startsWith(QLatin1String("line ")))
            ++linesOnPage[op.Page];
    EXPECT_EQ(linesOnPage.value(1), 30);
    // Page 3 is a full page of lines after the picture, so it holds more than the 30 lines that
    // page 1 had before the break. Page 4 holds the same count, showing the picture took no room
    // from them.
    EXPECT_GT(linesOnPage.value(3), 30);
    EXPECT_EQ(linesOnPage.value(3), linesOnPage.value(4));
}

TEST_F(ImageFixture, APictureThatCannotBeReadIsANoteAndAMessage)
{
    // With ReportReductions on, a picture's problem also reaches t.Msg, prefixed by the song
    // title.
    t.Options.ReportReductions = true;
    const Song song = SongIn(QStringLiteral("{title: Song}\n{image: src=gone.png}\n[C]la\n"));
    RecordingSurface printer;
    PrintSong(t.Context(), printer, song);
    // No picture is drawn; the problem text is printed in its place.
    EXPECT_TRUE(OpsOf(printer, OpKind::Image).isEmpty());
    bool noted = false;
    for (const Op& op : OpsOf(printer, OpKind::Text))
        noted = noted || op.Text == QLatin1String("Image not found: gone.png");
    EXPECT_TRUE(noted);
    EXPECT_EQ(t.Msg.Texts(), QStringList{QStringLiteral("Song: Image not found: gone.png")});
}

TEST_F(ImageFixture, ThePdfHoldsThePictureWithItsTransparency)
{
    if (!HaveTools({QStringLiteral("pdftoppm"), QStringLiteral("pdfimages")}))
        GTEST_SKIP() << "poppler-utils not installed";
    const QString path = t.Path(QStringLiteral("pictures.pdf"));
    {
        PdfPrinter printer(path, QPageSize(QPageSize::A4));
        // width=400 keeps the picture at 400 x 200 points.
        PrintSong(t.Context(), printer, SongIn(QStringLiteral("{image: src=wide.png width=400}\n[C]la\n")));
    }
    // pdfimages -list starts with a header line and a rule, which mid(2) drops.
    const QStringList list = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                 .mid(2);
    ASSERT_EQ(list.size(), 2) << list.join('\n').toStdString();
    EXPECT_TRUE(list[0].simplified().startsWith(QStringLiteral("1 0 image 400 200 rgb")));
    // The alpha channel is stored as a grey soft mask of the same 400 x 200 size, attached to the
    // RGB image.
    EXPECT_TRUE(list[1].simplified().startsWith(QStringLiteral("1 1 smask 400 200 gray")));
    // Blue where the picture is opaque, the paper where it is clear.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), path, t.Path(QStringLiteral("page"))});
    const QImage page(t.Path(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    int blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (const QColor c = page.pixelColor(x, y); c.blue() > 200 && c.red() < 60 && c.green() < 60)
                ++blue;
    // 200 x 200 points of blue at half a pixel a point, and none of the clear half.
    EXPECT_NEAR(blue, 100 * 100, 600);
}

} // namespace
