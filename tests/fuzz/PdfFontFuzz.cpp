// Any text printed through our PDF writer in an installed font, and the file read back. The
// fonts are the faces the song styles name, the system's own, and a family of each kind of
// font file not met among them (CFF, Type 1, variable); an input prints in one of them, as
// each document reads its fonts' tables anew. Read back: the cross-reference table leads to
// every object, the pages are counted, every font a page shows is a resource, every glyph it
// shows has a width, and every font program unpacks to a font whose tables hold together and
// hold the glyphs shown, with the widths given.
// Byte 0 picks bold, italic, landscape, the size, a second page and grey; byte 1 the font;
// the rest is the text, in UTF-8.
#include "FuzzSupport.h"

#include "platform/FontSubset.h"
#include "platform/PdfSurface.h"
#include "platform/SurfaceFonts.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPageSize>
#include <QRawFont>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include <zlib.h>

#include <ft2build.h>
#include FT_FREETYPE_H

using fuzz::Check;

namespace {

// The sizes the text is printed at: a few, a fractional one among them, as Qt loads a font
// engine for each.
constexpr double kSizes[] = {6, 10.5, 20, 34};

// The families the text is printed in.
std::vector<QString>& Families()
{
    static std::vector<QString> families;
    return families;
}

QString KindOf(const QRawFont& raw)
{
    if (!raw.fontTable("fvar").isEmpty())
        return QStringLiteral("variable");
    if (!raw.fontTable("CFF ").isEmpty() || !raw.fontTable("CFF2").isEmpty())
        return QStringLiteral("CFF");
    if (!raw.fontTable("glyf").isEmpty())
        return QStringLiteral("TrueType");
    if (raw.fontTable("head").isEmpty())
        return QStringLiteral("Type 1");
    return QStringLiteral("other");
}

void FindFamilies()
{
    std::vector<QString>& out = Families();
    QSet<QString> faces, kinds;
    const auto add = [&](const QString& family) {
        QFont font(family);
        font.setPixelSize(200);
        const QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid())
            return;
        const QString face = raw.familyName() + QLatin1Char('|') + raw.styleName();
        if (faces.contains(face))
            return;
        faces.insert(face);
        kinds.insert(KindOf(raw));
        out.push_back(family);
        std::fprintf(stderr, "pdf_font_fuzz: %s is %s (%s)\n", qPrintable(family), qPrintable(raw.familyName()),
                     qPrintable(KindOf(raw)));
    };
    // The faces the song styles name by default, and what the system uses for others.
    for (const char* family : {"Comic Sans MS", "Arial", "Courier New"})
        add(QString::fromLatin1(family));
    add(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    add(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // One family of each kind of font file not met yet.
    for (const QString& family : QFontDatabase::families()) {
        QFont font(family);
        font.setPixelSize(200);
        const QString kind = KindOf(QRawFont::fromFont(font));
        if (!kinds.contains(kind))
            add(family);
    }
    for (const char* kind : {"TrueType", "CFF", "Type 1", "variable"})
        if (!kinds.contains(QString::fromLatin1(kind)))
            std::fprintf(stderr, "pdf_font_fuzz: no %s font installed\n", kind);
    Check(!out.empty(), "an installed font");
}

class BufferPdfSurface : public PdfSurface {
public:
    BufferPdfSurface(int orientation) : PdfSurface(QPageSize(QPageSize::A4), orientation) {}
    QByteArray Bytes;
    int Ended = 0;
    bool Whole = false;

protected:
    QIODevice* OpenOutput() override
    {
        buffer_.setBuffer(&Bytes);
        return buffer_.open(QIODevice::WriteOnly) ? &buffer_ : nullptr;
    }
    void OutputEnded(bool whole) override
    {
        buffer_.close();
        ++Ended;
        Whole = whole;
    }

private:
    QBuffer buffer_;
};

// --- Reading the file back --------------------------------------------------------------

QByteArray Inflate(const QByteArray& packed)
{
    z_stream z{};
    Check(inflateInit(&z) == Z_OK, "zlib");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = uInt(packed.size());
    QByteArray out;
    char chunk[1 << 15];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - z.avail_out));
    }
    inflateEnd(&z);
    Check(rc == Z_STREAM_END, "a stream unpacks");
    return out;
}

