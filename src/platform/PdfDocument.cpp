/*
 * Writes a PDF file as it goes: NewObject hands out object numbers, StartObject records each
 * object's byte offset, and Write buffers bytes for the QIODevice. A page's drawing collects in
 * content_ between BeginPage and EndPage, which writes its content stream and page dictionary at
 * once. FaceFor and Use gather fonts and their glyphs; Form and Image write drawings and pictures
 * once each and number them. Finish must come last: it writes the fonts (only then are all glyphs
 * known), the shared resources, the page tree, links, outline, catalog, info and the
 * cross-reference table whose offsets StartObject recorded.
 */
#include "platform/PdfDocument.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>

#include "platform/FontSubset.h"

#include <QCache>
#include <QIODevice>
#include <QMutex>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <zlib.h>

namespace {

// Write passes the buffer to the device once it holds at least 1 << 16 = 65,536 bytes, so the
// buffer may briefly grow past that.
constexpr qsizetype kFlushAt = 1 << 16;

// A table of a font file by its tag.
QByteArray SfntTable(const QByteArray& font, const char* tag)
{
    // The table count is read at byte 4. Directory entries of 16 bytes start at byte 12, so entry
    // 2 sits at 12 + 32 = 44. An entry's bytes 8 and 12 give the table's offset and length.
    const quint32 count = BigEndian16(font, 4);
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype entry = 12 + qsizetype(i) * 16;
        if (font.mid(entry, 4) == QByteArray(tag, 4))
            return font.mid(BigEndian32(font, entry + 8), BigEndian32(font, entry + 12));
    }
    // No entry with the tag gives an empty table; WriteFontDescriptor's reads then work on empty
    // data.
    return {};
}

// One zlib stream a thread and level, reset for each PDF stream: setting one up allocates a
// quarter of a megabyte, and a document packs a stream for every page (one level) and font
// (another).
class Deflater {
public:
    // When deflateInit fails, ready_ stays false and Pack returns empty, which WriteStream takes
    // as "store uncompressed".
    explicit Deflater(int level) { ready_ = deflateInit(&z_, level) == Z_OK; }
    // The z_stream holds zlib's own allocations, freed once by the destructor, so a copy would
    // free them twice.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater()
    {
        if (ready_)
            deflateEnd(&z_);
    }
    QByteArray Pack(const QByteArray& data)
    {
        // deflateReset keeps the allocation made by deflateInit and starts a fresh stream, so each
        // PDF stream costs no new setup.
        if (!ready_ || deflateReset(&z_) != Z_OK)
            return {};
        // deflateBound gives the largest output the input can produce, so one deflate call with
        // Z_FINISH fits everything. The array is then cut to total_out.
        QByteArray out(qsizetype(deflateBound(&z_, uLong(data.size()))), Qt::Uninitialized);
        // zlib's next_in is not const, but deflate only reads through it.
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        z_.avail_in = uInt(data.size());
        z_.next_out = reinterpret_cast<Bytef*>(out.data());
        z_.avail_out = uInt(out.size());
        // Any result but Z_STREAM_END returns empty, and the caller falls back to the raw bytes.
        if (deflate(&z_, Z_FINISH) != Z_STREAM_END)
            return {};
        // total_out counts from the last reset, so it is this stream's length alone.
        out.resize(qsizetype(z_.total_out));
        return out;
    }

private:
    z_stream z_{};
    bool ready_ = false;
};

QByteArray Deflate(const QByteArray& data, int level)
{
    // Levels below 1 become 1 and above 9 become 9, so the index runs 1 to 9 and slot 0 of the
    // array is never filled.
    level = std::clamp(level, 1, 9);
    // Each thread has its own deflaters, made at first use of a level, so no lock is needed; they
    // are freed when the thread ends.
    thread_local std::array<std::unique_ptr<Deflater>, 10> deflaters;
    std::unique_ptr<Deflater>& deflater = deflaters[size_t(level)];
    if (!deflater)
        deflater = std::make_unique<Deflater>(level);
    return deflater->Pack(data);
}

// Writes bytes × 2 hex digits, most significant first: value 0x41 with 2 bytes gives shifts 12, 8,
// 4, 0 and so "0041".
void AppendHex(QByteArray& out, quint32 value, int bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    for (int shift = bytes * 8 - 4; shift >= 0; shift -= 4)
        out.append(hex[(value >> shift) & 15]);
}

// Works on UTF-16 code units, so a character outside the basic plane comes out as its two
// surrogates, four digits each.
void AppendUtf16Hex(QByteArray& out, const QString& text)
{
    for (QChar c : text)
        AppendHex(out, c.unicode(), 2);
}

