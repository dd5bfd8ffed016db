// Our own PDF writer: its pieces (numbers, text maps, font subsets) and whole pages read back
// with real tools (qpdf, pdftotext, pdftoppm) beside the same pages written by Qt's writer.

#include "TestSupport.h"

#include "platform/FontSubset.h"
#include "platform/PainterSurface.h"
#include "platform/PdfDocument.h"
#include "platform/PdfSurface.h"
#include "platform/SurfaceFonts.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

QByteArray Number(double v, int decimals = 2)
{
    QByteArray out;
    AppendPdfNumber(out, v, decimals);
    return out;
}

TEST(PdfNumbers, AreShortAndExact)
{
    const struct {
        double Value;
        int Decimals;
        const char* Written;
    } cases[] = {
        {0, 2, "0"},
        {-0.001, 2, "0"},
        {1, 2, "1"},
        {-1, 2, "-1"},
        {1.5, 2, "1.5"},
        {1.25, 2, "1.25"},
        {1.005, 3, "1.005"},
        {0.1, 1, "0.1"},
        {-3.14159, 2, "-3.14"},
        {2.999, 2, "3"},
        {10.04, 1, "10"},
        {1234567.891, 2, "1234567.89"},
        {0.333333, 3, "0.333"},
        {-0.05, 2, "-0.05"},
        {100, 0, "100"},
        {1e15, 2, "1000000000"},
        {-1e15, 2, "-1000000000"},
        {std::nan(""), 2, "0"},
        {std::numeric_limits<double>::infinity(), 2, "1000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Number(c.Value, c.Decimals), QByteArray(c.Written)) << c.Value << " with " << c.Decimals;
}

TEST(PdfText, StringsAreUtf16WithByteOrderMark)
{
    QByteArray out;
    AppendPdfTextString(out, QStringLiteral("A\u00e9") + QString::fromUcs4(U"\U0001D11E"));
    EXPECT_EQ(out, QByteArray("<FEFF004100E9D834DD1E>"));
}

// The code-to-text lines of a ToUnicode map, as "code text" in hexadecimal.
QStringList MapEntries(QByteArray cmap)
{
    QStringList out;
    const qsizetype from = cmap.indexOf("beginbfchar");
    if (from < 0)
        return out;
    cmap = cmap.mid(from);
    const QRegularExpression entry(QStringLiteral("^<([0-9A-F]+)> <([0-9A-F]*)>$"),
                                   QRegularExpression::MultilineOption);
    for (auto it = entry.globalMatch(QString::fromLatin1(cmap)); it.hasNext();) {
        const auto m = it.next();
        out << m.captured(1) + QLatin1Char(' ') + m.captured(2);
    }
    return out;
}

TEST(PdfText, ToUnicodeMapsEachCodeToItsText)
{
    std::vector<std::pair<quint32, QString>> codes{{0x41, QStringLiteral("A")},
                                                   {0x3, QStringLiteral("ffi")},
                                                   {0x1F0, QString::fromUcs4(U"\U0001F3B8")},
                                                   {0x7, QString()}}; // reads as nothing: left out
    const QByteArray two = ToUnicodeCMap(codes, 2);
    EXPECT_EQ(MapEntries(two), (QStringList{"0003 006600660069", "0041 0041", "01F0 D83CDFB8"}));
    EXPECT_TRUE(two.contains("<0000> <FFFF>"));
    codes.pop_back();
    codes.pop_back();
    const QByteArray one = ToUnicodeCMap(codes, 1);
    EXPECT_EQ(MapEntries(one), (QStringList{"03 006600660069", "41 0041"}));
    EXPECT_TRUE(one.contains("<00> <FF>"));

    // At most 100 entries to a block, as the format wants.
    std::vector<std::pair<quint32, QString>> many;
    for (quint32 c = 0; c < 250; ++c)
        many.emplace_back(c, QString(QChar(0x400 + c)));
    const QByteArray big = ToUnicodeCMap(many, 2);
    EXPECT_EQ(MapEntries(big).size(), 250);
    EXPECT_EQ(big.count("100 beginbfchar"), 2);
    EXPECT_EQ(big.count("50 beginbfchar"), 1);
    EXPECT_EQ(big.count("endbfchar"), 3);
}

QRawFont RawFont(const QString& family, double pixels = 100)
{
    QFont font(family);
    font.setPixelSize(int(pixels));
    return QRawFont::fromFont(font);
}

quint32 GlyphOf(const QRawFont& font, QChar c)
{
    const QList<quint32> g = font.glyphIndexesForString(QString(c));
    return g.isEmpty() ? 0 : g.first();
}

// A composite glyph is made of others; its own outline is empty.
bool Composite(const QRawFont& font, quint32 glyph)
{
    const QByteArray head = font.fontTable("head"), loca = font.fontTable("loca"), glyf = font.fontTable("glyf");
    const auto u16 = [](const QByteArray& b, qsizetype at) { return quint32(uchar(b[at])) << 8 | uchar(b[at + 1]); };
    const bool longOffsets = u16(head, 50) == 1;
    const qsizetype at = longOffsets ? qsizetype(u16(loca, glyph * 4)) << 16 | u16(loca, glyph * 4 + 2)
                                     : qsizetype(u16(loca, glyph * 2)) * 2;
    return qint16(u16(glyf, at)) < 0;
}

TEST(FontSubset, KeepsTheGlyphsUsedAndTheirComponents)
{
    const QRawFont font = RawFont(QStringLiteral("Liberation Sans"));
    if (font.fontTable("glyf").isEmpty())
        GTEST_SKIP() << "Liberation Sans (a TrueType font) is not installed";
    // An accented letter made of its letter and its accent.
    QChar accented;
    for (QChar c : QStringLiteral("\u00e9\u00c5\u00f1\u00e4\u00e7\u00f6\u00fc"))
        if (Composite(font, GlyphOf(font, c))) {
            accented = c;
            break;
        }
    ASSERT_FALSE(accented.isNull()) << "no composite glyph among the accented letters";
    const QChar base = QString(accented).normalized(QString::NormalizationForm_D)[0];

    // The accented letter first: its components come after the glyphs asked for.
    const QByteArray subset = TrueTypeSubset([&font](const char* tag) { return font.fontTable(tag); },
                                             {0, GlyphOf(font, accented), GlyphOf(font, QLatin1Char('A'))});
    ASSERT_FALSE(subset.isEmpty());
    EXPECT_LT(subset.size(), font.fontTable("glyf").size() / 4) << "the unused outlines are gone";
    QRawFont loaded(subset, 100);
    ASSERT_TRUE(loaded.isValid());
    EXPECT_EQ(BigEndian16(loaded.fontTable("maxp"), 4), 5u) << ".notdef, the two asked for, the letter and the accent";

    // By the new ids: the order asked for, then the components.
    const struct {
        quint32 Id;
        QChar Char;
        const char* Why;
    } cases[] = {
        {1, accented, "used, made of components"},
        {2, QLatin1Char('A'), "used"},
        {3, base, "a component of a glyph used"},
    };
    for (const auto& c : cases) {
        const quint32 g = GlyphOf(font, c.Char);
        const QPainterPath original = font.pathForGlyph(g), kept = loaded.pathForGlyph(c.Id);
        EXPECT_FALSE(kept.isEmpty()) << c.Why;
        EXPECT_EQ(kept.boundingRect(), original.boundingRect()) << c.Why;
        EXPECT_EQ(kept.elementCount(), original.elementCount()) << c.Why;
        EXPECT_EQ(loaded.advancesForGlyphIndexes(QList<quint32>{c.Id}), font.advancesForGlyphIndexes(QList<quint32>{g}))
            << c.Why;
    }
}

// Glyphs far into a large font make a program as small as a few near its start: the ids
// the subset gives them, not theirs in the font, size its tables.
TEST(FontSubset, GlyphsFarIntoAFontMakeASmallProgram)
{
    const QRawFont font = RawFont(QStringLiteral("Droid Sans Fallback"));
    const quint32 count = BigEndian16(font.fontTable("maxp"), 4);
    if (font.fontTable("glyf").isEmpty() || count < 20000)
        GTEST_SKIP() << "Droid Sans Fallback (a large TrueType font) is not installed";
    const auto tables = [&font](const char* tag) { return font.fontTable(tag); };
    const QList<quint32> far = font.glyphIndexesForString(QStringLiteral("\u9f8d\u9e7f"));
    const QList<quint32> near = font.glyphIndexesForString(QStringLiteral("AB"));
    ASSERT_GT(far.value(0), 10000u);
    ASSERT_GT(far.value(1), 10000u);
    const QByteArray farSubset = TrueTypeSubset(tables, {0, far[0], far[1]});
    const QByteArray nearSubset = TrueTypeSubset(tables, {0, near[0], near[1]});
    ASSERT_FALSE(farSubset.isEmpty());
    EXPECT_LT(farSubset.size(), 8 * 1024) << "not tables as long as the font's";
    EXPECT_LT(farSubset.size(), nearSubset.size() + 4 * 1024);
    QRawFont loaded(farSubset, 100);
    ASSERT_TRUE(loaded.isValid());
    for (quint32 id : {1u, 2u})
        EXPECT_EQ(loaded.pathForGlyph(id).boundingRect(), font.pathForGlyph(far[int(id) - 1]).boundingRect()) << id;
}

// A monospaced font lists few advances: the glyphs after them take the last one's, which
// the subset must keep even when that glyph itself is not used.
TEST(FontSubset, GlyphsPastTheFontsAdvancesKeepTheirAdvance)
{
    const QRawFont font = RawFont(QStringLiteral("DejaVu Sans Mono"));
    const quint32 advances = BigEndian16(font.fontTable("hhea"), 34);
    if (font.fontTable("glyf").isEmpty() || advances == 0 || advances > 16)
        GTEST_SKIP() << "DejaVu Sans Mono (a TrueType font with a few advances for all glyphs) is not installed";
    const quint32 a = GlyphOf(font, QLatin1Char('A'));
    ASSERT_GT(a, advances) << "'A' takes the advance of the last listed glyph";

    const QByteArray subset = TrueTypeSubset([&font](const char* tag) { return font.fontTable(tag); }, {0, a});
    QRawFont loaded(subset, 100);
    ASSERT_TRUE(loaded.isValid());
    const QList<QPointF> want = font.advancesForGlyphIndexes(QList<quint32>{a}, QRawFont::UseDesignMetrics);
    ASSERT_GT(want.value(0).x(), 0);
    EXPECT_EQ(loaded.advancesForGlyphIndexes(QList<quint32>{1}, QRawFont::UseDesignMetrics), want);
    EXPECT_EQ(loaded.pathForGlyph(1).boundingRect(), font.pathForGlyph(a).boundingRect());
}

// Fonts without TrueType outlines (CFF, Type 1) go in as TrueType outlines made from Qt's.
TEST(FontSubset, OtherFontsBecomeTrueTypeOutlines)
{
    const QRawFont cff = RawFont(QStringLiteral("Comic Neue"), 1000);
    if (cff.fontTable("CFF ").isEmpty() || cff.unitsPerEm() != 1000)
        GTEST_SKIP() << "Comic Neue (a CFF font of 1000 units to the em) is not installed";
    const quint32 g = GlyphOf(cff, QLatin1Char('g')), s = GlyphOf(cff, QLatin1Char('S'));
    const QByteArray made = TrueTypeFromOutlines(cff, {0, g, s});
    ASSERT_FALSE(made.isEmpty());
    QRawFont loaded(made, 1000);
    ASSERT_TRUE(loaded.isValid());
    EXPECT_FALSE(loaded.fontTable("glyf").isEmpty());
    // A maxp of version 1.0 is 32 bytes; stricter readers (fonttools) refuse any other size.
    EXPECT_EQ(loaded.fontTable("maxp").size(), 32);
    EXPECT_EQ(loaded.fontTable("maxp").left(4), QByteArray("\x00\x01\x00\x00", 4));
    EXPECT_EQ(BigEndian16(loaded.fontTable("maxp"), 4), 3u) << "only the glyphs asked for";
    for (auto [glyph, id] : {std::pair{g, 1u}, {s, 2u}}) {
        // Curves within half a unit, points rounded to whole units.
        const QRectF want = cff.pathForGlyph(glyph).boundingRect(), got = loaded.pathForGlyph(id).boundingRect();
        EXPECT_FALSE(got.isEmpty()) << glyph;
        for (auto [a, b] : {std::pair{want.left(), got.left()},
                            {want.right(), got.right()},
                            {want.top(), got.top()},
                            {want.bottom(), got.bottom()}})
            EXPECT_NEAR(a, b, 1.5) << glyph;
        // The ink in the same places: sample the outline's inside at a grid of points.
        const QPainterPath a = cff.pathForGlyph(glyph), b = loaded.pathForGlyph(id);
        int same = 0, total = 0;
        for (double x = want.left(); x < want.right(); x += want.width() / 20)
            for (double y = want.top(); y < want.bottom(); y += want.height() / 20) {
                ++total;
                same += a.contains(QPointF(x, y)) == b.contains(QPointF(x, y));
            }
        EXPECT_GE(same, total * 97 / 100) << glyph;
        EXPECT_EQ(loaded.advancesForGlyphIndexes(QList<quint32>{id}, QRawFont::UseDesignMetrics),
                  cff.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics));
    }
}

// --- Whole pages --------------------------------------------------------------------------

class FilePdfSurface : public PdfSurface {
public:
    FilePdfSurface(const QString& path, const QPageSize& size) : PdfSurface(size, 1), file_(path) {}
    ~FilePdfSurface() override { FinishDocument(); }

protected:
    QIODevice* OpenOutput() override { return file_.open(QIODevice::WriteOnly) ? &file_ : nullptr; }
    void OutputEnded(bool whole) override
    {
        file_.close();
        Ends.push_back(whole);
    }

public:
    // How each document ended: whole, or discarded.
    std::vector<bool> Ends;

private:
    QFile file_;
};

const QString kDevanagari = QStringLiteral("नमस्ते दुनिया कि");
const QString kMyanmar = QStringLiteral("မင်္ဂလာပါ ကမ္ဘာ");
const QString kArmenian = QStringLiteral("Բարեւ աշխարհ");
const QString kDevanagariBold = QStringLiteral("गीत और संगीत");
// Right to left: read back in reading order, the joined Arabic forms as their letters.
const QString kHebrew = QStringLiteral("שלום עולם");
const QString kArabic = QStringLiteral("مرحبا بالعالم");

// One of everything the print layout draws, on two pages (the second one landscape).
void DrawFixture(PrinterSurface& s)
{
    s.SetColorMode(true);
    s.SetFontName(QStringLiteral("Arial"));
    s.SetFontSize(14);
    s.SetCurrentX(1440);
    s.SetCurrentY(1440);
    s.Print(QStringLiteral("Plain text with accents: café naïve Ångström"), true);
    s.SetCurrentX(1440);
    s.SetFontBold(true);
    s.Print(QStringLiteral("Bold "), false);
    s.SetFontItalic(true);
    s.SetForeColor(255);
    s.Print(QStringLiteral("bold italic red"), true);
    s.SetFontBold(false);
    s.SetFontItalic(false);
    s.SetForeColor(0);
    s.SetFontName(QStringLiteral("Comic Neue"));
    s.SetFontSize(12);
    for (const QString& line :
         {QStringLiteral("Comic Neue: [G7] waltzing quickly"), kDevanagari, kMyanmar, kArmenian, kHebrew, kArabic}) {
        s.SetCurrentX(1440);
        s.Print(line, true);
    }
    // A family without bold or italic: Qt makes them, and so does the writer.
    s.SetFontName(QStringLiteral("Arial"));
    s.SetFontBold(true);
    s.SetFontItalic(true);
    s.SetCurrentX(1440);
    s.Print(kDevanagariBold, true);
    s.SetFontBold(false);
    s.SetFontItalic(false);
    s.SetFontSize(9);
    s.SetCurrentX(1440);
    s.Print(QStringLiteral("G7"), false);
    s.Print(QStringLiteral("  Dm7/C"), true); // a short text, drawn from what is kept

    // Lines: hairline, wide, dashed; boxes and circles, filled and hollow, in colours.
    s.SetForeColor(0);
    s.Line(1440, 5000, 9000, 5000);
    s.SetDrawWidth(6);
    s.Line(1440, 5300, 9000, 5300);
    s.SetDrawWidth(1);
    s.SetDrawStyle(Surface::Dash);
    s.Line(1440, 5600, 9000, 5600);
    s.SetDrawStyle(Surface::Solid);
    s.SetFillStyle(Surface::FillSolid);
    s.SetFillColor(65280);
    s.Box(1440, 6000, 3000, 7000);
    s.SetFillStyle(Surface::FillTransparent);
    s.Box(3500, 6000, 5000, 7000);
    s.SetForeColor(16711680);
    s.FilledBox(5500, 6000, 7000, 6200);
    s.SetForeColor(0);
    for (int i = 0; i < 6; ++i) {
        s.SetFillStyle(i % 2 ? Surface::FillTransparent : Surface::FillSolid);
        s.SetFillColor(0);
        s.Circle(1600 + i * 300, 7600, 80);
    }
    s.SetCurrentX(1440);
    s.SetCurrentY(7800);
    s.LineRel(2000, 800);

    s.SetOrientation(2);
    s.NewPage();
    s.SetColorMode(false);
    s.SetFontName(QStringLiteral("Arial"));
    s.SetFontSize(20);
    s.SetForeColor(255);
    s.SetCurrentX(2000);
    s.SetCurrentY(1440);
    s.Print(QStringLiteral("Second page, landscape, grey"), true);
    s.SetFillStyle(Surface::FillSolid);
    s.SetFillColor(16711680);
    s.Circle(4000, 4000, 500);
    s.EndDoc();
}

bool HavePdfTools()
{
    return HaveTools(
        {QStringLiteral("pdftotext"), QStringLiteral("pdftoppm"), QStringLiteral("pdfinfo"), QStringLiteral("qpdf")});
}

// The pages of a PDF as images at 100 dots per inch.
QList<QImage> Pages(const QString& pdf)
{
    const QString prefix = pdf + QStringLiteral("-page");
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), pdf, prefix});
    QList<QImage> pages;
    for (int i = 1;; ++i) {
        QImage image(prefix + QStringLiteral("-%1.png").arg(i));
        if (image.isNull())
            break;
        pages << image.convertToFormat(QImage::Format_RGB32);
    }
    return pages;
}