// A slice of a view, clamped to it as QByteArray::mid is.
QByteArrayView Mid(QByteArrayView v, qsizetype from, qsizetype n = -1)
{
    from = std::clamp<qsizetype>(from, 0, v.size());
    n = n < 0 ? v.size() - from : std::min(n, v.size() - from);
    return v.sliced(from, n);
}

// The whole number after key in text ("/Length 12" gives 12), or -1.
long long NumberAfter(QByteArrayView text, QByteArrayView key, qsizetype from = 0)
{
    const qsizetype at = text.indexOf(key, from);
    if (at < 0)
        return -1;
    qsizetype i = at + key.size();
    long long v = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && v < (1LL << 40); ++i) {
        v = v * 10 + (text[i] - '0');
        any = true;
    }
    return any ? v : -1;
}

// The objects of a file as our writer writes it, found through its cross-reference table.
class PdfFile {
public:
    explicit PdfFile(const QByteArray& bytes) : b_(bytes)
    {
        Check(b_.startsWith("%PDF-1.") && b_.endsWith("%%EOF\n"), "header and end");
        const qsizetype start = b_.lastIndexOf("startxref\n");
        Check(start > 0, "startxref");
        const long long xref = NumberAfter(b_, "startxref\n", start);
        Check(xref > 0 && xref < start && b_.mid(xref, 7) == "xref\n0 ", "startxref leads to the table");
        const long long count = NumberAfter(b_, "xref\n0 ", xref);
        const qsizetype table = b_.indexOf('\n', xref + 7) + 1;
        Check(count > 1 && table + count * 20 <= start, "table size");
        Check(b_.mid(table, 20) == "0000000000 65535 f \n", "free head");
        offsets_.push_back(0);
        for (long long i = 1; i < count; ++i) {
            const QByteArray entry = b_.mid(table + i * 20, 20);
            Check(entry.endsWith(" 00000 n \n"), "entry in use");
            const long long at = entry.left(10).toLongLong();
            const QByteArray head = QByteArray::number(i) + " 0 obj\n";
            Check(at > 0 && b_.mid(at, head.size()) == head, "entry leads to its object");
            offsets_.push_back(at + head.size());
        }
        trailer_ = Mid(b_, table + count * 20, start - table - count * 20);
        Check(trailer_.startsWith("trailer\n<<") && NumberAfter(trailer_, "/Size ") == count, "trailer");
    }

    int Count() const { return int(offsets_.size()); }
    QByteArrayView Trailer() const { return trailer_; }
    // The object's text after "N 0 obj", up to its "endobj" (a stream's data included).
    QByteArrayView Object(long long id) const
    {
        Check(id > 0 && id < Count(), "a reference to an object of the file");
        const QByteArrayView o = Mid(b_, offsets_[size_t(id)]);
        const auto [dictionary, data, length] = StreamParts(o);
        const qsizetype end = data < 0 ? o.indexOf("endobj\n") : o.indexOf("endobj\n", data + length);
        Check(end > 0, "object ends");
        return Mid(o, 0, end);
    }
    // The stream's data, unpacked when it is packed.
    QByteArray Stream(long long id) const
    {
        const QByteArrayView o = Object(id);
        const auto [dictionary, data, length] = StreamParts(o);
        Check(data > 0, "a stream");
        const QByteArray raw = Mid(o, data, length).toByteArray();
        return dictionary.contains("/FlateDecode") ? Inflate(raw) : raw;
    }

private:
    struct Parts {
        QByteArrayView Dictionary;
        qsizetype Data = -1, Length = 0;
    };
    // A stream's dictionary is its first line; no other object holds the keyword.
    static Parts StreamParts(QByteArrayView o)
    {
        const qsizetype line = o.indexOf('\n');
        Check(line > 0, "object's first line");
        if (!Mid(o, line).startsWith("\nstream\n"))
            return {};
        Parts p{Mid(o, 0, line), line + 8, NumberAfter(Mid(o, 0, line), "/Length ")};
        Check(p.Length >= 0 && Mid(o, p.Data + p.Length).startsWith("\nendstream\n"), "stream length");
        return p;
    }

