#include "platform/PdfDocument.h"

#include "platform/FontSubset.h"

#include <QIODevice>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <zlib.h>

namespace {

constexpr qsizetype kFlushAt = 1 << 16;
// Codes of one font drawn from outlines (one byte each).
constexpr int kOutlineCodes = 256;


quint32 Get16(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint32(p[0]) << 8 | p[1];
}

QByteArray Deflate(const QByteArray& data, int level)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  uLong(data.size()), level) != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

void AppendInt(QByteArray& out, long long v)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    const bool negative = v < 0;
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        *--p = '-';
    out.append(p, end - p);
}

void AppendHex(QByteArray& out, quint32 value, int bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    for (int shift = bytes * 8 - 4; shift >= 0; shift -= 4)
        out.append(hex[(value >> shift) & 15]);
}

void AppendUtf16Hex(QByteArray& out, const QString& text)
{
    for (QChar c : text)
        AppendHex(out, c.unicode(), 2);
}

// A name usable after a slash: letters, digits and a few marks.
QByteArray PdfName(const QString& s)
{
    QByteArray out;
    for (QChar c : s)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_'))
            out.append(char(c.unicode()));
    return out.isEmpty() ? QByteArray("Font") : out;
}

// Six capital letters that mark a subset, different for each font of the file.
QByteArray SubsetTag(int n)
{
    QByteArray tag(6, 'A');
    for (int i = 5; i >= 0 && n; --i, n /= 26)
        tag[i] = char('A' + n % 26);
    return tag;
}

} // namespace

void AppendPdfNumber(QByteArray& out, double value, int decimals)
{
    static const long long powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    decimals = std::clamp(decimals, 0, 6);
    if (!(value > -1e9 && value < 1e9)) // out of range, or not a number
        value = value >= 1e9 ? 1e9 : value <= -1e9 ? -1e9 : 0;
    const double scaledValue = value * double(powers[decimals]);
    const long long scaled = static_cast<long long>(scaledValue < 0 ? scaledValue - 0.5 : scaledValue + 0.5);
    if (scaled == 0) {
        out.append('0');
        return;
    }
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    unsigned long long u = static_cast<unsigned long long>(scaled < 0 ? -scaled : scaled);
    // The decimals, without trailing zeros.
    bool digitsSeen = false;
    for (int i = 0; i < decimals; ++i, u /= 10) {
        const int digit = int(u % 10);
        if (digit || digitsSeen) {
            *--p = char('0' + digit);
            digitsSeen = true;
        }
    }
    if (digitsSeen)
        *--p = '.';
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (scaled < 0)
        *--p = '-';
    out.append(p, end - p);
}

void AppendPdfTextString(QByteArray& out, const QString& text)
{
    out.append("<FEFF");
    AppendUtf16Hex(out, text);
    out.append('>');
}

QByteArray ToUnicodeCMap(const std::vector<std::pair<quint32, QString>>& codes, int codeBytes)
{
    QByteArray out("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n");
    out.append(codeBytes == 1 ? "<00> <FF>\n" : "<0000> <FFFF>\n");
    out.append("endcodespacerange\n");
    std::vector<std::pair<quint32, QString>> mapped;
    for (const auto& c : codes)
        if (!c.second.isEmpty())
            mapped.push_back(c);
    std::sort(mapped.begin(), mapped.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < mapped.size(); i += 100) {
        const size_t n = std::min<size_t>(100, mapped.size() - i);
        AppendInt(out, qint64(n));
        out.append(" beginbfchar\n");
        for (size_t k = i; k < i + n; ++k) {
            out.append('<');
            AppendHex(out, mapped[k].first, codeBytes);
            out.append("> <");
            AppendUtf16Hex(out, mapped[k].second);
            out.append(">\n");
        }
        out.append("endbfchar\n");
    }
    out.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return out;
}

