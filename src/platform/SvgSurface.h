#pragma once

#include "platform/Surface.h"
#include "platform/SurfaceFonts.h"

#include <QString>

// A surface that writes what is drawn as SVG elements, in twips, for a picture inside a web
// page. Text is measured with the same fonts the printer uses, so a drawing lays out as it
// prints. Black strokes and text take the page's text colour and white fills its background
// (currentColor and the --paper variable), so that a picture follows a dark scheme.
class SvgSurface : public Surface {
public:
    SvgSurface(double scaleWidth = 11906, double scaleHeight = 16838);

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

    // Everything drawn since the last Cls, as one <svg> element sized to what was drawn (a
    // CSS pixel is 15 twips) to stand inside a web page, with the given accessible name; empty
    // when nothing was drawn.
    QString Svg(const QString& label) const;

private:
    static QString Colour(quint32 rgb);
    QString Stroke() const;
    void Extend(double x1, double y1, double x2, double y2);

    SurfaceFonts fonts_;
    quint32 foreColor_ = 0, fillColor_ = 0;
    int drawStyle_ = Solid, drawWidth_ = 1, fillStyle_ = FillTransparent;
    double x_ = 0, y_ = 0;
    double scaleWidth_, scaleHeight_;
    QString body_;
    bool any_ = false;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

// Text as it may stand inside an HTML or SVG element or attribute.
QString EscapeXml(const QString& text);