struct PixelDifference {
    int Ink = 0;       // pixels not white on the reference
    int Different = 0; // pixels more than a tenth apart in a channel
};

PixelDifference Compare(const QImage& a, const QImage& b)
{
    PixelDifference d;
    if (a.size() != b.size()) {
        d.Different = a.width() * a.height();
        return d;
    }
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            d.Ink += qRed(pb) < 250 || qGreen(pb) < 250 || qBlue(pb) < 250;
            d.Different += std::abs(qRed(pa) - qRed(pb)) > 25 || std::abs(qGreen(pa) - qGreen(pb)) > 25 ||
                           std::abs(qBlue(pa) - qBlue(pb)) > 25;
        }
    return d;
}

// The text without blanks, and without the embedding marks pdftotext puts around
// right-to-left text.
QString Squeezed(const QString& s)
{
    QString out = s;
    out.remove(QRegularExpression(QStringLiteral("[\\s\\x{202A}-\\x{202E}]")));
    return out;
}

struct PdfPages : ::testing::Test {
    QTemporaryDir dir;
    void TearDown() override
    {
        if (HasFailure() && qEnvironmentVariableIsSet("MELVANO_KEEP_TEST_PDF"))
            for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
                QFile::copy(dir.filePath(name),
                            qEnvironmentVariable("MELVANO_KEEP_TEST_PDF") + QLatin1Char('/') + name);
    }
    void SetUp() override
    {
        if (!HavePdfTools())
            GTEST_SKIP() << "poppler-utils or qpdf not installed";
    }
    QString Qt()
    {
        const QString path = dir.filePath(QStringLiteral("qt.pdf"));
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        PagedSurface s(&writer);
        DrawFixture(s);
        return path;
    }
    QString Own(const QString& name)
    {
        const QString path = dir.filePath(name);
        FilePdfSurface s(path, QPageSize(QPageSize::A4));
        DrawFixture(s);
        EXPECT_EQ(s.Ends, std::vector<bool>{true});
        return path;
    }
};