class PdfDocument::Face {
public:
    QRawFont Raw;
    QByteArray Name;
    bool TrueType = false; // TrueType outlines, or a whole OpenType CFF font in Program
    QByteArray Program;
    bool SynthBold = false, SynthItalic = false;
    double UnitsPerEm = 1000;
    QByteArray Hmtx;
    quint32 LongMetrics = 0;
    int Font = 0; // the resource number of a TrueType face
    QHash<quint32, Glyph> Glyphs;
    QHash<quint32, QString> Text;
    // Outline faces: the glyphs of each of their one-byte fonts, by code, with the fonts' resource numbers.
    std::vector<std::vector<quint32>> Codes;
    std::vector<int> CodeFonts;
    QRawFont Outlines; // at 1,000 pixels: outlines and advances in thousandths of the em
};

PdfDocument::PdfDocument(QIODevice* out, int compression) : out_(out), compression_(compression)
{
    Write("%PDF-1.6\n%\xE2\xE3\xCF\xD3\n");
    catalogId_ = NewObject();
    pagesId_ = NewObject();
    resourcesId_ = NewObject();
}

PdfDocument::~PdfDocument() = default;

int PdfDocument::NewObject()
{
    offsets_.push_back(-1);
    return int(offsets_.size() - 1);
}

void PdfDocument::StartObject(int id)
{
    offsets_[size_t(id)] = written_ + buffer_.size();
    QByteArray head;
    AppendInt(head, id);
    head.append(" 0 obj\n");
    Write(head);
}

void PdfDocument::Write(const QByteArray& bytes)
{
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt)
        Flush();
}

void PdfDocument::Flush()
{
    if (buffer_.isEmpty())
        return;
    if (!failed_) {
        const qint64 n = out_ ? out_->write(buffer_) : -1;
        if (n != buffer_.size())
            failed_ = true;
    }
    written_ += buffer_.size();
    buffer_.clear();
}

void PdfDocument::WriteStream(int id, const QByteArray& entries, const QByteArray& data, bool compress, int level)
{
    QByteArray packed = compress ? Deflate(data, level) : QByteArray();
    const bool deflated = compress && !packed.isEmpty();
    const QByteArray& body = deflated ? packed : data;
    StartObject(id);
    QByteArray dict("<< /Length ");
    AppendInt(dict, body.size());
    if (deflated)
        dict.append(" /Filter /FlateDecode");
    if (!entries.isEmpty())
        dict.append(' ').append(entries);
    dict.append(" >>\nstream\n");
    Write(dict);
    Write(body);
    Write("\nendstream\nendobj\n");
}

void PdfDocument::BeginPage(double widthPoints, double heightPoints, double contentScaleX, double contentScaleY)
{
    if (inPage_)
        EndPage();
    inPage_ = true;
    pageWidth_ = widthPoints;
    pageHeight_ = heightPoints;
    content_.clear();
    QByteArray m;
    // Enough decimals that a line across the page lands where it should.
    m.append(QByteArray::number(contentScaleX, 'f', 9)).append(" 0 0 ");
    m.append(QByteArray::number(-contentScaleY, 'f', 9)).append(" 0 ");
    AppendPdfNumber(m, heightPoints);
    m.append(" cm\n");
    content_ = m;
}

void PdfDocument::EndPage()
{
    if (!inPage_)
        return;
    inPage_ = false;
    const int contentId = NewObject();
    WriteStream(contentId, QByteArray(), content_, compression_ > 0, compression_);
    content_.clear();
    const int pageId = NewObject();
    StartObject(pageId);
    QByteArray page("<< /Type /Page /Parent ");
    AppendInt(page, pagesId_);
    page.append(" 0 R /MediaBox [0 0 ");
    AppendPdfNumber(page, pageWidth_);
    page.append(' ');
    AppendPdfNumber(page, pageHeight_);
    page.append("] /Resources ");
    AppendInt(page, resourcesId_);
    page.append(" 0 R /Contents ");
    AppendInt(page, contentId);
    page.append(" 0 R >>\nendobj\n");
    Write(page);
    pageIds_.push_back(pageId);
}