// A name usable after a slash: letters, digits and a few marks.
QByteArray PdfName(const QString& s)
{
    // Every other character is dropped: "Noto Sans" gives "NotoSans". A name left with nothing
    // becomes "Font".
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
    // Writes n in base 26 into the last letters. n = 0 gives AAAAAA, and n = 27 gives 27 % 26 = 1
    // ('B') then 1 ('B'), so AAAABB.
    QByteArray tag(6, 'A');
    for (int i = 5; i >= 0 && n; --i, n /= 26)
        tag[i] = char('A' + n % 26);
    return tag;
}

} // namespace

void AppendPdfInt(QByteArray& out, long long v)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    const bool negative = v < 0;
    // Negating in unsigned arithmetic keeps the lowest long long from overflowing. 24 characters
    // hold its 20 digits and the sign.
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        *--p = '-';
    out.append(p, end - p);
}

void AppendPdfNumber(QByteArray& out, double value, int decimals)
{
    static const long long powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    // More than six decimals is cut to six, matching the powers table.
    decimals = std::clamp(decimals, 0, 6);
    // NaN fails both comparisons and every test below, so it prints as 0; infinities clamp to
    // ±1e9, which keeps the scaled value within long long.
    if (!(value > -1e9 && value < 1e9)) // out of range, or not a number
        value = value >= 1e9 ? 1e9 : value <= -1e9 ? -1e9 : 0;
    const double scaledValue = value * double(powers[decimals]);
    // Rounds half away from zero. Take 12.3456 with 2 decimals: 1234.56 + 0.5 truncates to 1235.
    const long long scaled = static_cast<long long>(scaledValue < 0 ? scaledValue - 0.5 : scaledValue + 0.5);
    // A small negative that rounds to zero prints "0", never "-0".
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
    // Each pass peels one decimal off u, so afterwards u holds the integer part. For 1235 the
    // digits 5 then 3 are written, giving ".35", then "12", so "12.35". For 2.5 the first decimal
    // is a 0, not written, so the result is "2.5".
    for (int i = 0; i < decimals; ++i, u /= 10) {
        const int digit = int(u % 10);
        if (digit || digitsSeen) {
            *--p = char('0' + digit);
            digitsSeen = true;
        }
    }
    if (digitsSeen)
        *--p = '.';
    // do-while writes at least one integer digit, so 0.5 prints as "0.5" and not ".5".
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
    // A text string as FEFF then big-endian UTF-16 in hex, so any Unicode title survives.
    out.append("<FEFF");
    AppendUtf16Hex(out, text);
    out.append('>');
}