TEST_F(PdfPages, ReadBackAsQtWritesThem)
{
    const QString reference = Qt();
    const QList<QImage> expected = Pages(reference);
    ASSERT_EQ(expected.size(), 2);
    {
        const QString path = Own(QStringLiteral("own.pdf"));
        int status = -1;
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &status);
        EXPECT_EQ(status, 0) << "qpdf --check";

        const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts"))))
            << info.toStdString();

        const QString fonts = RunTool(QStringLiteral("pdffonts"), {path});
        // Every font a TrueType subset, the CFF one (Comic Neue) too.
        EXPECT_GE(fonts.count(QStringLiteral("CID TrueType")), 4) << fonts.toStdString();
        EXPECT_TRUE(fonts.contains(QStringLiteral("ComicNeue"))) << fonts.toStdString();
        EXPECT_EQ(fonts.count(QStringLiteral("Type 3")) + fonts.count(QStringLiteral("Type 0C")), 0)
            << fonts.toStdString();

        // Every line reads back whole; the scripts whose glyphs are reordered or joined too.
        const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"),
                                                                   QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        for (const QString& want :
             {QStringLiteral("Plain text with accents: café naïve Ångström"), QStringLiteral("Bold bold italic red"),
              QStringLiteral("Comic Neue: [G7] waltzing quickly"), kDevanagari, kMyanmar, kArmenian, kHebrew, kArabic,
              kDevanagariBold, QStringLiteral("G7 Dm7/C"), QStringLiteral("Second page, landscape, grey")})
            EXPECT_TRUE(Squeezed(text).contains(Squeezed(want))) << want.toStdString() << "\nin\n"
                                                                 << text.toStdString();
        EXPECT_EQ(text.count(QLatin1Char('\f')), 2);

        const QList<QImage> pages = Pages(path);
        ASSERT_EQ(pages.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(pages[i].size(), expected[i].size()) << "page " << i + 1;
            const PixelDifference d = Compare(pages[i], expected[i]);
            EXPECT_GT(d.Ink, 2000) << "page " << i + 1 << " has its drawing";
            EXPECT_LT(d.Different, d.Ink / 100 + 10) << "page " << i + 1 << ": " << d.Different << " of " << d.Ink;
        }
        // Grey on the monochrome page: the red text is not red.
        bool red = false;
        for (int y = 0; y < pages[1].height() && !red; ++y)
            for (int x = 0; x < pages[1].width() && !red; ++x) {
                const QRgb p = pages[1].pixel(x, y);
                red = qRed(p) > qGreen(p) + 60;
            }
        EXPECT_FALSE(red);
    }
}