PdfDocument::Face* PdfDocument::FaceFor(const QRawFont& font)
{
    if (Face* known = byRawFont_.value(font))
        return known;
    const QByteArray head = font.fontTable("head");
    const QByteArray os2 = font.fontTable("OS/2");
    const bool boldFace = (Get16(os2, 62) & 0x20) || (Get16(head, 44) & 1);
    const bool italicFace = (Get16(os2, 62) & 0x01) || (Get16(head, 44) & 2);
    // FreeType's faces: Qt makes a bold or an italic the family lacks.
    const bool synthBold = font.weight() >= QFont::Bold && !boldFace && !os2.isEmpty() && Get16(os2, 4) < 600;
    const bool synthItalic = font.style() != QFont::StyleNormal && !italicFace && !head.isEmpty();
    QByteArray key = font.familyName().toUtf8() + '|' + font.styleName().toUtf8() + '|' +
                     QByteArray::number(font.weight()) + '|' + QByteArray::number(int(font.style())) + '|' +
                     QByteArray::number(int(synthBold)) + QByteArray::number(int(synthItalic)) + '|' + head.left(54);
    if (Face* known = byKey_.value(key)) {
        byRawFont_.insert(font, known);
        return known;
    }
    auto face = std::make_unique<Face>();
    face->Raw = font;
    face->SynthBold = synthBold;
    face->SynthItalic = synthItalic;
    QString name = font.familyName();
    const QString style = font.styleName();
    if (!style.isEmpty() && style.compare(QLatin1String("Regular"), Qt::CaseInsensitive) != 0)
        name += QLatin1Char('-') + style;
    const QByteArray hhea = font.fontTable("hhea");
    face->TrueType = !font.fontTable("glyf").isEmpty() && !font.fontTable("loca").isEmpty() && head.size() >= 54 &&
                     hhea.size() >= 36;
    if (!face->TrueType) {
        // A small CFF font goes in whole; a large one (CJK) as the outlines of its glyphs.
        face->Program = OpenTypeCffFont([&font](const char* tag) { return font.fontTable(tag); }, wholeCffLimit_);
        face->TrueType = !face->Program.isEmpty();
    }
    // A subset's name is marked as one.
    face->Name = face->Program.isEmpty() ? SubsetTag(int(faces_.size())) + '+' + PdfName(name) : PdfName(name);
    if (face->TrueType) {
        face->UnitsPerEm = Get16(head, 18) ? Get16(head, 18) : 1000;
        face->Hmtx = font.fontTable("hmtx");
        face->LongMetrics = Get16(hhea, 34);
        face->TrueType = face->LongMetrics > 0 && face->Hmtx.size() >= qsizetype(face->LongMetrics) * 4;
    }
    if (face->TrueType) {
        face->Font = nextFont_++;
    } else {
        face->Outlines = font;
        face->Outlines.setPixelSize(1000);
    }
    Face* made = face.get();
    faces_.push_back(std::move(face));
    byKey_.insert(key, made);
    byRawFont_.insert(font, made);
    return made;
}

PdfDocument::Glyph PdfDocument::Use(Face* face, quint32 glyph)
{
    auto it = face->Glyphs.constFind(glyph);
    if (it != face->Glyphs.cend())
        return *it;
    Glyph g{};
    if (face->TrueType) {
        const quint32 metric = std::min(glyph, face->LongMetrics - 1);
        g = {face->Font, glyph, 2, Get16(face->Hmtx, qsizetype(metric) * 4) * 1000.0 / face->UnitsPerEm};
    } else {
        if (face->Codes.empty() || face->Codes.back().size() >= size_t(kOutlineCodes)) {
            face->Codes.emplace_back();
            face->CodeFonts.push_back(nextFont_++);
        }
        const QList<QPointF> advance = face->Outlines.advancesForGlyphIndexes(QList<quint32>{glyph});
        g = {face->CodeFonts.back(), quint32(face->Codes.back().size()), 1,
             advance.isEmpty() ? 0.0 : advance.first().x()};
        face->Codes.back().push_back(glyph);
    }
    face->Glyphs.insert(glyph, g);
    return g;
}

