#include "platform/FontSubset.h"

#include <algorithm>
#include <cstring>

namespace {

quint32 Get16(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint32(p[0]) << 8 | p[1];
}

quint32 Get32(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

void Put16(QByteArray& b, qsizetype at, quint32 v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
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
    quint32 sum = 0;
    for (qsizetype i = 0; i < data.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = word << 8 | (i + k < data.size() ? uchar(data[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// Composite glyph flags.
constexpr quint32 kArgsAreWords = 0x0001;
constexpr quint32 kHaveScale = 0x0008;
constexpr quint32 kMoreComponents = 0x0020;
constexpr quint32 kHaveXYScale = 0x0040;
constexpr quint32 kHaveTwoByTwo = 0x0080;

// The glyphs a composite glyph is made of.
std::vector<quint32> Components(const QByteArray& glyph)
{
    std::vector<quint32> out;
    if (glyph.size() < 10 || qint16(Get16(glyph, 0)) >= 0)
        return out;
    qsizetype at = 10;
    for (int guard = 0; guard < 1000 && at + 4 <= glyph.size(); ++guard) {
        const quint32 flags = Get16(glyph, at);
        out.push_back(Get16(glyph, at + 2));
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
    QByteArray font;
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

// Whether a CFF font program is CID-keyed: its top dictionary starts with the ROS operator.
bool CidKeyed(const QByteArray& cff)
{
    const auto byte = [&cff](qsizetype at) { return at >= 0 && at < cff.size() ? uchar(cff[at]) : 0; };
    // Header, then the Name INDEX, then the Top DICT INDEX.
    qsizetype at = byte(2);
    const auto skipIndex = [&](qsizetype& pos, qsizetype* firstData, qsizetype* firstEnd) {
        const quint32 count = Get16(cff, pos);
        if (count == 0) {
            pos += 2;
            return;
        }
        const int offSize = byte(pos + 2);
        const auto offset = [&](quint32 i) {
            quint32 v = 0;
            for (int k = 0; k < offSize; ++k)
                v = v << 8 | byte(pos + 3 + qsizetype(i) * offSize + k);
            return qsizetype(v);
        };
        const qsizetype dataStart = pos + 3 + qsizetype(count + 1) * offSize - 1;
        if (firstData) {
            *firstData = dataStart + offset(0);
            *firstEnd = dataStart + offset(1);
        }
        pos = dataStart + offset(count);
    };
    skipIndex(at, nullptr, nullptr);
    qsizetype dict = 0, end = 0;
    skipIndex(at, &dict, &end);
    end = std::min(end, cff.size());
    while (dict < end) {
        const uchar b = byte(dict);
        if (b == 12)
            return byte(dict + 1) == 30;
        if (b <= 21)
            return false; // the first operator is another one
        if (b == 28)
            dict += 3;
        else if (b == 29)
            dict += 5;
        else if (b == 30) {
            ++dict;
            while (dict < end && (byte(dict) & 0x0f) != 0x0f && (byte(dict) & 0xf0) != 0xf0)
                ++dict;
            ++dict;
        } else if (b >= 247 && b <= 254)
            dict += 2;
        else
            ++dict;
    }
    return false;
}

} // namespace

QByteArray TrueTypeSubset(const FontTableSource& tables, std::vector<quint32> glyphs)
{
    QByteArray head = tables("head");
    const QByteArray maxp = tables("maxp");
    const QByteArray loca = tables("loca");
    const QByteArray glyf = tables("glyf");
    const QByteArray hhea = tables("hhea");
    const QByteArray hmtx = tables("hmtx");
    if (head.size() < 54 || maxp.size() < 6 || glyf.isEmpty() || hhea.isEmpty() || hmtx.isEmpty())
        return {};
    const quint32 count = Get16(maxp, 4);
    const bool longOffsets = Get16(head, 50) == 1;
    if (count == 0 || loca.size() < qsizetype(count + 1) * (longOffsets ? 4 : 2))
        return {};
    const auto offset = [&](quint32 g) -> qsizetype {
        return longOffsets ? qsizetype(Get32(loca, qsizetype(g) * 4)) : qsizetype(Get16(loca, qsizetype(g) * 2)) * 2;
    };
    const auto glyphData = [&](quint32 g) -> QByteArray {
        const qsizetype from = offset(g), to = offset(g + 1);
        if (to <= from || from < 0 || to > glyf.size())
            return {};
        return glyf.mid(from, to - from);
    };

    // The glyphs kept, components included (a component may itself be composite).
    std::vector<bool> keep(count, false);
    glyphs.push_back(0);
    while (!glyphs.empty()) {
        const quint32 g = glyphs.back();
        glyphs.pop_back();
        if (g >= count || keep[g])
            continue;
        keep[g] = true;
        for (quint32 c : Components(glyphData(g)))
            glyphs.push_back(c);
    }

    QByteArray newGlyf, newLoca;
    newLoca.reserve(qsizetype(count + 1) * 4);
    for (quint32 g = 0; g < count; ++g) {
        Append32(newLoca, quint32(newGlyf.size()));
        if (!keep[g])
            continue;
        newGlyf.append(glyphData(g));
        while (newGlyf.size() % 4)
            newGlyf.append('\0');
    }
    Append32(newLoca, quint32(newGlyf.size()));

    Put16(head, 50, 1); // long loca offsets
    std::memset(head.data() + 8, 0, 4); // the whole-file checksum is not kept up to date

    return AssembleSfnt(0x00010000, {{"cvt ", tables("cvt ")},
                                    {"fpgm", tables("fpgm")},
                                    {"glyf", newGlyf},
                                    {"head", head},
                                    {"hhea", hhea},
                                    {"hmtx", hmtx},
                                    {"loca", newLoca},
                                    {"maxp", maxp},
                                    {"prep", tables("prep")}});
}

QByteArray OpenTypeCffFont(const FontTableSource& tables, qsizetype limit)
{
    const QByteArray cff = tables("CFF ");
    if (cff.isEmpty() || cff.size() > limit || CidKeyed(cff))
        return {};
    const QByteArray head = tables("head"), hhea = tables("hhea"), hmtx = tables("hmtx"), maxp = tables("maxp");
    if (head.size() < 54 || hhea.size() < 36 || hmtx.isEmpty() || maxp.size() < 6)
        return {};
    return AssembleSfnt(0x4F54544F, // "OTTO"
                        {{"CFF ", cff},
                         {"OS/2", tables("OS/2")},
                         {"cmap", tables("cmap")},
                         {"head", head},
                         {"hhea", hhea},
                         {"hmtx", hmtx},
                         {"maxp", maxp},
                         {"name", tables("name")},
                         {"post", tables("post")}});
}