// Arabic letters next to characters no installed font has: the runs Qt leaves without a font
// are passed over when the joined forms are looked up (a fuzzer's find, which crashed).
TEST_F(PdfPages, JoinedFormsBesideCharactersNoFontHas)
{
    const QString path = dir.filePath(QStringLiteral("joined.pdf"));
    FilePdfSurface s(path, QPageSize(QPageSize::A4));
    s.SetFontName(QStringLiteral("Sans Serif"));
    s.SetFontSize(22);
    s.SetFontItalic(true);
    const QString text = QString::fromUtf8("\xe5\xa4\x9f\x9c\xe0\xa9\xba \xd9\x85\xd8\xb1\xd8\xba "
                                           "\xe3\x81\xae \xd9\x85\xd8\xb1\xdc\x9d\x84\x9e");
    s.Print(text, true);
    s.SetFontItalic(false); // the oblique face has no Arabic
    s.Print(QStringLiteral("مرحبا"), true);
    s.EndDoc();
    ASSERT_EQ(s.PagesPrinted(), 1);
    const QString printed = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(Squeezed(printed).contains(QStringLiteral("مرحبا"))) << printed.toStdString();
}

TEST_F(PdfPages, DocumentInformationAndRepeatedDocuments)
{
    const QString path = dir.filePath(QStringLiteral("info.pdf"));
    FilePdfSurface s(path, QPageSize(QPageSize::Letter));
    s.SetDocumentTitle(QStringLiteral("Ça ira"));
    s.SetDocumentCreator(QStringLiteral("Melvano Manager"));
    // A document discarded, then a whole one: drawing starts a document from page 1.
    s.Print(QStringLiteral("thrown away"), true);
    s.KillDoc();
    EXPECT_EQ(s.Page(), 1);
    s.NewPage();
    EXPECT_EQ(s.Page(), 2);
    s.Print(QStringLiteral("on page two"), true);
    s.EndDoc();
    EXPECT_EQ(s.PagesPrinted(), 2);
    EXPECT_EQ(s.Ends, (std::vector<bool>{false, true}));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QStringLiteral("Title:           Ça ira"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Creator:         Melvano Manager"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts")))) << info.toStdString();
    const QString text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_FALSE(text.contains(QStringLiteral("thrown away")));
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("on page two")));
}

