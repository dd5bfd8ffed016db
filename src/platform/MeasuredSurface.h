/*
 * Holds the drawing state of a surface: font, colours, line and fill styles, the current point and
 * the scale. Every font setting and every text measure goes to one SurfaceFonts, so text width,
 * line spacing and ink come from those fonts whatever the subclass draws on. The subclass supplies
 * Line and the other drawing calls and reads the protected fields when it draws. LineRel depends
 * on that Line to move x_ and y_, because it sets neither itself.
 */
#pragma once

#include "platform/Surface.h"
#include "platform/SurfaceFonts.h"

// The drawing state of a surface, and text measured with the fonts every Qt surface measures
// with, so that what is laid out on it breaks and stands as on the printer. What is drawn is
// the subclass's.
class MeasuredSurface : public Surface {
public:
    // The scale is taken as given. No surface is measured to find it.
    MeasuredSurface(double scaleWidth, double scaleHeight) : scaleWidth_(scaleWidth), scaleHeight_(scaleHeight) {}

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
    // The text does not matter here. Every text is one line of the current font, so its height is
    // the line spacing.
    double TextHeight(const QString&) override { return fonts_.LineSpacing(); }
    std::pair<double, double> TextInk(const QString& text) override { return fonts_.TextInk(text); }
    void LineRel(double dx, double dy) override { Line(x_, y_, x_ + dx, y_ + dy); }
    double ScaleWidth() const override { return scaleWidth_; }
    double ScaleHeight() const override { return scaleHeight_; }
    // Stores any width and height, even zero or negative ones, without checking them.
    void SetScale(double width, double height) override
    {
        scaleWidth_ = width;
        scaleHeight_ = height;
    }

protected:
    SurfaceFonts fonts_;
    quint32 foreColor_ = 0, fillColor_ = 0;
    // A new surface draws solid hairlines of width 1 and leaves shapes unfilled.
    int drawStyle_ = Solid, drawWidth_ = 1, fillStyle_ = FillTransparent;
    double x_ = 0, y_ = 0;
    double scaleWidth_, scaleHeight_;
};
