#pragma once

#include "platform/Surface.h"
#include "platform/SurfaceFonts.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPointF>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class QPagedPaintDevice;

// Maps a colour value (red in the lowest byte) to a QColor; grey when monochrome.
QColor ColorFromRgb(quint32 rgb, bool monochrome = false);

// The drawing operations over a QPainter whose logical unit is the twip. Written once and
// instantiated for a plain surface and for a printer surface.
template <class Base>
class PainterSurfaceImpl : public Base {
public:
    // Paints on a device (image, PDF, printer, widget). The painter is opened here, or, with
    // beginLazily, at the first drawing (a printer starts a job only when something is drawn;
    // measuring alone never does).
    explicit PainterSurfaceImpl(QPaintDevice* device, bool beginLazily = false);
    // Paints with a painter somebody else opened (a widget's paint event), on an area of
    // the given size in device pixels.
    PainterSurfaceImpl(QPainter* painter, QSize devicePixels, double dpiX, double dpiY);
    ~PainterSurfaceImpl() override;

    void SetFontName(const QString& name) override;
    QString FontName() const override { return fonts_.Name(); }
    void SetFontSize(double points) override;
    double FontSize() const override { return fonts_.Size(); }
    void SetFontBold(bool bold) override;
    bool FontBold() const override { return fonts_.Bold(); }
    void SetFontItalic(bool italic) override;
    bool FontItalic() const override { return fonts_.Italic(); }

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
    std::pair<double, double> TextInk(const QString& text) override;
    void Print(const QString& text, bool lineBreak) override;
    // Glyphs shaped beforehand (as ShapeForPrint places them), drawn at the current position in
    // the fore colour; x moves on by the width. What is drawn again and again is shaped once.
    void PrintGlyphs(const QList<QGlyphRun>& runs, double width);

    void Line(double x1, double y1, double x2, double y2) override;
    void LineRel(double dx, double dy) override;
    void Box(double x1, double y1, double x2, double y2) override;
    void FilledBox(double x1, double y1, double x2, double y2) override;
    void Circle(double cx, double cy, double radius) override;
    void DrawImage(const QImage& image, double x1, double y1, double x2, double y2) override;
    void Cls() override;

    double ScaleWidth() const override { return scaleWidth_; }
    double ScaleHeight() const override { return scaleHeight_; }
    void SetScale(double width, double height) override;

    QPainter* Painter() { return painter_; }
    // Ends painting on a device opened by this surface. Later drawing is ignored, or, on a
    // lazily begun surface, begins painting again.
    void EndPainting();

protected:
    // True while the painter paints; on a lazily begun surface the first call begins it.
    bool BeginPainting();
    bool Painting() const { return painter_ && painter_->isActive(); }

public:
    // The device refused to start painting (an unwritable file, a printer gone).
    bool BeginFailed() const { return beginFailed_; }

protected:
    // Called just before the painter begins on the device, and after it ended: a device that
    // is a file opens it here, and commits it only when painting began. A false open fails the begin.
    virtual bool OpenDevice() { return true; }
    virtual void DeviceEnded(bool painted) { Q_UNUSED(painted); }
    void SetMonochrome(bool monochrome) { monochrome_ = monochrome; }
    bool Monochrome() const { return monochrome_; }
    // Re-reads the device size after a page-layout change and resets the transform.
    void ResetGeometry();
    QPaintDevice* Device() { return device_; }

private:
    QPen MakePen() const;
    void ApplyTransform();
    bool StartPainter();
    bool Ready() { return BeginPainting(); }

    QPaintDevice* device_ = nullptr;
    bool lazy_ = false;
    bool beginFailed_ = false;
    QPainter* painter_ = nullptr;
    std::unique_ptr<QPainter> ownPainter_;
    QSize devicePixels_;
    double dpiX_ = 96, dpiY_ = 96;
    double scaleWidth_ = 0, scaleHeight_ = 0;

    SurfaceFonts fonts_;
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

// A printer surface over a paged device: a PDF writer or a system printer. The document
// starts with the first drawing; EndDoc finishes it (the file is written, the job is sent),
// KillDoc discards it, and drawing after either starts a new document from page 1.
class PagedSurface : public PainterSurfaceImpl<PrinterSurface> {
public:
    explicit PagedSurface(QPagedPaintDevice* device);

    int Page() const override { return page_; }
    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;
    void SetOrientation(int orientation) override;
    int Orientation() const override { return orientation_; }
    void SetColorMode(bool color) override;
    bool ColorMode() const override { return !Monochrome(); }

    // Pages finished by NewPage or EndDoc since the surface was made, over all documents.
    qint64 PagesPrinted() const { return pagesPrinted_; }

protected:
    // Discards the document in progress (abort the job, remove the half-written file);
    // called while still painting. Ending the painter is left to the caller.
    virtual void DiscardDocument() {}
    // The device's own colour setting, where it has one.
    virtual void ApplyColorMode(bool color) { Q_UNUSED(color); }
    QPagedPaintDevice* Paged() { return paged_; }

private:
    QPagedPaintDevice* paged_;
    int page_ = 1;
    int orientation_ = 1;
    qint64 pagesPrinted_ = 0;
};