// Pages written last can go first, links and outline entries go to any page, even one not
// written yet; qpdf reads the document back.
TEST_F(PdfPages, PageOrderLinksAndOutline)
{
    const QString path = dir.filePath(QStringLiteral("structure.pdf"));
    {
        FilePdfSurface s(path, QPageSize(QPageSize::A4));
        s.SetFontName(QStringLiteral("Arial"));
        s.SetFontSize(12);
        const char* texts[] = {"song one", "song two", "contents"};
        for (const char* text : texts) {
            if (text != texts[0])
                s.NewPage();
            s.SetCurrentX(1440);
            s.SetCurrentY(1440);
            s.Print(QString::fromLatin1(text), false);
        }
        // On the contents page: a link to the first song; on the first song's page none.
        s.AddLink(1440, 1440, 4000, 1700, 0);
        s.AddOutlineEntry(QStringLiteral("Contents"), 2);
        s.AddOutlineEntry(QStringLiteral("Ça ira"), 1);
        s.MoveLastPagesToFront(1);
        s.EndDoc();
    }
    int status = -1;
    RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &status);
    EXPECT_EQ(status, 0);
    QStringList pages;
    for (int k = 1; k <= 3; ++k)
        pages << RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(k), QStringLiteral("-l"),
                                                       QString::number(k), path, QStringLiteral("-")})
                     .trimmed();
    EXPECT_EQ(pages, (QStringList{"contents", "song one", "song two"}));

    const QJsonObject json =
        QJsonDocument::fromJson(
            RunTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=pages"),
                                             QStringLiteral("--json-key=outlines"), path})
                .toUtf8())
            .object();
    QStringList pageObjects;
    for (const QJsonValue& page : json[QStringLiteral("pages")].toArray())
        pageObjects << page[QStringLiteral("object")].toString();
    QStringList outline;
    for (const QJsonValue& entry : json[QStringLiteral("outlines")].toArray())
        outline << entry[QStringLiteral("title")].toString() + QLatin1Char('>') +
                       QString::number(entry[QStringLiteral("destpageposfrom1")].toInt());
    EXPECT_EQ(outline, (QStringList{"Contents>1", "Ça ira>3"}));

    const QString links =
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=qpdf"), path});
    const QJsonObject objects =
        QJsonDocument::fromJson(links.toUtf8()).object()[QStringLiteral("qpdf")].toArray()[1].toObject();
    auto value = [&](const QString& ref) { return objects[QStringLiteral("obj:") + ref][QStringLiteral("value")]; };
    QStringList linked; // page of the link: page it goes to, from 1
    for (int k = 0; k < pageObjects.size(); ++k) {
        QJsonValue annots = value(pageObjects[k])[QStringLiteral("/Annots")];
        if (annots.isString())
            annots = value(annots.toString());
        for (const QJsonValue& a : annots.toArray()) {
            const QJsonValue annot = a.isString() ? value(a.toString()) : a;
            linked << QString::number(k + 1) + QLatin1Char('>') +
                          QString::number(pageObjects.indexOf(annot[QStringLiteral("/Dest")][0].toString()) + 1);
            // The rectangle in points from the bottom left: 72 to 200 wide, 72 to 85 below the top.
            const QJsonArray rect = annot[QStringLiteral("/Rect")].toArray();
            EXPECT_NEAR(rect[0].toDouble(), 72, 0.5);
            EXPECT_NEAR(rect[2].toDouble(), 200, 0.5);
            EXPECT_NEAR(rect[3].toDouble(), 842 - 72, 0.5);
        }
    }
    EXPECT_EQ(linked, QStringList{"1>2"});
}

} // namespace