QString PdfDocument::TextOf(Face* face, quint32 glyph) const
{
    return face->Text.value(glyph);
}

void PdfDocument::SetTextOf(Face* face, quint32 glyph, const QString& text)
{
    if (!text.isEmpty() && !face->Text.contains(glyph))
        face->Text.insert(glyph, text);
}

bool PdfDocument::SyntheticBold(Face* face) const
{
    return face->SynthBold;
}

bool PdfDocument::SyntheticItalic(Face* face) const
{
    return face->SynthItalic;
}

int PdfDocument::Form(const QByteArray& content, double left, double top, double right, double bottom)
{
    if (const int known = forms_.value(content))
        return known;
    const int number = int(forms_.size()) + 1;
    const int id = NewObject();
    QByteArray entries("/Type /XObject /Subtype /Form /BBox [");
    const double box[] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i) {
        AppendPdfNumber(entries, box[i]);
        entries.append(i == 3 ? "]" : " ");
    }
    entries.append(" /Resources << >>");
    WriteStream(id, entries, content, true, 6);
    forms_.insert(content, number);
    formObjects_.emplace_back(number, id);
    return number;
}

void PdfDocument::WriteTrueType(Face& face)
{
    std::vector<quint32> glyphs;
    glyphs.reserve(size_t(face.Glyphs.size()));
    for (auto it = face.Glyphs.cbegin(); it != face.Glyphs.cend(); ++it)
        glyphs.push_back(it.key());
    std::sort(glyphs.begin(), glyphs.end());
    const QRawFont raw = face.Raw;
    const bool cff = !face.Program.isEmpty();
    const QByteArray program =
        cff ? face.Program : TrueTypeSubset([&raw](const char* tag) { return raw.fontTable(tag); }, glyphs);

    const int type0 = NewObject(), cidFont = NewObject(), descriptor = NewObject(), file = NewObject(),
              toUnicode = NewObject();
    fontObjects_.emplace_back(face.Font, type0);

    QByteArray d("<< /Type /Font /Subtype /Type0 /BaseFont /");
    d.append(face.Name).append(" /Encoding /Identity-H /DescendantFonts [");
    AppendInt(d, cidFont);
    d.append(" 0 R] /ToUnicode ");
    AppendInt(d, toUnicode);
    d.append(" 0 R >>\nendobj\n");
    StartObject(type0);
    Write(d);

    // Widths of runs of consecutive glyphs.
    d = cff ? "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /" : "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /";
    d.append(face.Name).append(" /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>");
    d.append(cff ? " /FontDescriptor " : " /CIDToGIDMap /Identity /FontDescriptor ");
    AppendInt(d, descriptor);
    d.append(" 0 R /W [");
    for (size_t i = 0; i < glyphs.size();) {
        size_t j = i;
        AppendInt(d, glyphs[i]);
        d.append(" [");
        while (j < glyphs.size() && glyphs[j] == glyphs[i] + (j - i)) {
            if (j > i)
                d.append(' ');
            AppendPdfNumber(d, face.Glyphs.value(glyphs[j]).Width);
            ++j;
        }
        d.append("] ");
        i = j;
    }
    d.append("] >>\nendobj\n");
    StartObject(cidFont);
    Write(d);

    const QByteArray head = raw.fontTable("head");
    const QByteArray hhea = raw.fontTable("hhea");
    const auto units = [&](const QByteArray& table, qsizetype at) {
        return qint16(Get16(table, at)) * 1000.0 / face.UnitsPerEm;
    };
    d = "<< /Type /FontDescriptor /FontName /";
    d.append(face.Name).append(" /Flags 4 /FontBBox [");
    for (qsizetype at : {36, 38, 40, 42}) {
        AppendPdfNumber(d, units(head, at));
        d.append(at == 42 ? "]" : " ");
    }
    d.append(" /ItalicAngle 0 /Ascent ");
    AppendPdfNumber(d, units(hhea, 4));
    d.append(" /Descent ");
    AppendPdfNumber(d, units(hhea, 6));
    d.append(" /CapHeight ");
    AppendPdfNumber(d, units(hhea, 4));
    d.append(cff ? " /StemV 80 /FontFile3 " : " /StemV 80 /FontFile2 ");
    AppendInt(d, file);
    d.append(" 0 R >>\nendobj\n");
    StartObject(descriptor);
    Write(d);

    QByteArray length("/Length1 ");
    AppendInt(length, program.size());
    WriteStream(file, cff ? QByteArray("/Subtype /OpenType") : length, program, true, 6);

    std::vector<std::pair<quint32, QString>> codes;
    for (quint32 g : glyphs)
        codes.emplace_back(g, face.Text.value(g));
    WriteStream(toUnicode, QByteArray(), ToUnicodeCMap(codes, 2), true, 6);
}

