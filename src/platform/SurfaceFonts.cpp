#include "platform/SurfaceFonts.h"

#include <QFontInfo>
#include <QHash>
#include <QMutex>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
std::atomic<quint64> nextSerial{1};
} // namespace

bool DrawsTextAsOutlines(const QFont& font)
{
    // Asked for each font a document sets up; the answer is the face's, whatever its size.
    static QMutex lock;
    static QHash<QString, bool> known;
    QFont sized = font;
    sized.setPixelSize(100);
    const QString key = sized.families().join(QLatin1Char(',')) + QLatin1Char('|') + sized.key();
    {
        const QMutexLocker locked(&lock);
        const auto it = known.constFind(key);
        if (it != known.constEnd())
            return *it;
    }
    const QRawFont raw = QRawFont::fromFont(font);
    bool outlines = true; // nothing known against a font with no raw face
    if (raw.isValid())
        for (quint32 glyph : raw.glyphIndexesForString(QStringLiteral("AHaex#0147")))
            if (glyph != 0 && raw.pathForGlyph(glyph).isEmpty())
                outlines = false;
    const QMutexLocker locked(&lock);
    if (known.size() > 1024) // the names of a damaged song
        known.clear();
    known.insert(key, outlines);
    return outlines;
}

QString OutlineFallbackFamily()
{
    // The surfaces' own default, by the name of the family it stands for: a family list
    // passes over a name that fontconfig only substitutes.
    return QFontInfo(QFont(QStringLiteral("Arial"))).family();
}

QFont SurfaceFonts::MakeFont() const
{
    QFont f(name_);
    // A pixel size inside a twips window: points * 20 twips. A point size would be
    // scaled a second time by the device resolution.
    f.setPixelSize(std::max(1, int(std::lround(size_ * 20.0))));
    f.setBold(bold_);
    f.setItalic(italic_);
    // Chords and lyrics are never left to a font that cannot draw them as outlines: the
    // usual font draws what it can, the chosen one the rest (emoji).
    if (!DrawsTextAsOutlines(f)) {
        const QString usual = OutlineFallbackFamily();
        QFont fallback = f;
        fallback.setFamilies({usual});
        if (DrawsTextAsOutlines(fallback))
            f.setFamilies({usual, name_});
    }
    return f;
}

SurfaceFonts::Font& SurfaceFonts::Current()
{
    if (font_)
        return *font_;
    for (const auto& f : cache_)
        if (f->Size == size_ && f->Bold == bold_ && f->Italic == italic_ && f->Name == name_) {
            font_ = f.get();
            return *font_;
        }
    if (cache_.size() > 64) // the fonts of a damaged song: start again
        cache_.clear();
    const QFont made = MakeFont();
    cache_.push_back(std::make_unique<Font>(
        Font{name_, size_, bold_, italic_, made, QFontMetricsF(made), nextSerial++, {}, {}, {}}));
    font_ = cache_.back().get();
    return *font_;
}

double SurfaceFonts::TextWidth(const QString& text)
{
    Font& f = Current();
    // Lines of lyrics too: the layout measures each one before the renderer draws it.
    if (text.size() > 256)
        return f.Metrics.horizontalAdvance(text);
    auto it = f.Widths.constFind(text);
    if (it != f.Widths.constEnd())
        return *it;
    if (f.Widths.size() > 4096)
        f.Widths.clear();
    const double w = f.Metrics.horizontalAdvance(text);
    f.Widths.insert(text, w);
    return w;
}

QList<QGlyphRun> ShapeForPrint(const QString& text, const QFont& font, double ascent, double* advance)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    const QPointF shift(0, line.isValid() ? ascent - line.ascent() : 0.0);
    for (QGlyphRun& run : runs) {
        QList<QPointF> at = run.positions();
        for (QPointF& p : at)
            p += shift;
        run.setPositions(at);
    }
    if (advance)
        *advance = line.isValid() ? line.horizontalAdvance() : 0.0;
    return runs;
}

const QList<QGlyphRun>& SurfaceFonts::ShapedShort(const QString& text)
{
    Font& f = Current();
    auto it = f.Shaped.constFind(text);
    if (it == f.Shaped.cend()) {
        if (f.Shaped.size() > 4096)
            f.Shaped.clear();
        it = f.Shaped.insert(text, ShapeForPrint(text, f.Qfont, f.Metrics.ascent(), nullptr));
    }
    return *it;
}

namespace {
// Characters below this are Latin, without combining marks.
constexpr char16_t kLatinEnd = 0x250;
} // namespace

std::pair<double, double> SurfaceFonts::TextInk(const QString& text)
{
    Font& f = Current();
    const QFontMetricsF& fm = f.Metrics;
    if (text.trimmed().isEmpty())
        return {fm.ascent(), fm.ascent()};
    const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < kLatinEnd; });
    if (plain) {
        // Latin glyphs stand on the baseline unmoved (no marks below 0x250), so the line's
        // ink is that of its characters, each measured once.
        if (f.LatinInk.empty())
            f.LatinInk.resize(kLatinEnd);
        double top = 0, bottom = 0;
        bool any = false;
        for (QChar c : text) {
            Font::Ink& ink = f.LatinInk[c.unicode()];
            if (!ink.Measured) {
                const QRectF r = fm.tightBoundingRect(QString(c));
                ink = {true, !r.isEmpty(), r.top(), r.bottom()};
            }
            if (!ink.Any)
                continue;
            top = any ? std::min(top, ink.Top) : ink.Top;
            bottom = any ? std::max(bottom, ink.Bottom) : ink.Bottom;
            any = true;
        }
        return {fm.ascent() + top, fm.ascent() + bottom};
    }
    // The text's own glyphs relative to the baseline. Text without a box of its own (marks
    // with nothing to sit on) gets a rectangle far off the page: only the glyphs count then.
    const QRectF ink = fm.tightBoundingRect(text);
    bool any = ink.width() > 0 && ink.height() > 0 && std::abs(ink.top()) < fm.height() * 100;
    double top = any ? ink.top() : 0, bottom = any ? ink.bottom() : 0;
    // Beyond Latin, marks set by the shaper in fallback fonts (Myanmar, Devanagari) can
    // reach past that box: the shaped glyphs are measured one by one.
    {
        QTextLayout layout(text, f.Qfont);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const double baseline = line.isValid() ? line.ascent() : 0.0;
        const QList<QGlyphRun> runs = layout.glyphRuns();
        for (const QGlyphRun& run : runs) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> at = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < at.size(); ++i) {
                const QRectF r = raw.boundingRect(glyphs[i]).translated(at[i]);
                if (r.isEmpty())
                    continue;
                top = any ? std::min(top, r.top() - baseline) : r.top() - baseline;
                bottom = any ? std::max(bottom, r.bottom() - baseline) : r.bottom() - baseline;
                any = true;
            }
        }
    }
    if (!any)
        return {fm.ascent(), fm.ascent()};
    return {fm.ascent() + top, fm.ascent() + bottom};
}