// Builds a CMap naming the Unicode text of each character code. codeBytes 1 declares one-byte
// codes and sizes each code's hex to two digits; anything else declares two-byte codes.
QByteArray ToUnicodeCMap(const std::vector<std::pair<quint32, QString>>& codes, int codeBytes)
{
    QByteArray out("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n");
    out.append(codeBytes == 1 ? "<00> <FF>\n" : "<0000> <FFFF>\n");
    out.append("endcodespacerange\n");
    // Codes with no text are left out, so a text extractor gets nothing for those glyphs.
    std::vector<std::pair<quint32, QString>> mapped;
    for (const auto& c : codes)
        if (!c.second.isEmpty())
            mapped.push_back(c);
    // Sorting by code makes the output independent of the order the caller lists codes in.
    std::sort(mapped.begin(), mapped.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Entries go in blocks of at most 100: 250 mappings give blocks of 100, 100 and 50, each with
    // its own count.
    for (size_t i = 0; i < mapped.size(); i += 100) {
        const size_t n = std::min<size_t>(100, mapped.size() - i);
        AppendPdfInt(out, qint64(n));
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

namespace {

// The outline tables of the faces printed lately, and their glyph names, shared by the
// documents of a run: Qt copies a whole table each time it is asked for one, and a large
// font's outlines run to megabytes.
QByteArray CachedFontTable(const QRawFont& raw, const QByteArray& face, const char* tag)
{
    // Only these four tables go through the cache; any other tag is fetched from Qt on every call.
    if (qstrcmp(tag, "glyf") != 0 && qstrcmp(tag, "loca") != 0 && qstrcmp(tag, "hmtx") != 0 &&
        qstrcmp(tag, "post") != 0)
        return raw.fontTable(tag);
    static QMutex lock;
    // The cost of an entry is its size in kilobytes, so the cache holds about 64 MiB of tables and
    // drops the least recently used ones beyond that.
    static QCache<QByteArray, QByteArray> tables(64 * 1024); // kilobytes
    const QByteArray key = face + '|' + tag;
    {
        // The lock is held only for the lookup and the insert. A slow copy from Qt thus runs
        // unlocked; two threads missing at once both fetch the table, and the later insert
        // replaces the earlier.
        const QMutexLocker locked(&lock);
        if (const QByteArray* known = tables.object(key))
            return *known;
    }
    QByteArray table = raw.fontTable(tag);
    const QMutexLocker locked(&lock);
    // The cache owns the heap copy and may delete it at any time; the caller gets its own table.
    // Costs round down but never below 1, so small tables still count.
    tables.insert(key, new QByteArray(table), qMax<qsizetype>(1, table.size() / 1024));
    return table;
}

} // namespace

// One entry per face and instance in the document: its font resource, the glyphs used, their codes
// and text, and the metrics and pictures Use and PictureOf need.
class PdfDocument::Face {
public:
    QRawFont Raw;
    // Keys CachedFontTable, so every instance of one file shares its cached tables.
    QByteArray FileKey; // names the font file's face: its tables are the same wherever it prints
    QByteArray Key;     // and the instance of it, weight and style, as drawn
    QByteArray Name;
    bool TrueType = false; // TrueType outlines of its own; else they are made from Qt's
    bool SynthBold = false, SynthItalic = false;
    // Advances are divided by this to get widths in thousandths of an em.
    double UnitsPerEm = 1000;
    QByteArray Hmtx;
    // Number of full four-byte entries at the front of Hmtx. Use reads glyphs past it at the last
    // full entry.
    quint32 LongMetrics = 0;
    int Font = 0; // the resource number
    // Glyph index to the Glyph Use made for it; a glyph gets its code only once.
    QHash<quint32, Glyph> Glyphs;
    // A glyph's position here is its code in the content stream, and WriteCidFont and WriteFont
    // walk codes in this order.
    std::vector<quint32> ByCode{0}; // the glyph of each code, in the order first used; 0 is .notdef
    // First text seen for each glyph, written out as the ToUnicode map.
    QHash<quint32, QString> Text;
    QRawFont Units; // a face without TrueType outlines at one pixel per font unit: its advances

    bool Bitmaps = false;          // has bitmap glyphs: those without outlines are pictures
    QHash<quint32, bool> Pictured; // whether each glyph asked about is a picture
    QHash<quint32, bool> Coloured; // whether a picture has colours of its own
    QHash<quint64, Picture> Pictures;
};

// Writes the file header and reserves numbers for the catalog, page tree and resources. Those
// objects are written only by Finish, once everything they point to is known.
PdfDocument::PdfDocument(QIODevice* out, int compression) : out_(out), compression_(compression)
{
    Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    catalogId_ = NewObject();
    pagesId_ = NewObject();
    resourcesId_ = NewObject();
}

PdfDocument::~PdfDocument() = default;

// A new number's offset is -1 until StartObject writes the object; WriteTrailer lists any still at
// -1 as offset 0.
int PdfDocument::NewObject()
{
    offsets_.push_back(-1);
    return int(offsets_.size() - 1);
}

void PdfDocument::StartObject(int id)
{
    // Flushed bytes plus buffered bytes give the file position where "id 0 obj" begins.
    offsets_[size_t(id)] = written_ + buffer_.size();
    QByteArray head;
    AppendPdfInt(head, id);
    head.append(" 0 obj\n");
    Write(head);
}

void PdfDocument::Write(const QByteArray& bytes)
{
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt)
        Flush();
}

// After a failed or short write, nothing more reaches the device, but written_ keeps counting so
// offsets stay consistent. Finish then returns false. A null device counts as a failure.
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
    // A failed deflate yields empty, and the raw bytes are stored with no filter.
    QByteArray packed = compress ? Deflate(data, level) : QByteArray();
    const bool deflated = compress && !packed.isEmpty();
    const QByteArray& body = deflated ? packed : data;
    StartObject(id);
    QByteArray dict("<< /Length ");
    // Length is that of the bytes actually stored, the compressed ones when deflated.
    AppendPdfInt(dict, body.size());
    if (deflated)
        dict.append(" /Filter /FlateDecode");
    // Extra dictionary entries from the caller, such as /Length1 for a font program or an image's
    // size and colour space.
    if (!entries.isEmpty())
        dict.append(' ').append(entries);
    dict.append(" >>\nstream\n");
    Write(dict);
    Write(body);
    Write("\nendstream\nendobj\n");
}

void PdfDocument::BeginPage(double widthPoints, double heightPoints, double contentScaleX, double contentScaleY)
{
    // Starting a page while one is open finishes the open one first.
    if (inPage_)
        EndPage();
    inPage_ = true;
    pageWidth_ = widthPoints;
    pageHeight_ = heightPoints;
    scaleX_ = contentScaleX;
    scaleY_ = contentScaleY;
    content_.clear();
    // The matrix flips y so the drawing runs downward from the top. With contentScaleY 0.05 and a
    // height of 792, y = 2880 lands at 792 − 144 = 648 points.
    QByteArray m;
    // Enough decimals that a line across the page lands where it should.
    m.append(QByteArray::number(contentScaleX, 'f', 9)).append(" 0 0 ");
    m.append(QByteArray::number(-contentScaleY, 'f', 9)).append(" 0 ");
    AppendPdfNumber(m, heightPoints);
    m.append(" cm\n");
    // Each page's content begins with that matrix; drawing appends after it.
    content_ = m;
}

void PdfDocument::EndPage()
{
    if (!inPage_)
        return;
    inPage_ = false;
    // The content stream's number is taken before the page's, so the page object can name it.
    const int contentId = NewObject();
    WriteStream(contentId, QByteArray(), content_, compression_ > 0, compression_);
    content_.clear();
    const int pageId = NewObject();
    StartObject(pageId);
    QByteArray page("<< /Type /Page /Parent ");
    AppendPdfInt(page, pagesId_);
    page.append(" 0 R /MediaBox [0 0 ");
    AppendPdfNumber(page, pageWidth_);
    page.append(' ');
    AppendPdfNumber(page, pageHeight_);
    page.append("] /Resources ");
    AppendPdfInt(page, resourcesId_);
    page.append(" 0 R /Contents ");
    AppendPdfInt(page, contentId);
    page.append(" 0 R");
    if (!pageLinks_.empty()) {
        // The links' array is written at the end, when every page they go to is known.
        const int annots = NewObject();
        page.append(" /Annots ");
        AppendPdfInt(page, annots);
        page.append(" 0 R");
        linkArrays_.emplace_back(annots, std::move(pageLinks_));
        // Clearing the moved-from vector leaves it certainly empty for the next page.
        pageLinks_.clear();
    }
    page.append(" >>\nendobj\n");
    Write(page);
    // pageIds_ holds the pages in the order drawn, for the page tree.
    pageIds_.push_back(pageId);
}

PdfDocument::Face* PdfDocument::FaceFor(const QRawFont& font)
{
    // Two lookups: byRawFont_ by the exact QRawFont, then byKey_, so different QRawFont objects
    // for one face and instance share a Face and a font resource.
    if (Face* known = byRawFont_.value(font))
        return known;
    const QByteArray head = font.fontTable("head");
    const QByteArray os2 = font.fontTable("OS/2");
    const bool boldFace = (BigEndian16(os2, 62) & 0x20) || (BigEndian16(head, 44) & 1);
    const bool italicFace = (BigEndian16(os2, 62) & 0x01) || (BigEndian16(head, 44) & 2);
    // FreeType's faces: Qt makes a bold or an italic the family lacks. It goes by the tables
    // above, which a variable font's instances share with its default one, so Qt draws a bold
    // instance twice too, and so does the writer.
    const bool synthBold = font.weight() >= QFont::Bold && !boldFace && !os2.isEmpty() && BigEndian16(os2, 4) < 600;
    const bool synthItalic = font.style() != QFont::StyleNormal && !italicFace && !head.isEmpty();
    // The first 54 bytes of head are part of the key, so two files with the same family and style
    // names still differ.
    const QByteArray fileKey = font.familyName().toUtf8() + '|' + font.styleName().toUtf8() + '|' + head.left(54);
    const QByteArray key = fileKey + '|' + QByteArray::number(font.weight()) + '|' +
                           QByteArray::number(int(font.style())) + '|' + QByteArray::number(int(synthBold)) +
                           QByteArray::number(int(synthItalic));
    if (Face* known = byKey_.value(key)) {
        byRawFont_.insert(font, known);
        return known;
    }
    auto face = std::make_unique<Face>();
    face->Raw = font;
    face->FileKey = fileKey;
    face->Key = key;
    face->SynthBold = synthBold;
    face->SynthItalic = synthItalic;
    QString name = font.familyName();
    const QString style = font.styleName();
    // A style other than Regular is added: "Noto Sans" in "Bold" becomes "Noto Sans-Bold", and
    // PdfName makes it "NotoSans-Bold".
    if (!style.isEmpty() && style.compare(QLatin1String("Regular"), Qt::CaseInsensitive) != 0)
        name += QLatin1Char('-') + style;
    const QByteArray hhea = font.fontTable("hhea");
    // A variable font's tables describe its default instance; Qt draws the instance of the
    // weight and width asked for, whose outlines and advances only Qt has.
    const QByteArray fvar = font.fontTable("fvar");
    // Version 1.0 of maxp goes with TrueType outlines (0.5 with CFF); asking for the outline
    // tables themselves would copy them. A font whose glyf is missing after all gets its
    // program made from outlines when it is written.
    face->TrueType = BigEndian32(font.fontTable("maxp"), 0) == 0x00010000 && head.size() >= 54 && hhea.size() >= 36 &&
                     fvar.isEmpty();
    // The third face (two already made) is named, for instance, "AAAAAC+NotoSans-Bold".
    face->Name = SubsetTag(int(faces_.size())) + '+' + PdfName(name);
    if (face->TrueType) {
        // A zero units-per-em in head falls back to 1000.
        face->UnitsPerEm = BigEndian16(head, 18) ? BigEndian16(head, 18) : 1000;
        face->Hmtx = CachedFontTable(font, fileKey, "hmtx");
        face->LongMetrics = BigEndian16(hhea, 34);
        // A horizontal metrics table shorter than LongMetrics entries of four bytes drops the face
        // to outlines from Qt. Use's reads then stay within Hmtx.
        face->TrueType = face->LongMetrics > 0 && face->Hmtx.size() >= qsizetype(face->LongMetrics) * 4;
    }
    // The location tables of bitmap glyphs (the glyph tables beside them are large); sbix
    // has none.
    face->Bitmaps = !font.fontTable("CBLC").isEmpty() || !font.fontTable("EBLC").isEmpty() ||
                    !font.fontTable("bloc").isEmpty() || !font.fontTable("sbix").isEmpty();
    // Resource numbers count faces in the document and become /F1, /F2 and so on.
    face->Font = nextFont_++;
    if (!face->TrueType) {
        face->UnitsPerEm = font.unitsPerEm() > 16 ? font.unitsPerEm() : 1000;
        face->Units = font;
        // At one pixel per font unit, Qt's advances come out in font units; a units-per-em of 16
        // or less is taken as 1000.
        face->Units.setPixelSize(face->UnitsPerEm);
    }
    Face* made = face.get();
    faces_.push_back(std::move(face));
    byKey_.insert(key, made);
    byRawFont_.insert(font, made);
    return made;
}

PdfDocument::Glyph PdfDocument::Use(Face* face, quint32 glyph)
{
    // A glyph seen before returns its first result, so its code and width never change within the
    // document.
    auto it = face->Glyphs.constFind(glyph);
    if (it != face->Glyphs.cend())
        return *it;
    double advance = 0;
    if (face->TrueType) {
        // Glyphs past LongMetrics take the last full entry's advance.
        advance = BigEndian16(face->Hmtx, qsizetype(std::min(glyph, face->LongMetrics - 1)) * 4);
    } else {
        const QList<QPointF> a = face->Units.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
        advance = a.isEmpty() ? 0.0 : std::round(a.first().x());
    }
    // A font has at most 65,535 glyphs; a code past that shows .notdef.
    quint32 code = 0;
    // Codes go in order of first use from 1, since ByCode starts with glyph 0 at code 0. Glyph 0
    // itself, and any glyph after code 65,534, gets code 0.
    if (glyph != 0 && face->ByCode.size() < 65535) {
        code = quint32(face->ByCode.size());
        face->ByCode.push_back(glyph);
    }
    // With 2048 units per em, an advance of 1229 gives a width of 1229 × 1000 / 2048 ≈ 600.1.
    const Glyph g{face->Font, code, 2, advance * 1000.0 / face->UnitsPerEm};
    face->Glyphs.insert(glyph, g);
    return g;
}

QString PdfDocument::TextOf(Face* face, quint32 glyph) const
{
    return face->Text.value(glyph);
}

void PdfDocument::SetTextOf(Face* face, quint32 glyph, const QString& text)
{
    // The first non-empty text for a glyph wins; later ones are ignored.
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

bool PdfDocument::DrawnAsPicture(Face* face, quint32 glyph)
{
    // Only faces with bitmap tables have pictures; for the rest every glyph is drawn from
    // outlines.
    if (!face->Bitmaps)
        return false;
    auto it = face->Pictured.constFind(glyph);
    if (it == face->Pictured.cend())
        it = face->Pictured.insert(glyph, face->Raw.pathForGlyph(glyph).isEmpty());
    return *it;
}

namespace {

// Glyph pictures are drawn at most this many pixels to the em: some 300 dots per inch at 30
// points, and a colour emoji font's own bitmaps are about this size.
constexpr double kPicturePixels = 128;

// The glyph drawn by Qt in the colour, in a picture just around its box (at the font's
// pixel size, y downward from the origin); null when the glyph draws nothing.
QImage GlyphImage(const QRawFont& font, quint32 glyph, const QColor& colour, QRectF& box)
{
    // The box is in pixels at the font's size with y downward; its size is rounded up to whole
    // pixels.
    box = font.boundingRect(glyph);
    const QSize size(int(std::ceil(box.width())), int(std::ceil(box.height())));
    // An empty box, or one wider or taller than 4096 pixels, gives a null image.
    if (size.isEmpty() || size.width() > 4096 || size.height() > 4096)
        return {};
    box.setSize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(colour);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({glyph});
    // Placing the glyph at minus the box's corner puts the box's top-left at the image's origin.
    run.setPositions({-box.topLeft()});
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.end();
    // An image with no pixel of any opacity, such as a space, is returned null.
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qAlpha(row[x]) > 0;
    }
    return ink ? image : QImage();
}

bool HasColours(const QImage& image)
{
    // Any pixel with unequal red, green and blue makes the picture coloured.
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qRed(row[x]) != qGreen(row[x]) || qGreen(row[x]) != qBlue(row[x]))
                return true;
    }
    return false;
}