// The descriptor's slant and capital height are the font's own, not fixed numbers.
TEST_F(PdfPages, FontDescriptorsCarryTheFontsSlantAndCapHeight)
{
    QFont oblique(QStringLiteral("DejaVu Sans"));
    oblique.setItalic(true);
    oblique.setPixelSize(1000);
    const QRawFont raw = QRawFont::fromFont(oblique);
    const QByteArray post = raw.fontTable("post"), os2 = raw.fontTable("OS/2");
    if (!raw.familyName().startsWith(QLatin1String("DejaVu")) || post.size() < 8 || qint32(BigEndian32(post, 4)) == 0)
        GTEST_SKIP() << "DejaVu Sans Oblique is not installed";
    const QString path = dir.filePath(QStringLiteral("slant.pdf"));
    {
        FilePdfSurface s(path, QPageSize(QPageSize::A4));
        s.SetFontName(QStringLiteral("DejaVu Sans"));
        s.SetFontItalic(true);
        s.Print(QStringLiteral("Leaning"), true);
        s.SetFontItalic(false);
        s.Print(QStringLiteral("Upright"), true);
        s.EndDoc();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QList<double> angles, caps;
    const QRegularExpression descriptor(QStringLiteral("/ItalicAngle (-?[0-9.]+) .*/CapHeight (-?[0-9.]+)"));
    for (auto it = descriptor.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        angles << m.captured(1).toDouble();
        caps << m.captured(2).toDouble();
    }
    ASSERT_EQ(angles.size(), 2);
    std::sort(angles.begin(), angles.end());
    EXPECT_NEAR(angles[0], qint32(BigEndian32(post, 4)) / 65536.0, 0.01);
    EXPECT_EQ(angles[1], 0.0);
    // DejaVu's OS/2 (version 1) has no capital height: the ascent stands for it. A version 2
    // table gives its own.
    const QByteArray hhea = raw.fontTable("hhea");
    const double cap = os2.size() >= 90 ? qint16(BigEndian16(os2, 88)) * 1000.0 / raw.unitsPerEm()
                                        : qint16(BigEndian16(hhea, 4)) * 1000.0 / raw.unitsPerEm();
    EXPECT_NEAR(caps[0], cap, 1.0);

    // A font whose OS/2 table gives the capital height (Liberation Sans, version 3 or 4).
    QFont liberation(QStringLiteral("Liberation Sans"));
    liberation.setPixelSize(1000);
    const QRawFont lib = QRawFont::fromFont(liberation);
    const QByteArray libOs2 = lib.fontTable("OS/2");
    if (!lib.familyName().startsWith(QLatin1String("Liberation")) || libOs2.size() < 90)
        return;
    const QString libPath = dir.filePath(QStringLiteral("caps.pdf"));
    {
        FilePdfSurface s(libPath, QPageSize(QPageSize::A4));
        s.SetFontName(QStringLiteral("Liberation Sans"));
        s.Print(QStringLiteral("Capitals"), true);
        s.EndDoc();
    }
    QFile libFile(libPath);
    ASSERT_TRUE(libFile.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch m = descriptor.match(QString::fromLatin1(libFile.readAll()));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(2).toDouble(), qint16(BigEndian16(libOs2, 88)) * 1000.0 / lib.unitsPerEm(), 1.0);
    EXPECT_EQ(m.captured(1).toDouble(), 0.0);
}

// --- Fonts Qt draws from elsewhere than their tables ------------------------------------------

namespace {

// Whether fontconfig gives the family itself (its package is installed).
bool HaveFamily(const QString& family)
{
    return QFontInfo(QFont(family)).family() == family;
}

// What pdftoppm says on its standard error while it renders the file at 100 dots per inch.
QString RenderErrors(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), pdf});
    p.waitForFinished(60000);
    p.readAllStandardOutput();
    return QString::fromUtf8(p.readAllStandardError());
}

