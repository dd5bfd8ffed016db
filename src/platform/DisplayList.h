#pragma once

#include "platform/Surface.h"
#include "platform/SurfaceFonts.h"

#include <QGlyphRun>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

// A surface that keeps what is drawn, measured with the fonts every Qt surface measures with,
// to draw it again later on another surface, a part at a time: a song laid out once is
// shown by drawing only what stands in the window, however often the window moves.
class DisplayListSurface : public Surface {
public:
    DisplayListSurface(double scaleWidth, double scaleHeight);

    void SetFontName(const QString& name) override { fonts_.SetName(name); }
    QString FontName() const override { return fonts_.Name(); }
    void SetFontSize(double points) override { fonts_.SetSize(points); }
    double FontSize() const override { return fonts_.Size(); }
    void SetFontBold(bool bold) override { fonts_.SetBold(bold); }
    bool FontBold() const override { return fonts_.Bold(); }
    void SetFontItalic(bool italic) override { fonts_.SetItalic(italic); }
    bool FontItalic() const override { return fonts_.Italic(); }
    void SetForeColor(quint32 rgb) override { foreColor_ = rgb; }
    quint32 ForeColor() const override { return foreColor_; }
    void SetDrawStyle(int style) override { drawStyle_ = style; }
    int DrawStyle() const override { return drawStyle_; }
    void SetDrawWidth(int width) override { drawWidth_ = width; }
    int DrawWidth() const override { return drawWidth_; }
    void SetFillStyle(int style) override { fillStyle_ = style; }
    int FillStyle() const override { return fillStyle_; }
    void SetFillColor(quint32 rgb) override { fillColor_ = rgb; }
    quint32 FillColor() const override { return fillColor_; }
    void SetCurrentX(double x) override { x_ = x; }
    double CurrentX() const override { return x_; }
    void SetCurrentY(double y) override { y_ = y; }
    double CurrentY() const override { return y_; }

    double TextWidth(const QString& text) override { return fonts_.TextWidth(text); }
    double TextHeight(const QString&) override { return fonts_.LineSpacing(); }
    std::pair<double, double> TextInk(const QString& text) override { return fonts_.TextInk(text); }
    void Print(const QString& text, bool lineBreak) override;
    void Line(double x1, double y1, double x2, double y2) override;
    void LineRel(double dx, double dy) override { Line(x_, y_, x_ + dx, y_ + dy); }
    void Box(double x1, double y1, double x2, double y2) override;
    void FilledBox(double x1, double y1, double x2, double y2) override;
    void Circle(double cx, double cy, double radius) override;
    void Cls() override;
    double ScaleWidth() const override { return scaleWidth_; }
    double ScaleHeight() const override { return scaleHeight_; }
    void SetScale(double width, double height) override
    {
        scaleWidth_ = width;
        scaleHeight_ = height;
    }

    // A surface that only measures keeps nothing.
    void SetKeeping(bool keep) { keeping_ = keep; }
    size_t Size() const { return ops_.size(); }
    // The lowest point drawn.
    double Bottom() const { return bottom_; }

    // Draws what stands between top and bottom again on the target, moved down by dy, each
    // colour through the map when one is given.
    using ColourMap = std::function<quint32(quint32)>;
    void Replay(Surface& target, double top, double bottom, double dy, const ColourMap& colours = {}) const;

private:
    enum class Kind : quint8 { Text, Line, Box, FilledBox, Circle };
    struct Font {
        QString Name;
        double Size;
        bool Bold, Italic;
    };
    struct Op {
        Kind Type;
        qint8 DrawStyle, FillStyle;
        qint16 DrawWidth;
        int FontIndex;
        quint32 Colour, FillColour;
        double X1, Y1, X2, Y2; // a circle: centre and radius in X2
        double Top, Bottom;    // what it covers
        QString Text;
        QList<QGlyphRun> Runs; // the text shaped once, for a painter
    };
    Op& Add(Kind kind, double x1, double y1, double x2, double y2, double top, double bottom);
    int CurrentFontIndex();

    SurfaceFonts fonts_;
    quint32 foreColor_ = 0, fillColor_ = 0;
    int drawStyle_ = Solid, drawWidth_ = 1, fillStyle_ = FillTransparent;
    double x_ = 0, y_ = 0;
    double scaleWidth_, scaleHeight_;
    bool keeping_ = true;
    double bottom_ = 0;
    std::vector<Op> ops_;
    std::vector<Font> fontTable_;
};