    const QByteArray& b_;
    std::vector<qsizetype> offsets_;
    QByteArrayView trailer_;
};

// A font program's table by tag, checked to lie inside the program.
QByteArray Table(const QByteArray& font, const char* tag)
{
    const quint32 n = BigEndian16(font, 4);
    Check(12 + qsizetype(n) * 16 <= font.size(), "table directory");
    for (quint32 i = 0; i < n; ++i) {
        const qsizetype entry = 12 + qsizetype(i) * 16;
        const qsizetype at = BigEndian32(font, entry + 8), size = BigEndian32(font, entry + 12);
        Check(at + size <= font.size(), "table inside the font");
        if (font.mid(entry, 4) == QByteArray(tag, 4))
            return QByteArray::fromRawData(font.constData() + at, size); // lives as long as the font
    }
    return {};
}

// FreeType, as Qt and most readers load fonts with it; opened once, as Qt's font loading
// from data asks fontconfig for its settings each time.
FT_Library FreeType()
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        Check(FT_Init_FreeType(&l) == 0, "FreeType");
        return l;
    }();
    return library;
}

// The program opens as a TrueType font and every glyph shown loads from it.
void CheckFontLoads(const QByteArray& program, const QHash<quint32, double>& widths)
{
    FT_Face face = nullptr;
    Check(FT_New_Memory_Face(FreeType(), reinterpret_cast<const FT_Byte*>(program.constData()), FT_Long(program.size()),
                             0, &face) == 0,
          "font program loads");
    bool loads = FT_IS_SFNT(face) && !FT_HAS_MULTIPLE_MASTERS(face);
    for (auto it = widths.cbegin(); loads && it != widths.cend(); ++it)
        loads = it.key() >= quint32(face->num_glyphs) ||
                FT_Load_Glyph(face, FT_UInt(it.key()), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0;
    FT_Done_Face(face);
    Check(loads, "every glyph shown loads from the font program");
}

// A CID font as the file describes it: its widths by glyph, and its program.
void CheckFontProgram(const QByteArray& program, const QHash<quint32, double>& widths)
{
    CheckFontLoads(program, widths);
    const QByteArray head = Table(program, "head"), hhea = Table(program, "hhea"), maxp = Table(program, "maxp"),
                     hmtx = Table(program, "hmtx"), loca = Table(program, "loca"), glyf = Table(program, "glyf");
    Check(head.size() >= 54 && hhea.size() >= 36 && maxp.size() >= 6 && !loca.isEmpty(), "font tables");
    const quint32 glyphs = BigEndian16(maxp, 4), longMetrics = BigEndian16(hhea, 34);
    const double unitsPerEm = BigEndian16(head, 18);
    Check(unitsPerEm > 0, "units per em");
    Check(BigEndian16(head, 50) == 1 && loca.size() >= qsizetype(glyphs + 1) * 4, "long glyph offsets");
    Check(longMetrics >= 1 && longMetrics <= glyphs &&
              hmtx.size() >= qsizetype(longMetrics) * 4 + qsizetype(glyphs - longMetrics) * 2,
          "metrics for every glyph");
    for (quint32 g = 0; g < glyphs; ++g)
        Check(BigEndian32(loca, g * 4) <= BigEndian32(loca, (g + 1) * 4), "glyph offsets in order");
    Check(BigEndian32(loca, qsizetype(glyphs) * 4) <= quint32(glyf.size()), "glyphs inside their table");
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        Check(it.key() < glyphs, "every glyph shown is in the font");
        const double advance = BigEndian16(hmtx, qsizetype(std::min(it.key(), longMetrics - 1)) * 4);
        Check(std::abs(advance * 1000 / unitsPerEm - it.value()) < 0.01, "the font's advance is the width given");
    }
}