// Fonts without TrueType outlines (CFF, Type 1): each glyph is its outline, filled, in a
// Type 3 font of up to 256 glyphs.
void PdfDocument::WriteOutlines(Face& face)
{
    for (size_t k = 0; k < face.Codes.size(); ++k) {
        const std::vector<quint32>& glyphs = face.Codes[k];
        const int font = NewObject(), toUnicode = NewObject();
        fontObjects_.emplace_back(face.CodeFonts[k], font);
        std::vector<int> procs;
        QRectF box;
        QByteArray widths, differences;
        for (size_t code = 0; code < glyphs.size(); ++code) {
            const quint32 g = glyphs[code];
            const QPainterPath path = face.Outlines.pathForGlyph(g);
            const QRectF r = path.boundingRect();
            box |= r;
            const double w = face.Glyphs.value(g).Width;
            AppendPdfNumber(widths, w);
            widths.append(' ');
            differences.append(" /g");
            AppendInt(differences, qint64(code));
            QByteArray proc;
            AppendPdfNumber(proc, w);
            proc.append(" 0 ");
            for (double v : {r.left(), -r.bottom(), r.right(), -r.top()}) {
                AppendPdfNumber(proc, v);
                proc.append(' ');
            }
            proc.append("d1\n");
            for (int i = 0; i < path.elementCount(); ++i) {
                const QPainterPath::Element e = path.elementAt(i);
                if (e.isCurveTo() && i + 2 < path.elementCount()) {
                    for (int k2 = 0; k2 < 3; ++k2) {
                        const QPainterPath::Element p = path.elementAt(i + k2);
                        AppendPdfNumber(proc, p.x);
                        proc.append(' ');
                        AppendPdfNumber(proc, -p.y);
                        proc.append(' ');
                    }
                    proc.append("c\n");
                    i += 2;
                    continue;
                }
                AppendPdfNumber(proc, e.x);
                proc.append(' ');
                AppendPdfNumber(proc, -e.y);
                proc.append(e.isMoveTo() ? " m\n" : " l\n");
            }
            if (!path.isEmpty())
                proc.append("f\n");
            const int id = NewObject();
            WriteStream(id, QByteArray(), proc, true, 6);
            procs.push_back(id);
        }
        QByteArray d("<< /Type /Font /Subtype /Type3 /Name /");
        d.append(face.Name).append(" /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [");
        for (double v : {box.left(), -box.bottom(), box.right(), -box.top()}) {
            AppendPdfNumber(d, v);
            d.append(' ');
        }
        d.append("] /Resources << >> /FirstChar 0 /LastChar ");
        AppendInt(d, qint64(glyphs.size()) - 1);
        d.append(" /Widths [").append(widths).append("] /Encoding << /Type /Encoding /Differences [0");
        d.append(differences).append("] >> /CharProcs <<");
        for (size_t code = 0; code < procs.size(); ++code) {
            d.append(" /g");
            AppendInt(d, qint64(code));
            d.append(' ');
            AppendInt(d, procs[code]);
            d.append(" 0 R");
        }
        d.append(" >> /ToUnicode ");
        AppendInt(d, toUnicode);
        d.append(" 0 R >>\nendobj\n");
        StartObject(font);
        Write(d);
        std::vector<std::pair<quint32, QString>> codes;
        for (size_t code = 0; code < glyphs.size(); ++code)
            codes.emplace_back(quint32(code), face.Text.value(glyphs[code]));
        WriteStream(toUnicode, QByteArray(), ToUnicodeCMap(codes, 1), true, 6);
    }
}