void MakeGrey(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = qGray(row[x]); // premultiplied: the grey is too
            row[x] = qRgba(g, g, g, qAlpha(row[x]));
        }
    }
}

} // namespace

PdfDocument::Picture PdfDocument::PictureOf(Face* face, quint32 glyph, QRgb colour, bool grey)
{
    QRawFont font = face->Raw;
    // Pictures are drawn at no more than kPicturePixels to the em; smaller sizes are kept.
    if (font.pixelSize() > kPicturePixels)
        font.setPixelSize(kPicturePixels);
    // A font with no pixel size is measured as if drawn at kPicturePixels.
    const double em = font.pixelSize() > 0 ? font.pixelSize() : kPicturePixels;
    // Black shows whether the glyph has colours of its own, which no text colour changes.
    auto coloured = face->Coloured.constFind(glyph);
    QImage image;
    QRectF box;
    // The black drawing that tells whether a glyph is coloured happens once per glyph; later calls
    // skip it, and image stays null.
    if (coloured == face->Coloured.cend()) {
        image = GlyphImage(font, glyph, Qt::black, box);
        coloured = face->Coloured.insert(glyph, HasColours(image));
    }
    // The glyph fills the high 32 bits. A coloured picture varies only with grey (bit 24); a plain
    // one varies with its 24-bit colour. Glyph 5 in red 0xFF0000 gives 0x5'00FF0000, and glyph 5
    // coloured and grey gives 0x5'01000000.
    const quint64 key = quint64(glyph) << 32 | (*coloured ? quint64(grey) << 24 : (colour & 0xffffff));
    if (auto known = face->Pictures.constFind(key); known != face->Pictures.cend())
        return *known;
    // The glyph is drawn again when this call has no image yet, or when a plain glyph needs a
    // colour other than black; a plain glyph in black reuses the probe.
    if (image.isNull() || (!*coloured && (colour & 0xffffff) != 0))
        image = GlyphImage(font, glyph, *coloured ? QColor(Qt::black) : QColor(colour), box);
    if (*coloured && grey)
        MakeGrey(image);
    Picture picture;
    // The box is turned into ems: a box from (0, −100) of size 90 × 210 at 128 pixels becomes (0,
    // −0.78) of size 0.70 × 1.64.
    if (!image.isNull())
        picture = {Image(image), QRectF(box.topLeft() / em, box.size() / em)};
    // Null pictures are kept too, so a glyph that draws nothing is not drawn again.
    face->Pictures.insert(key, picture);
    return picture;
}