// The glyphs of a /W array with their widths.
QHash<quint32, double> Widths(QByteArrayView font)
{
    QHash<quint32, double> out;
    const qsizetype from = font.indexOf("/W [");
    Check(from > 0, "widths");
    const QByteArrayView w = Mid(font, from + 4);
    qsizetype i = 0;
    long long first = -1;
    int k = 0;
    while (i < w.size() && w[i] != ']') {
        while (i < w.size() && w[i] == ' ')
            ++i;
        if (i < w.size() && w[i] == '[') {
            Check(first >= 0, "a run of widths has its first glyph");
            ++i;
            k = 0;
            while (i < w.size() && w[i] != ']') {
                qsizetype j = i;
                while (j < w.size() && w[j] != ' ' && w[j] != ']')
                    ++j;
                out.insert(quint32(first + k++), Mid(w, i, j - i).toByteArray().toDouble());
                i = j < w.size() && w[j] == ' ' ? j + 1 : j;
            }
            ++i;
            first = -1;
        } else if (i < w.size() && w[i] != ']') {
            qsizetype j = i;
            while (j < w.size() && w[j] >= '0' && w[j] <= '9')
                ++j;
            Check(j > i, "a glyph number");
            first = Mid(w, i, j - i).toByteArray().toLongLong();
            i = j;
        }
    }
    return out;
}

// The fonts a page's content shows (resource number) and the glyph codes it shows in each.
QHash<int, QSet<quint32>> ShownGlyphs(const QByteArray& c)
{
    QHash<int, QSet<quint32>> out;
    std::vector<QByteArray> strings; // of the operands not yet taken by an operator
    QByteArray lastName;
    int font = -1;
    qsizetype i = 0;
    const auto delimiter = [](char ch) {
        return ch == ' ' || ch == '\n' || ch == '\r' || ch == '(' || ch == ')' || ch == '[' || ch == ']' || ch == '<' ||
               ch == '>' || ch == '/';
    };
    while (i < c.size()) {
        const char ch = c[i];
        if (ch == '(') {
            QByteArray s;
            for (++i; i < c.size() && c[i] != ')'; ++i) {
                if (c[i] == '\\') {
                    Check(++i < c.size(), "escape in a string");
                    s.append(c[i] == 'n' ? '\n' : c[i] == 'r' ? '\r' : c[i]);
                } else {
                    s.append(c[i]);
                }
            }
            Check(i < c.size(), "a string ends");
            ++i;
            strings.push_back(s);
        } else if (ch == '<') {
            i = c.indexOf('>', i);
            Check(i > 0, "hexadecimal string or dictionary ends");
            ++i;
        } else if (ch == '/') {
            qsizetype j = i + 1;
            while (j < c.size() && !delimiter(c[j]))
                ++j;
            lastName = c.mid(i + 1, j - i - 1);
            i = j;
        } else if (delimiter(ch)) {
            ++i;
        } else {
            qsizetype j = i;
            while (j < c.size() && !delimiter(c[j]))
                ++j;
            const QByteArray op = c.mid(i, j - i);
            i = j;
            if (op == "Tf") {
                Check(lastName.startsWith('F'), "a font resource");
                font = lastName.mid(1).toInt();
            } else if (op == "TJ") {
                Check(font > 0, "a font set before text");
                for (const QByteArray& s : strings) {
                    Check(s.size() % 2 == 0, "two bytes a glyph");
                    for (qsizetype k = 0; k < s.size(); k += 2)
                        out[font].insert(quint32(uchar(s[k])) << 8 | uchar(s[k + 1]));
                }
            }
            if (!(op[0] == '-' || op[0] == '.' || (op[0] >= '0' && op[0] <= '9')))
                strings.clear();
        }
    }
    return out;
}