void PdfDocument::WriteFonts()
{
    for (const auto& face : faces_) {
        if (face->Glyphs.isEmpty())
            continue;
        if (face->TrueType)
            WriteTrueType(*face);
        else
            WriteOutlines(*face);
    }
}

bool PdfDocument::Finish()
{
    if (inPage_)
        EndPage();
    WriteFonts();

    QByteArray d("<< /ProcSet [/PDF /Text] /Font <<");
    std::sort(fontObjects_.begin(), fontObjects_.end());
    for (const auto& [resource, id] : fontObjects_) {
        d.append(" /F");
        AppendInt(d, resource);
        d.append(' ');
        AppendInt(d, id);
        d.append(" 0 R");
    }
    d.append(" >> /XObject <<");
    for (const auto& [resource, id] : formObjects_) {
        d.append(" /X");
        AppendInt(d, resource);
        d.append(' ');
        AppendInt(d, id);
        d.append(" 0 R");
    }
    d.append(" >> >>\nendobj\n");
    StartObject(resourcesId_);
    Write(d);

    d = "<< /Type /Pages /Kids [";
    for (size_t i = 0; i < pageIds_.size(); ++i) {
        if (i)
            d.append(' ');
        AppendInt(d, pageIds_[i]);
        d.append(" 0 R");
    }
    d.append("] /Count ");
    AppendInt(d, qint64(pageIds_.size()));
    d.append(" >>\nendobj\n");
    StartObject(pagesId_);
    Write(d);

    d = "<< /Type /Catalog /Pages ";
    AppendInt(d, pagesId_);
    d.append(" 0 R >>\nendobj\n");
    StartObject(catalogId_);
    Write(d);

    const int info = NewObject();
    d = "<<";
    if (!title_.isEmpty()) {
        d.append(" /Title ");
        AppendPdfTextString(d, title_);
    }
    if (!creator_.isEmpty()) {
        d.append(" /Creator ");
        AppendPdfTextString(d, creator_);
        d.append(" /Producer ");
        AppendPdfTextString(d, creator_);
    }
    d.append(" >>\nendobj\n");
    StartObject(info);
    Write(d);

    const qint64 xref = written_ + buffer_.size();
    d = "xref\n0 ";
    AppendInt(d, qint64(offsets_.size()));
    d.append("\n0000000000 65535 f \n");
    for (size_t i = 1; i < offsets_.size(); ++i) {
        char line[21];
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(std::max<qint64>(offsets_[i], 0)));
        d.append(line, 20);
    }
    d.append("trailer\n<< /Size ");
    AppendInt(d, qint64(offsets_.size()));
    d.append(" /Root ");
    AppendInt(d, catalogId_);
    d.append(" 0 R /Info ");
    AppendInt(d, info);
    d.append(" 0 R >>\nstartxref\n");
    AppendInt(d, xref);
    d.append("\n%%EOF\n");
    Write(d);
    Flush();
    return !failed_;
}