struct Drawn {
    QString Family;
    bool Bold, Italic;
    QString Text;
};

// The texts on a page, one a line at 24 points, written by our writer or Qt's.
QString WritePage(const QString& path, const std::vector<Drawn>& lines, bool qt)
{
    const auto draw = [&](PrinterSurface& s) {
        s.SetFontSize(24);
        double y = 1440;
        for (const Drawn& line : lines) {
            s.SetFontName(line.Family);
            s.SetFontBold(line.Bold);
            s.SetFontItalic(line.Italic);
            s.SetCurrentX(1440);
            s.SetCurrentY(y);
            s.Print(line.Text, false);
            y += 900;
        }
        s.EndDoc();
    };
    // Made on the heap: drawing through the base class on a stack object of either kind leads
    // GCC to a false out-of-bounds warning.
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<PrinterSurface> s;
    if (qt) {
        writer = std::make_unique<QPdfWriter>(path);
        writer->setResolution(1200);
        writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        s = std::make_unique<PagedSurface>(writer.get());
    } else {
        s = std::make_unique<FilePdfSurface>(path, QPageSize(QPageSize::A4));
    }
    draw(*s);
    return path;
}

} // namespace

// A variable font prints in the instance Qt draws (the weight asked for, and the regular
// instance Qt slants itself), at the advances the page uses: the same ink as Qt's writer.
TEST_F(PdfPages, VariableFontsPrintTheInstanceQtDraws)
{
    QFont inter(QStringLiteral("Inter"));
    inter.setBold(true);
    if (!HaveFamily(QStringLiteral("Inter")) || QRawFont::fromFont(inter).fontTable("fvar").isEmpty())
        GTEST_SKIP() << "Inter, a variable font (fonts-inter-variable), is not installed";
    const struct {
        Drawn Line;
        const char* Why;
    } cases[] = {
        {{QStringLiteral("Inter"), true, false, QStringLiteral("Bold Inter Title")}, "the bold instance"},
        {{QStringLiteral("Inter"), false, false, QStringLiteral("Swing low, sweet chariot")}, "the default instance"},
        {{QStringLiteral("Inter"), false, true, QStringLiteral("C#m7b5 Am G7 Fmaj7")}, "an italic"},
        {{QStringLiteral("Inter"), true, true, QStringLiteral("Bold italic chorus")}, "a bold italic"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.Why).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QList<QImage> want = Pages(WritePage(dir.filePath(name + QStringLiteral("-qt.pdf")), {c.Line}, true));
        const QString own = WritePage(dir.filePath(name + QStringLiteral(".pdf")), {c.Line}, false);
        const QList<QImage> got = Pages(own);
        ASSERT_EQ(got.size(), 1) << c.Why;
        ASSERT_EQ(want.size(), 1) << c.Why;
        const PixelDifference d = Compare(got[0], want[0]);
        // Edges fall on other pixels where outlines are rounded to other units (Qt's writer
        // makes them 2048 to the em, ours keep the font's); a wrong weight or slant differs
        // by a fifth or more.
        EXPECT_GT(d.Ink, 1000) << c.Why;
        EXPECT_LT(d.Different, d.Ink / 25 + 10) << c.Why << ": " << d.Different << " of " << d.Ink;
        int status = -1;
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), own}, &status);
        EXPECT_EQ(status, 0) << c.Why;
        EXPECT_EQ(RenderErrors(own).toStdString(), "") << c.Why;
        const QString text = RunTool(QStringLiteral("pdftotext"), {own, QStringLiteral("-")});
        EXPECT_TRUE(Squeezed(text).contains(Squeezed(c.Line.Text))) << c.Why << ": " << text.toStdString();
    }
}

