#pragma once

#include <utility>

#include <QString>
#include <QtGlobal>

class QImage;

// A drawing surface in twips (1440 per inch). Layout, the renderer and the chord diagrams
// draw only through this, so one algorithm serves the printer, the preview picture, the
// windows and the tests.
class Surface {
public:
    // Draw styles and fill styles as the layout code uses them.
    enum DrawStyleKind { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Transparent = 5, InsideSolid = 6 };
    enum FillStyleKind { FillSolid = 0, FillTransparent = 1 };

    virtual ~Surface() = default;

    virtual void SetFontName(const QString& name) = 0;
    virtual QString FontName() const = 0;
    virtual void SetFontSize(double points) = 0;
    virtual double FontSize() const = 0;
    virtual void SetFontBold(bool bold) = 0;
    virtual bool FontBold() const = 0;
    virtual void SetFontItalic(bool italic) = 0;
    virtual bool FontItalic() const = 0;

    // Colours are red in the lowest byte: 255 red, 65280 green, 16711680 blue.
    virtual void SetForeColor(quint32 rgb) = 0;
    virtual quint32 ForeColor() const = 0;
    virtual void SetDrawStyle(int style) = 0;
    virtual int DrawStyle() const = 0;
    virtual void SetDrawWidth(int width) = 0;
    virtual int DrawWidth() const = 0;
    virtual void SetFillStyle(int style) = 0;
    virtual int FillStyle() const = 0;
    virtual void SetFillColor(quint32 rgb) = 0;
    virtual quint32 FillColor() const = 0;

    virtual void SetCurrentX(double x) = 0;
    virtual double CurrentX() const = 0;
    virtual void SetCurrentY(double y) = 0;
    virtual double CurrentY() const = 0;

    virtual double TextWidth(const QString& text) = 0;
    virtual double TextHeight(const QString& text) = 0;
    // Where the text's ink begins and ends below the top of its line as Print draws it (the
    // top can be negative: marks above the font's ascent). Without font metrics, plain
    // letters: from a fifth of the line to four fifths.
    virtual std::pair<double, double> TextInk(const QString& text)
    {
        const double h = TextHeight(text);
        return {h / 5, h * 4 / 5};
    }

    // Draws text with its top-left corner at the current position; x then stands at the
    // end of the text. With a line break x returns to the left edge and y moves down one
    // text line.
    virtual void Print(const QString& text, bool lineBreak) = 0;

    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    // From the current position by an offset; the position ends at the line's end.
    virtual void LineRel(double dx, double dy) = 0;
    // A rectangle; filled with FillColor unless FillStyle is transparent.
    virtual void Box(double x1, double y1, double x2, double y2) = 0;
    // A rectangle filled with the fore colour, as a filled-box line draws.
    virtual void FilledBox(double x1, double y1, double x2, double y2) = 0;
    virtual void Circle(double cx, double cy, double radius) = 0;
    // An image scaled into the rectangle.
    virtual void DrawImage(const QImage& image, double x1, double y1, double x2, double y2) = 0;
    virtual void Cls() = 0;

    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual void SetScale(double width, double height) = 0;
};

// What the printer adds to a surface.
class PrinterSurface : public Surface {
public:
    virtual int Page() const = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual void KillDoc() = 0;
    // 1 portrait, 2 landscape.
    virtual void SetOrientation(int orientation) = 0;
    virtual int Orientation() const = 0;
    virtual void SetColorMode(bool color) = 0;
    virtual bool ColorMode() const = 0;
};

// The height of the sample in the face and size; the surface's font is left as it was.
qint16 MeasureTextHeight(Surface& surface, const QString& sample, const QString& face, double size);
