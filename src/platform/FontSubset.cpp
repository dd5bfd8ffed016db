#include "platform/FontSubset.h"

#include <QCache>
#include <QHash>
#include <QMutex>
#include <QPainterPath>
#include <QRawFont>
#include <QRect>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

quint32 BigEndian16(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint32(p[0]) << 8 | p[1];
}

quint32 BigEndian32(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

namespace {

void Put16(QByteArray& b, qsizetype at, quint32 v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}

void Put32(QByteArray& b, qsizetype at, quint32 v)
{
    char* p = b.data() + at;
    p[0] = char(v >> 24);
    p[1] = char(v >> 16);
    p[2] = char(v >> 8);
    p[3] = char(v);
}

void Append16(QByteArray& b, quint32 v)
{
    b.append(char(v >> 8)).append(char(v));
}

void Append32(QByteArray& b, quint32 v)
{
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

quint32 CheckSum(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype whole = data.size() & ~qsizetype(3);
    quint32 sum = 0;
    for (qsizetype i = 0; i < whole; i += 4)
        sum += quint32(p[i]) << 24 | quint32(p[i + 1]) << 16 | quint32(p[i + 2]) << 8 | p[i + 3];
    quint32 last = 0; // the table is padded with zeros to a whole word
    for (qsizetype i = whole; i < whole + 4; ++i)
        last = last << 8 | (i < data.size() ? p[i] : 0);
    return sum + last;
}

// Composite glyph flags.
constexpr quint32 kArgsAreWords = 0x0001;
constexpr quint32 kHaveScale = 0x0008;
constexpr quint32 kMoreComponents = 0x0020;
constexpr quint32 kHaveXYScale = 0x0040;
constexpr quint32 kHaveTwoByTwo = 0x0080;

// The glyphs a composite glyph is made of, each with where its id stands in the glyph's data.
std::vector<std::pair<qsizetype, quint32>> Components(QByteArrayView glyph)
{
    std::vector<std::pair<qsizetype, quint32>> out;
    const auto word = [&](qsizetype at) -> quint32 {
        return at + 2 <= glyph.size() ? quint32(uchar(glyph[at])) << 8 | uchar(glyph[at + 1]) : 0;
    };
    if (glyph.size() < 10 || qint16(word(0)) >= 0)
        return out;
    qsizetype at = 10;
    for (int guard = 0; guard < 1000 && at + 4 <= glyph.size(); ++guard) {
        const quint32 flags = word(at);
        out.emplace_back(at + 2, word(at + 2));
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kHaveScale)
            at += 2;
        else if (flags & kHaveXYScale)
            at += 4;
        else if (flags & kHaveTwoByTwo)
            at += 8;
        if (!(flags & kMoreComponents))
            break;
    }
    return out;
}

struct Table {
    const char* Tag;
    QByteArray Data;
};

// A font file of the tables, given in tag order, as the table directory wants them.
QByteArray AssembleSfnt(quint32 version, std::vector<Table> out)
{
    out.erase(std::remove_if(out.begin(), out.end(), [](const Table& t) { return t.Data.isEmpty(); }), out.end());
    const quint32 n = quint32(out.size());
    quint32 power = 1, log2 = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    qsizetype total = 12 + 16 * qsizetype(n);
    for (const Table& t : out)
        total += (t.Data.size() + 3) & ~qsizetype(3);
    QByteArray font;
    font.reserve(total);
    Append32(font, version);
    Append16(font, n);
    Append16(font, power * 16);
    Append16(font, log2);
    Append16(font, n * 16 - power * 16);
    quint32 at = 12 + 16 * n;
    for (const Table& t : out) {
        font.append(t.Tag, 4);
        Append32(font, CheckSum(t.Data));
        Append32(font, at);
        Append32(font, quint32(t.Data.size()));
        at += quint32((t.Data.size() + 3) & ~3);
    }
    for (const Table& t : out) {
        font.append(t.Data);
        while (font.size() % 4)
            font.append('\0');
    }
    return font;
}

} // namespace

QByteArray TrueTypeSubset(const FontTableSource& tables, const std::vector<quint32>& glyphs)
{
    QByteArray head = tables("head");
    const QByteArray maxp = tables("maxp");
    const QByteArray loca = tables("loca");
    const QByteArray glyf = tables("glyf");
    const QByteArray hhea = tables("hhea");
    const QByteArray hmtx = tables("hmtx");
    if (head.size() < 54 || maxp.size() < 6 || glyf.isEmpty() || hhea.isEmpty() || hmtx.isEmpty() || glyphs.empty() ||
        glyphs.size() > 65535)
        return {};
    const quint32 count = BigEndian16(maxp, 4);
    const bool longOffsets = BigEndian16(head, 50) == 1;
    if (count == 0 || loca.size() < qsizetype(count + 1) * (longOffsets ? 4 : 2))
        return {};
    const auto offset = [&](quint32 g) -> qsizetype {
        return longOffsets ? qsizetype(BigEndian32(loca, qsizetype(g) * 4))
                           : qsizetype(BigEndian16(loca, qsizetype(g) * 2)) * 2;
    };
    const auto glyphData = [&](quint32 g) -> QByteArrayView {
        if (g >= count)
            return {};
        const qsizetype from = offset(g), to = offset(g + 1);
        if (to <= from || from < 0 || to > glyf.size())
            return {};
        return QByteArrayView(glyf).sliced(from, to - from);
    };

    // The subset's glyphs: those asked for in their order, then the components they are made
    // of (a component may itself be composite), each once, under its new id.
    std::vector<quint32> kept = glyphs;
    QHash<quint32, quint32> newId; // by the font's id; a large font's own count would not do
    newId.reserve(qsizetype(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i)
        if (!newId.contains(kept[i]))
            newId.insert(kept[i], quint32(i));
    for (size_t i = 0; i < kept.size(); ++i)
        for (const auto& [at, c] : Components(glyphData(kept[i])))
            if (c < count && !newId.contains(c) && kept.size() < 65535) {
                newId.insert(c, quint32(kept.size()));
                kept.push_back(c);
            }

    // Every glyph of the subset lists its own advance and bearing; past the font's list of
    // advances a glyph takes the last one listed (a monospaced font lists one or a few).
    const quint32 longMetrics = std::max<quint32>(BigEndian16(hhea, 34), 1);
    const auto n = quint32(kept.size());
    QByteArray newGlyf, newLoca(qsizetype(n + 1) * 4, Qt::Uninitialized), newHmtx(qsizetype(n) * 4, '\0');
    for (quint32 k = 0; k < n; ++k) {
        Put32(newLoca, qsizetype(k) * 4, quint32(newGlyf.size()));
        const quint32 g = kept[k];
        if (g >= count)
            continue;
        const qsizetype bearing =
            g < longMetrics ? qsizetype(g) * 4 + 2 : qsizetype(longMetrics) * 4 + (g - longMetrics) * 2;
        Put16(newHmtx, qsizetype(k) * 4, BigEndian16(hmtx, qsizetype(std::min(g, longMetrics - 1)) * 4));
        Put16(newHmtx, qsizetype(k) * 4 + 2, BigEndian16(hmtx, bearing));
        const QByteArrayView data = glyphData(g);
        const qsizetype start = newGlyf.size();
        newGlyf.append(data);
        for (const auto& [at, c] : Components(data))
            Put16(newGlyf, start + at, c < count ? newId.value(c, 0) : 0);
        while (newGlyf.size() % 4)
            newGlyf.append('\0');
    }
    Put32(newLoca, qsizetype(n) * 4, quint32(newGlyf.size()));

    Put16(head, 50, 1);                 // long loca offsets
    std::memset(head.data() + 8, 0, 4); // the whole-file checksum is not kept up to date
    QByteArray newHhea = hhea, newMaxp = maxp;
    if (newHhea.size() >= 36)
        Put16(newHhea, 34, n);
    Put16(newMaxp, 4, n);

    return AssembleSfnt(0x00010000, {{"cvt ", tables("cvt ")},
                                     {"fpgm", tables("fpgm")},
                                     {"glyf", newGlyf},
                                     {"head", head},
                                     {"hhea", newHhea},
                                     {"hmtx", newHmtx},
                                     {"loca", newLoca},
                                     {"maxp", newMaxp},
                                     {"prep", tables("prep")}});
}

namespace {

// A TrueType glyph made of a Qt outline in font units (y downward): cubic curves become
// quadratic ones, split until they are within half a font unit of the cubic.
struct GlyphBuilder {
    std::vector<std::vector<std::pair<QPointF, bool>>> Contours; // points, on the curve or not

    void Quadratics(QPointF p0, QPointF c1, QPointF c2, QPointF p3, int depth)
    {
        // The distance between the cubic and its best single quadratic.
        const QPointF d = p3 - 3 * c2 + 3 * c1 - p0;
        const double error = std::sqrt(d.x() * d.x() + d.y() * d.y()) * std::sqrt(3.0) / 36;
        if (error <= 0.5 || depth >= 6) {
            Contours.back().push_back({(3 * (c1 + c2) - p0 - p3) / 4, false});
            Contours.back().push_back({p3, true});
            return;
        }
        const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p3) / 2;
        const QPointF ab = (a + b) / 2, bc = (b + c) / 2, mid = (ab + bc) / 2;
        Quadratics(p0, a, ab, mid, depth + 1);
        Quadratics(mid, bc, c, p3, depth + 1);
    }

    explicit GlyphBuilder(const QPainterPath& path)
    {
        QPointF last;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            const QPointF p(e.x, -e.y);
            if (e.isMoveTo() || Contours.empty()) {
                Contours.emplace_back();
                Contours.back().push_back({p, true});
            } else if (e.isLineTo()) {
                Contours.back().push_back({p, true});
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
                Quadratics(last, p, QPointF(c2.x, -c2.y), QPointF(end.x, -end.y), 0);
                i += 2;
                last = QPointF(end.x, -end.y);
                continue;
            }
            last = p;
        }
        for (auto& contour : Contours) {
            // A contour is closed by its first point; the repeated last one goes.
            if (contour.size() > 1 && contour.back().second &&
                contour.back().first.toPoint() == contour.front().first.toPoint())
                contour.pop_back();
        }
        Contours.erase(std::remove_if(Contours.begin(), Contours.end(), [](const auto& c) { return c.size() < 2; }),
                       Contours.end());
    }

    // The glyph's data and its bounding box.
    QByteArray Data(QRect& box, int& points) const
    {
        if (Contours.empty())
            return {};
        QByteArray flags, xs, ys;
        QByteArray ends;
        int n = 0, x = 0, y = 0;
        box = QRect();
        for (const auto& contour : Contours) {
            for (const auto& [p, on] : contour) {
                const int px = qBound(-32768, qRound(p.x()), 32767), py = qBound(-32768, qRound(p.y()), 32767);
                box |= QRect(px, py, 1, 1);
                flags.append(char(on ? 1 : 0));
                Append16(xs, quint32(px - x) & 0xffff);
                Append16(ys, quint32(py - y) & 0xffff);
                x = px;
                y = py;
                ++n;
            }
            Append16(ends, quint32(n - 1));
        }
        points = n;
        QByteArray glyph;
        Append16(glyph, quint32(Contours.size()));
        Append16(glyph, quint32(box.left()) & 0xffff);
        Append16(glyph, quint32(box.top()) & 0xffff);
        Append16(glyph, quint32(box.right()) & 0xffff);
        Append16(glyph, quint32(box.bottom()) & 0xffff);
        glyph.append(ends);
        Append16(glyph, 0); // no instructions
        glyph.append(flags).append(xs).append(ys);
        return glyph;
    }
};

// The glyphs' outlines and metrics, every glyph below count present (those not asked for
// empty), with what the head, hhea and maxp tables say of them all.
struct OutlineTables {
    QByteArray Glyf, Loca, Hmtx;
    QRect Bounds;
    int MaxPoints = 0, MaxContours = 0;
    quint32 MaxAdvance = 0;
};

// One glyph made from Qt's outline: its TrueType data and what the tables say of it.
struct OutlineGlyph {
    QByteArray Data;
    QRect Box;
    int Points = 0, Contours = 0;
    quint32 Advance = 0;
};

OutlineGlyph MakeOutlineGlyph(const QRawFont& units, quint32 g, const QTransform& upright)
{
    OutlineGlyph made;
    const GlyphBuilder built(upright.map(units.pathForGlyph(g)));
    made.Data = built.Data(made.Box, made.Points);
    made.Contours = int(built.Contours.size());
    const QList<QPointF> a = units.advancesForGlyphIndexes(QList<quint32>{g}, QRawFont::UseDesignMetrics);
    made.Advance = a.isEmpty() ? 0 : quint32(qBound(0, qRound(a.first().x()), 65535));
    return made;
}

// The glyphs made lately, shared by the documents of a run: asking Qt for an outline at a
// size of one pixel per font unit loads and scales the glyph anew each time.
OutlineGlyph CachedOutlineGlyph(const QRawFont& units, const QByteArray& face, quint32 g, const QTransform& upright)
{
    if (face.isEmpty())
        return MakeOutlineGlyph(units, g, upright);
    static QMutex lock;
    static QCache<QByteArray, OutlineGlyph> glyphs(16 * 1024); // kilobytes
    const QByteArray key = face + '|' + QByteArray::number(upright.m21()) + '|' + QByteArray::number(g);
    {
        const QMutexLocker locked(&lock);
        if (const OutlineGlyph* known = glyphs.object(key))
            return *known;
    }
    OutlineGlyph made = MakeOutlineGlyph(units, g, upright);
    const QMutexLocker locked(&lock);
    glyphs.insert(key, new OutlineGlyph(made), 1 + made.Data.size() / 1024);
    return made;
}

OutlineTables BuildOutlines(const QRawFont& units, const QByteArray& face, const std::vector<quint32>& glyphs,
                            const QTransform& upright)
{
    OutlineTables t;
    for (quint32 g : glyphs) {
        Append32(t.Loca, quint32(t.Glyf.size()));
        const OutlineGlyph built = CachedOutlineGlyph(units, face, g, upright);
        t.Glyf.append(built.Data);
        while (t.Glyf.size() % 4)
            t.Glyf.append('\0');
        t.Bounds |= built.Box;
        t.MaxPoints = std::max(t.MaxPoints, built.Points);
        t.MaxContours = std::max(t.MaxContours, built.Contours);
        t.MaxAdvance = std::max(t.MaxAdvance, built.Advance);
        Append16(t.Hmtx, built.Advance);
        Append16(t.Hmtx, quint32(built.Box.left()) & 0xffff); // readers place the outline by it
    }
    Append32(t.Loca, quint32(t.Glyf.size()));
    return t;
}

QByteArray HeadTable(double unitsPerEm, const QRect& bounds)
{
    QByteArray head;
    Append32(head, 0x00010000); // version
    Append32(head, 0x00010000); // revision
    Append32(head, 0);          // whole-file checksum, not kept
    Append32(head, 0x5F0F3CF5); // magic
    Append16(head, 0x0001);     // baseline at y = 0
    Append16(head, quint32(unitsPerEm));
    head.append(QByteArray(16, '\0')); // created, modified
    for (int v : {bounds.left(), bounds.top(), bounds.right(), bounds.bottom()})
        Append16(head, quint32(v) & 0xffff);
    Append16(head, 0); // mac style
    Append16(head, 8); // smallest readable size
    Append16(head, 2); // left to right
    Append16(head, 1); // long loca offsets
    Append16(head, 0);
    return head;
}

QByteArray HheaTable(const QRawFont& units, const OutlineTables& t, quint32 count)
{
    QByteArray hhea;
    Append32(hhea, 0x00010000);
    Append16(hhea, quint32(qRound(units.ascent())) & 0xffff);
    Append16(hhea, quint32(-qRound(units.descent())) & 0xffff);
    Append16(hhea, 0); // line gap
    Append16(hhea, t.MaxAdvance);
    Append16(hhea, 0); // min left side bearing
    Append16(hhea, 0); // min right side bearing
    Append16(hhea, quint32(t.Bounds.right()) & 0xffff);
    Append16(hhea, 1); // caret upright
    Append16(hhea, 0);
    Append16(hhea, 0);
    hhea.append(QByteArray(10, '\0')); // reserved, metric data format
    Append16(hhea, count);
    return hhea;
}

QByteArray MaxpTable(const OutlineTables& t, quint32 count)
{
    QByteArray maxp;
    Append32(maxp, 0x00010000);
    Append16(maxp, count);
    Append16(maxp, quint32(t.MaxPoints));
    Append16(maxp, quint32(t.MaxContours));
    Append16(maxp, 0);
    Append16(maxp, 0);
    Append16(maxp, 2);                 // zones
    maxp.append(QByteArray(16, '\0')); // the rest of version 1.0, 32 bytes in all
    return maxp;
}

} // namespace

QByteArray TrueTypeFromOutlines(const QRawFont& font, const std::vector<quint32>& glyphs, double slant,
                                const QByteArray& face)
{
    if (!font.isValid() || glyphs.empty() || glyphs.size() > 65535)
        return {};
    const double unitsPerEm = font.unitsPerEm() > 16 ? font.unitsPerEm() : 1000;
    QRawFont units = font;
    if (units.pixelSize() != unitsPerEm)
        units.setPixelSize(unitsPerEm);
    const auto count = quint32(glyphs.size());

    // Qt's outlines lean to the right by the slant: x moves by slant * height, y downward.
    const OutlineTables t = BuildOutlines(units, face, glyphs, QTransform(1, 0, slant, 1, 0, 0));
    return AssembleSfnt(0x00010000, {{"glyf", t.Glyf},
                                     {"head", HeadTable(unitsPerEm, t.Bounds)},
                                     {"hhea", HheaTable(units, t, count)},
                                     {"hmtx", t.Hmtx},
                                     {"loca", t.Loca},
                                     {"maxp", MaxpTable(t, count)}});
}
