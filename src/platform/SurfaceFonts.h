#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

// The fonts of a surface in twips and their measures, shared by every surface that measures
// with Qt, so that a page measured on one prints with the same breaks and positions on
// another. A font is made when first used after a change (a style sets face, size, bold and
// italic one after the other; only the last combination is measured or drawn) and kept by
// face, size and style: a print run switches between a handful and measures the same short
// texts (chord names, blanks) over and over.
class SurfaceFonts {
public:
    struct Font {
        QString Name;
        double Size;
        bool Bold, Italic;
        QFont Qfont;
        QFontMetricsF Metrics;
        // Never the same for two fonts made by one surface: a key for what a writer keeps per font.
        quint64 Serial;
        QHash<QString, double> Widths;
        // Short texts drawn again and again (fret numbers, chord names), shaped once: the
        // glyphs with their offset from the top-left corner Print draws at.
        QHash<QString, QList<QGlyphRun>> Shaped;
        // The ink of each Latin character alone, from the baseline, measured when first met:
        // a Latin line's ink is that of its characters together.
        struct Ink {
            bool Measured = false, Any = false;
            double Top = 0, Bottom = 0;
        };
        std::vector<Ink> LatinInk;
    };

    void SetName(const QString& name)
    {
        name_ = name;
        font_ = nullptr;
    }
    const QString& Name() const { return name_; }
    void SetSize(double points)
    {
        size_ = points < 0 ? 0 : points;
        font_ = nullptr;
    }
    double Size() const { return size_; }
    void SetBold(bool bold)
    {
        bold_ = bold;
        font_ = nullptr;
    }
    bool Bold() const { return bold_; }
    void SetItalic(bool italic)
    {
        italic_ = italic;
        font_ = nullptr;
    }
    bool Italic() const { return italic_; }

    Font& Current();
    double TextWidth(const QString& text);
    double LineSpacing() { return Current().Metrics.lineSpacing(); }
    std::pair<double, double> TextInk(const QString& text);
    // The glyphs of a short text as Print draws it, shaped once per font.
    const QList<QGlyphRun>& ShapedShort(const QString& text);

    // Texts up to this length are kept shaped.
    static constexpr qsizetype kShortText = 24;

private:
    QFont MakeFont() const;

    QString name_ = QStringLiteral("Arial");
    double size_ = 10;
    bool bold_ = false, italic_ = false;
    std::vector<std::unique_ptr<Font>> cache_;
    Font* font_ = nullptr; // the current font; null while a setting changed
    quint64 serial_ = 0;
};

// Whether the font draws plain text (Latin letters, digits, '#') as outlines. Bitmap-only
// fonts (Terminus's) and colour emoji fonts (their digits and '#' are keycap pictures) do not:
// text in them prints as pictures at best, or at the size of a bitmap made for the screen.
bool DrawsTextAsOutlines(const QFont& font);
// The family that draws text a font of the first kind would otherwise draw.
QString OutlineFallbackFamily();

// The glyphs of one line of text, placed as Print draws it: the font's ascent below the top
// left corner is the baseline. advance, when given, gets the line's width.
QList<QGlyphRun> ShapeForPrint(const QString& text, const QFont& font, double ascent, double* advance);
