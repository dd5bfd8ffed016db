#pragma once

#include "platform/Surface.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <memory>

class QPaintDevice;
class QPagedPaintDevice;

// Maps a colour value (red in the lowest byte) to a QColor; grey when monochrome.
QColor ColorFromRgb(quint32 rgb, bool monochrome = false);

// The drawing operations over a QPainter whose logical unit is the twip. Written once and
// instantiated for a plain surface and for a printer surface.
template <class Base>
class PainterSurfaceImpl : public Base {
public:
    // Paints on a device (image, PDF, printer, widget); the painter is opened here.
    explicit PainterSurfaceImpl(QPaintDevice* device);
    // Paints with a painter somebody else opened (a widget's paint event), on an area of
    // the given size in device pixels.
    PainterSurfaceImpl(QPainter* painter, QSize devicePixels, double dpiX, double dpiY);
    ~PainterSurfaceImpl() override;

    void SetFontName(const QString& name) override;
    QString FontName() const override { return fontName_; }
    void SetFontSize(double points) override;
    double FontSize() const override { return fontSize_; }
    void SetFontBold(bool bold) override;
    bool FontBold() const override { return bold_; }
    void SetFontItalic(bool italic) override;
    bool FontItalic() const override { return italic_; }

    void SetForeColor(quint32 rgb) override { foreColor_ = rgb; }
    quint32 ForeColor() const override { return foreColor_; }
    void SetDrawStyle(int style) override { drawStyle_ = style; }
    int DrawStyle() const override { return drawStyle_; }
    void SetDrawWidth(int width) override { drawWidth_ = width < 1 ? 1 : width; }
    int DrawWidth() const override { return drawWidth_; }
    void SetFillStyle(int style) override { fillStyle_ = style; }
    int FillStyle() const override { return fillStyle_; }
    void SetFillColor(quint32 rgb) override { fillColor_ = rgb; }
    quint32 FillColor() const override { return fillColor_; }

    void SetCurrentX(double x) override { pos_.setX(x); }
    double CurrentX() const override { return pos_.x(); }
    void SetCurrentY(double y) override { pos_.setY(y); }
    double CurrentY() const override { return pos_.y(); }

    double TextWidth(const QString& text) override;
    double TextHeight(const QString& text) override;
    void Print(const QString& text, bool lineBreak) override;

    void Line(double x1, double y1, double x2, double y2) override;
    void LineRel(double dx, double dy) override;
    void Box(double x1, double y1, double x2, double y2) override;
    void FilledBox(double x1, double y1, double x2, double y2) override;
    void Circle(double cx, double cy, double radius) override;
    void Cls() override;

    double ScaleWidth() const override { return scaleWidth_; }
    double ScaleHeight() const override { return scaleHeight_; }
    void SetScale(double width, double height) override;

    QPainter* Painter() { return painter_; }
    // Ends painting on a device opened by this surface; later drawing is ignored.
    void EndPainting();

protected:
    void SetMonochrome(bool monochrome) { monochrome_ = monochrome; }
    bool Monochrome() const { return monochrome_; }
    // Re-reads the device size after a page-layout change and resets the transform.
    void ResetGeometry();
    QPaintDevice* Device() { return device_; }

private:
    QFont MakeFont() const;
    void ApplyFont();
    QPen MakePen() const;
    bool Ready() const { return painter_ && painter_->isActive(); }

    QPaintDevice* device_ = nullptr;
    QPainter* painter_ = nullptr;
    std::unique_ptr<QPainter> ownPainter_;
    QSize devicePixels_;
    double dpiX_ = 96, dpiY_ = 96;
    double scaleWidth_ = 0, scaleHeight_ = 0;

    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10;
    bool bold_ = false, italic_ = false;
    QFont font_;
    quint32 foreColor_ = 0;
    int drawStyle_ = Surface::Solid;
    int drawWidth_ = 1;
    int fillStyle_ = Surface::FillTransparent;
    quint32 fillColor_ = 0;
    bool monochrome_ = false;
    QPointF pos_;
};

extern template class PainterSurfaceImpl<Surface>;
extern template class PainterSurfaceImpl<PrinterSurface>;

using PainterSurface = PainterSurfaceImpl<Surface>;

// A printer surface over a paged device: a PDF writer or a system printer.
class PagedSurface : public PainterSurfaceImpl<PrinterSurface> {
public:
    explicit PagedSurface(QPagedPaintDevice* device);

    int Page() const override { return page_; }
    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;
    void SetOrientation(int orientation) override;
    int Orientation() const override { return orientation_; }
    void SetColorMode(bool color) override { SetMonochrome(!color); }
    bool ColorMode() const override { return !Monochrome(); }

private:
    QPagedPaintDevice* paged_;
    int page_ = 1;
    int orientation_ = 1;
};