int PdfDocument::Form(const QByteArray& content, double left, double top, double right, double bottom)
{
    // Forms are shared by identical content bytes. Numbers start at 1 because a missing key reads
    // as 0.
    if (const int known = forms_.value(content))
        return known;
    // Forms and images share one numbering in formObjects_ and appear as /X1, /X2 and so on in the
    // resources.
    const int number = int(formObjects_.size()) + 1;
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

int PdfDocument::Image(const QImage& image)
{
    // Images are shared by Qt's cache key, so the same QImage, or an unchanged copy of it, is
    // written once.
    if (const int known = images_.value(image.cacheKey()))
        return known;
    const int number = int(formObjects_.size()) + 1;
    // Grey storage is used only for a greyscale image without alpha; anything else goes through
    // RGBA.
    const bool grey = image.isGrayscale() && !image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGBA8888);
    const int w = pixels.width(), h = pixels.height();
    // Rows without the scan lines' padding; transparency as a soft mask beside the colours.
    QByteArray colours, alpha;
    colours.reserve(qsizetype(w) * h * (grey ? 1 : 3));
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        const uchar* row = pixels.constScanLine(y);
        if (grey) {
            // Each Grayscale8 row is copied for its width alone, leaving out the scan line's
            // padding.
            colours.append(reinterpret_cast<const char*>(row), w);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            colours.append(reinterpret_cast<const char*>(row + 4 * x), 3);
            alpha.append(char(row[4 * x + 3]));
            // The image stays opaque only if every alpha byte is 255; then no mask is written.
            opaque = opaque && row[4 * x + 3] == 255;
        }
    }
    auto size = [&](QByteArray& entries) {
        entries.append("/Type /XObject /Subtype /Image /Width ");
        AppendPdfInt(entries, w);
        entries.append(" /Height ");
        AppendPdfInt(entries, h);
        entries.append(" /BitsPerComponent 8");
    };
    int mask = 0;
    // The mask is written first so its number is known when the image names it as /SMask.
    if (!opaque) {
        mask = NewObject();
        QByteArray entries;
        size(entries);
        entries.append(" /ColorSpace /DeviceGray");
        WriteStream(mask, entries, alpha, true, 6);
    }
    const int id = NewObject();
    QByteArray entries;
    size(entries);
    entries.append(grey ? " /ColorSpace /DeviceGray" : " /ColorSpace /DeviceRGB");
    if (mask) {
        entries.append(" /SMask ");
        AppendPdfInt(entries, mask);
        entries.append(" 0 R");
    }
    WriteStream(id, entries, colours, true, 6);
    images_.insert(image.cacheKey(), number);
    formObjects_.emplace_back(number, id);
    return number;
}