void CheckPdf(const QByteArray& bytes, int pages)
{
    const PdfFile pdf(bytes);
    const QByteArrayView catalog = pdf.Object(NumberAfter(pdf.Trailer(), "/Root "));
    Check(catalog.startsWith("<< /Type /Catalog"), "catalog");
    const QByteArrayView tree = pdf.Object(NumberAfter(catalog, "/Pages "));
    Check(tree.startsWith("<< /Type /Pages /Kids [") && NumberAfter(tree, "/Count ") == pages &&
              tree.count(" 0 R") == pages,
          "page tree");
    QHash<int, QHash<quint32, double>> fontWidths; // by resource number
    const qsizetype open = tree.indexOf('['), close = tree.indexOf(']');
    const QList<QByteArray> kids = Mid(tree, open + 1, close - open - 1).toByteArray().split(' ');
    Check(kids.size() == pages * 3, "page references");
    for (qsizetype k = 0; k < kids.size(); k += 3) {
        Check(kids[k + 1] == "0" && kids[k + 2] == "R", "a page reference");
        const QByteArrayView page = pdf.Object(kids[k].toLongLong());
        Check(page.startsWith("<< /Type /Page /Parent"), "a page");
        const QByteArrayView resources = pdf.Object(NumberAfter(page, "/Resources "));
        const QHash<int, QSet<quint32>> shown = ShownGlyphs(pdf.Stream(NumberAfter(page, "/Contents ")));
        for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
            if (!fontWidths.contains(it.key())) {
                const long long type0 = NumberAfter(resources, "/F" + QByteArray::number(it.key()) + ' ');
                Check(type0 > 0, "every font shown is a resource");
                const QByteArrayView top = pdf.Object(type0);
                Check(top.contains("/Subtype /Type0") && top.contains("/Identity-H"), "a composite font");
                const QByteArrayView cid = pdf.Object(NumberAfter(top, "/DescendantFonts ["));
                Check(cid.contains("/Subtype /CIDFontType2"), "TrueType outlines");
                const QHash<quint32, double> widths = Widths(cid);
                const QByteArrayView descriptor = pdf.Object(NumberAfter(cid, "/FontDescriptor "));
                Check(descriptor.contains("/FontFile2 "), "every font embedded");
                CheckFontProgram(pdf.Stream(NumberAfter(descriptor, "/FontFile2 ")), widths);
                fontWidths.insert(it.key(), widths);
            }
            for (quint32 g : it.value())
                Check(fontWidths[it.key()].contains(g), "every glyph shown has a width");
        }
    }
}

// Qt says so each time a font without OpenType tables for a script shapes it; the fonts
// here are those of the system, and a run would print little else.
QtMessageHandler qtMessages = nullptr;
void QuietMissingOpenType(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("OpenType support missing for")))
        return;
    if (qtMessages)
        qtMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qtMessages = qInstallMessageHandler(QuietMissingOpenType);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of the arguments: it gets none of libFuzzer's.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argc > 0 ? (*argv)[0] : const_cast<char*>("pdf_font_fuzz")), nullptr};
    new QGuiApplication(qtArgc, qtArgv);
    FindFamilies();
    // Qt's font cache lets go of the engines no font holds once it has a few hundred, to load
    // them again when next asked: the fonts the inputs print in are made once and held.
    static std::vector<std::unique_ptr<SurfaceFonts>> held;
    for (const QString& family : Families())
        for (int boldItalic = 0; boldItalic < 4; ++boldItalic)
            for (double points : kSizes) {
                auto fonts = std::make_unique<SurfaceFonts>();
                fonts->SetName(family);
                fonts->SetSize(points);
                fonts->SetBold(boldItalic & 1);
                fonts->SetItalic(boldItalic & 2);
                fonts->ShapedShort(QStringLiteral("Am7 C#m7b5 G/B"));
                held.push_back(std::move(fonts));
            }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool bold = data[0] & 1, italic = data[0] & 2;
    const int orientation = data[0] & 4 ? 2 : 1;
    const double points = kSizes[data[0] >> 3 & 3];
    const int pages = data[0] & 64 ? 2 : 1;
    const bool colour = !(data[0] & 128);
    const std::vector<QString>& families = Families();
    const QString& family = families[data[1] % families.size()];
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)).split(QLatin1Char('\n'));

    BufferPdfSurface pdf(orientation);
    pdf.SetDocumentTitle(lines.first());
    pdf.SetColorMode(colour);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            pdf.NewPage();
        pdf.AddOutlineEntry(family + QStringLiteral(": ") + lines.first(), page);
        pdf.SetFontName(family);
        pdf.SetFontSize(points);
        pdf.SetFontBold(bold);
        pdf.SetFontItalic(italic);
        pdf.SetForeColor(page ? 255 : 0);
        pdf.SetCurrentY(1440);
        for (const QString& line : lines) {
            pdf.SetCurrentX(1440);
            pdf.Print(line, true);
        }
    }
    pdf.EndDoc();
    Check(pdf.Ended == 1 && pdf.Whole && !pdf.BeginFailed(), "the document ended whole");
    CheckPdf(pdf.Bytes, pages);
    return 0;
}

// Fontconfig keeps a little for the whole run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