// Bitmap-only fonts and colour emoji fonts have no outlines for a PDF font: plain text in
// them prints in the usual font, as Qt's writer prints that font, and their own pictures
// (emoji) print as images that read back as their text. No font without glyphs is embedded.
TEST_F(PdfPages, FontsWithoutOutlinesStillShowEveryCharacter)
{
    const struct {
        QString Family;
        QString Text;
        bool Pictures; // the text is the font's pictures, else plain text
        const char* Why;
    } cases[] = {
        {QStringLiteral("Noto Color Emoji"), QStringLiteral("C#m7b5 G7 Bb9"), false,
         "a chord font with keycap digits and '#'"},
        {QStringLiteral("Terminus"), QStringLiteral("Some words here and there"), false, "a bitmap-only text font"},
        {QStringLiteral("Noto Color Emoji"), QStringLiteral("\U0001F3B8\U0001F3BA"), true, "colour emoji"},
    };
    const QString usual = OutlineFallbackFamily();
    QStringList missing;
    for (const auto& c : cases) {
        if (!HaveFamily(c.Family)) {
            missing << c.Family;
            continue;
        }
        const QString name = QString::fromLatin1(c.Why).left(12).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString own =
            WritePage(dir.filePath(name + QStringLiteral(".pdf")), {{c.Family, false, false, c.Text}}, false);
        EXPECT_EQ(RenderErrors(own).toStdString(), "") << c.Why;
        const QString fonts = RunTool(QStringLiteral("pdffonts"), {own});
        EXPECT_FALSE(fonts.contains(QString(c.Family).remove(QLatin1Char(' ')))) << c.Why << "\n"
                                                                                 << fonts.toStdString();
        int status = -1;
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), own}, &status);
        EXPECT_EQ(status, 0) << c.Why;
        const QString text = RunTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-enc"), QStringLiteral("UTF-8"), own, QStringLiteral("-")});
        EXPECT_EQ(Squeezed(text), Squeezed(c.Text)) << c.Why;

        const QList<QImage> got = Pages(own);
        ASSERT_EQ(got.size(), 1) << c.Why;
        if (!c.Pictures) {
            // The same ink as the usual font printed by Qt's writer.
            const QList<QImage> want =
                Pages(WritePage(dir.filePath(name + QStringLiteral("-qt.pdf")), {{usual, false, false, c.Text}}, true));
            ASSERT_EQ(want.size(), 1) << c.Why;
            const PixelDifference d = Compare(got[0], want[0]);
            EXPECT_GT(d.Ink, 500) << c.Why;
            EXPECT_LT(d.Different, d.Ink / 50 + 10) << c.Why << ": " << d.Different << " of " << d.Ink;
            continue;
        }
        // Each picture in its place, in its own colours: ink in the left and right half of
        // the line, some of it strongly coloured.
        const QImage& page = got[0];
        const int top = 1440 * 100 / 1440, bottom = top + 24 * 100 / 72 + 10;
        const int left = 100, middle = left + 24 * 100 / 72, right = left + 2 * 24 * 100 / 72 + 10;
        int inkLeft = 0, inkRight = 0, coloured = 0;
        for (int y = top; y < bottom && y < page.height(); ++y)
            for (int x = left; x < right && x < page.width(); ++x) {
                const QRgb p = page.pixel(x, y);
                const bool ink = qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200;
                (x < middle ? inkLeft : inkRight) += ink;
                coloured += std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 80;
            }
        EXPECT_GT(inkLeft, 100) << c.Why;
        EXPECT_GT(inkRight, 100) << c.Why;
        EXPECT_GT(coloured, 50) << c.Why;
    }
    if (!missing.isEmpty())
        GTEST_SKIP() << "not installed (scripts/install-deps.sh installs them): " << missing.join(", ").toStdString();
}

// Which fonts are left out for plain text.
TEST(SurfaceFonts, FontsThatDrawTextAsOutlines)
{
    const struct {
        QString Family;
        bool Outlines;
    } cases[] = {
        {QStringLiteral("Liberation Sans"), true}, // TrueType
        {QStringLiteral("Comic Neue"), true},      // CFF
        {QStringLiteral("Inter"), true},           // variable TrueType
        {QStringLiteral("Terminus"), false},       // bitmaps only
        {QStringLiteral("Noto Color Emoji"), false},
    };
    QStringList missing;
    for (const auto& c : cases) {
        if (!HaveFamily(c.Family)) {
            missing << c.Family;
            continue;
        }
        QFont font(c.Family);
        font.setPixelSize(200);
        EXPECT_EQ(DrawsTextAsOutlines(font), c.Outlines) << c.Family.toStdString();
    }
    EXPECT_TRUE(DrawsTextAsOutlines(QFont(OutlineFallbackFamily())));
    if (!missing.isEmpty())
        GTEST_SKIP() << "not installed (scripts/install-deps.sh installs them): " << missing.join(", ").toStdString();
}