void PdfDocument::WriteFont(Face& face)
{
    const std::vector<quint32>& glyphs = face.ByCode;
    const QRawFont raw = face.Raw;
    QByteArray program;
    if (face.TrueType)
        program = TrueTypeSubset([&](const char* tag) { return CachedFontTable(raw, face.FileKey, tag); }, glyphs);
    if (program.isEmpty()) // no TrueType outlines, or damaged ones
        program = TrueTypeFromOutlines(face.Units.isValid() ? face.Units : raw, glyphs,
                                       face.SynthItalic ? kFreeTypeSlant : 0.0, face.Key);

    // Five numbers are taken in this order; the Type0 font names the CID font and ToUnicode map,
    // the CID font names the descriptor, and the descriptor names the file.
    const int type0 = NewObject(), cidFont = NewObject(), descriptor = NewObject(), file = NewObject(),
              toUnicode = NewObject();
    // Records the resource number against the Type0 object for WriteResources.
    fontObjects_.emplace_back(face.Font, type0);

    QByteArray d("<< /Type /Font /Subtype /Type0 /BaseFont /");
    d.append(face.Name).append(" /Encoding /Identity-H /DescendantFonts [");
    AppendPdfInt(d, cidFont);
    d.append(" 0 R] /ToUnicode ");
    AppendPdfInt(d, toUnicode);
    d.append(" 0 R >>\nendobj\n");
    StartObject(type0);
    Write(d);

    WriteCidFont(face, cidFont, descriptor);
    WriteFontDescriptor(face, program, descriptor, file);

    QByteArray length("/Length1 ");
    AppendPdfInt(length, program.size());
    // An empty program writes no file stream, and the descriptor then leaves out /FontFile2.
    if (!program.isEmpty())
        WriteStream(file, length, program, true, 6);

    std::vector<std::pair<quint32, QString>> codes;
    // The map is listed by code, code 0 being glyph 0, with whatever text SetTextOf gave each
    // glyph.
    for (size_t code = 0; code < glyphs.size(); ++code)
        codes.emplace_back(quint32(code), face.Text.value(glyphs[code]));
    WriteStream(toUnicode, QByteArray(), ToUnicodeCMap(codes, 2), true, 6);
}

void PdfDocument::WriteCidFont(const Face& face, int id, int descriptor)
{
    QByteArray d = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /";
    d.append(face.Name).append(" /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                               " /CIDToGIDMap /Identity /FontDescriptor ");
    AppendPdfInt(d, descriptor);
    // The codes run from 1 (0 too when .notdef is shown), in one run of widths.
    const size_t first = face.Glyphs.contains(0) ? 0 : 1;
    d.append(" 0 R /W [");
    AppendPdfInt(d, qint64(first));
    d.append(" [");
    for (size_t code = first; code < face.ByCode.size(); ++code) {
        if (code > first)
            d.append(' ');
        // Widths come from Use, in thousandths of an em.
        AppendPdfNumber(d, face.Glyphs.value(face.ByCode[code]).Width);
    }
    d.append("]] >>\nendobj\n");
    StartObject(id);
    Write(d);
}

void PdfDocument::WriteFontDescriptor(const Face& face, const QByteArray& program, int id, int file)
{
    // head and hhea are read from the program being embedded, so the box and the ascent and
    // descent match what is written.
    const QByteArray head = SfntTable(program, "head");
    const QByteArray hhea = SfntTable(program, "hhea");
    const auto units = [&](const QByteArray& table, qsizetype at) {
        return qint16(BigEndian16(table, at)) * 1000.0 / face.UnitsPerEm;
    };
    // The slant and the capitals' height are the font's own (post, OS/2), in its units;
    // a face Qt slants itself leans as Qt draws it.
    const QByteArray post = CachedFontTable(face.Raw, face.FileKey, "post"), os2 = face.Raw.fontTable("OS/2");
    // The italic angle is a 16.16 fixed number: 0xFFF40000 read as signed is −786432, and / 65536
    // gives −12.0.
    double italicAngle = post.size() >= 8 ? qint32(BigEndian32(post, 4)) / 65536.0 : 0.0;
    if (face.SynthItalic && italicAngle == 0.0)
        italicAngle = -12.0;
    // OS/2 comes from the Qt font, so its value is scaled by that font's units per em, not
    // face.UnitsPerEm.
    const int fontUnits = face.Raw.unitsPerEm() > 16 ? face.Raw.unitsPerEm() : 1000;
    double capHeight = units(hhea, 4);
    // Only an OS/2 table of version 2 or later, at least 90 bytes long, with a positive value
    // replaces the hhea ascent as capital height.
    if (os2.size() >= 90 && BigEndian16(os2, 0) >= 2 && qint16(BigEndian16(os2, 88)) > 0)
        capHeight = qint16(BigEndian16(os2, 88)) * 1000.0 / fontUnits;
    QByteArray d = "<< /Type /FontDescriptor /FontName /";
    // The flags value differs only by whether the italic angle is non-zero.
    d.append(face.Name).append(italicAngle != 0.0 ? " /Flags 68 /FontBBox [" : " /Flags 4 /FontBBox [");
    // The four signed values at bytes 36 to 42 of head form the box, each scaled to thousandths of
    // an em.
    for (qsizetype at : {36, 38, 40, 42}) {
        AppendPdfNumber(d, units(head, at));
        d.append(at == 42 ? "]" : " ");
    }
    d.append(" /ItalicAngle ");
    AppendPdfNumber(d, italicAngle);
    d.append(" /Ascent ");
    AppendPdfNumber(d, units(hhea, 4));
    d.append(" /Descent ");
    AppendPdfNumber(d, units(hhea, 6));
    d.append(" /CapHeight ");
    AppendPdfNumber(d, capHeight);
    d.append(" /StemV 80");
    if (!program.isEmpty()) {
        d.append(" /FontFile2 ");
        AppendPdfInt(d, file);
        d.append(" 0 R");
    }
    d.append(" >>\nendobj\n");
    StartObject(id);
    Write(d);
}

void PdfDocument::WriteFonts()
{
    for (const auto& face : faces_) {
        // A face with no glyph used gets no objects and no resource entry.
        if (face->Glyphs.isEmpty())
            continue;
        WriteFont(*face);
    }
}

bool PdfDocument::Finish()
{
    // The order matters: fonts need every glyph drawn, resources need the font and picture
    // numbers, and the catalog needs the outline's number. The trailer comes last because it lists
    // every offset.
    if (inPage_)
        EndPage();
    WriteFonts();
    WriteResources();
    WritePageTree();
    WriteLinks();
    const int outline = WriteOutline();

    QByteArray d("<< /Type /Catalog /Pages ");
    AppendPdfInt(d, pagesId_);
    d.append(" 0 R");
    if (outline) {
        d.append(" /Outlines ");
        AppendPdfInt(d, outline);
        d.append(" 0 R /PageMode /UseOutlines");
    }
    d.append(" >>\nendobj\n");
    StartObject(catalogId_);
    Write(d);
    WriteTrailer(WriteInfo());
    Flush();
    return !failed_;
}

void PdfDocument::WriteResources()
{
    QByteArray d("<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<");
    // Sorting by resource number lists /F1, /F2 and so on in order, whatever order the faces were
    // written in.
    std::sort(fontObjects_.begin(), fontObjects_.end());
    for (const auto& [resource, id] : fontObjects_) {
        d.append(" /F");
        AppendPdfInt(d, resource);
        d.append(' ');
        AppendPdfInt(d, id);
        d.append(" 0 R");
    }
    d.append(" >> /XObject <<");
    for (const auto& [resource, id] : formObjects_) {
        d.append(" /X");
        AppendPdfInt(d, resource);
        d.append(' ');
        AppendPdfInt(d, id);
        d.append(" 0 R");
    }
    d.append(" >> >>\nendobj\n");
    StartObject(resourcesId_);
    Write(d);
}

// Creator fills both /Creator and /Producer. With neither title nor creator set, the dictionary is
// empty.
int PdfDocument::WriteInfo()
{
    const int info = NewObject();
    QByteArray d = "<<";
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
    return info;
}

void PdfDocument::WriteTrailer(int info)
{
    // Taken before anything is written, so startxref points at the "xref" keyword itself.
    const qint64 xref = written_ + buffer_.size();
    QByteArray d = "xref\n0 ";
    AppendPdfInt(d, qint64(offsets_.size()));
    d.append("\n0000000000 65535 f \n");
    // Object 0 is the free entry written above. Each other entry is a 10-digit offset: 1234
    // becomes "0000001234 00000 n \n", and a number never written shows offset 0.
    for (size_t i = 1; i < offsets_.size(); ++i) {
        // Ten digits, zeros in front: an entry is 20 bytes.
        const QByteArray offset = QByteArray::number(std::max<qint64>(offsets_[i], 0));
        d.append(QByteArray(std::max<qsizetype>(10 - offset.size(), 0), '0')).append(offset).append(" 00000 n \n");
    }
    d.append("trailer\n<< /Size ");
    AppendPdfInt(d, qint64(offsets_.size()));
    d.append(" /Root ");
    AppendPdfInt(d, catalogId_);
    d.append(" 0 R /Info ");
    AppendPdfInt(d, info);
    d.append(" 0 R >>\nstartxref\n");
    AppendPdfInt(d, xref);
    d.append("\n%%EOF\n");
    Write(d);
}
