/*
 * Draws on a QPaintDevice through a QPainter in twips, 1440 to the inch. A world transform maps
 * the surface's scale onto the device pixels. The painter is either owned and begun on the device,
 * at once or at the first BeginPainting, or borrowed already active with a fixed size.
 * ResetGeometry recomputes the scale from the device and its page layout. SetScale turns that
 * scale into the transform only while painting. Every drawing call moves the current point even
 * when nothing can be drawn, so layout stays the same. PagedSurface adds pages, orientation and
 * colour mode for printers.
 */
#include "platform/PainterSurface.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// A device 960 pixels wide at 96 dpi is 960 × 1440 / 96 = 14400 twips wide.
constexpr double kTwipsPerInch = 1440.0;

// Any style not named here, Solid among them, draws a solid line.
Qt::PenStyle PenStyleFor(int drawStyle)
{
    switch (drawStyle) {
    case Surface::Dash: return Qt::DashLine;
    case Surface::Dot: return Qt::DotLine;
    case Surface::DashDot: return Qt::DashDotLine;
    case Surface::DashDotDot: return Qt::DashDotDotLine;
    case Surface::Transparent: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

} // namespace

// Red is the low byte, green the next and blue bits 16 to 23. In monochrome the luma weights turn
// pure red 0x0000ff into grey qRound(0.299 × 255) = 76.
QColor ColorFromRgb(quint32 rgb, bool monochrome)
{
    const int r = int(rgb & 0xff), g = int((rgb >> 8) & 0xff), b = int((rgb >> 16) & 0xff);
    if (!monochrome)
        return QColor(r, g, b);
    const int grey = qRound(0.299 * r + 0.587 * g + 0.114 * b);
    return QColor(grey, grey, grey);
}

template <class Base>
PainterSurfaceImpl<Base>::PainterSurfaceImpl(QPaintDevice* device, bool beginLazily)
    : device_(device), lazy_(beginLazily), ownPainter_(std::make_unique<QPainter>())
{
    // The owned painter is used through painter_ like a borrowed one.
    painter_ = ownPainter_.get();
    ResetGeometry();
    // A lazy surface leaves the device unopened until something is painted.
    if (!lazy_)
        StartPainter();
}

template <class Base>
bool PainterSurfaceImpl<Base>::BeginPainting()
{
    // An active painter is reused. A non-lazy one that failed to begin is not retried.
    if (!painter_)
        return false;
    if (painter_->isActive())
        return true;
    if (!lazy_)
        return false;
    return StartPainter();
}

template <class Base>
bool PainterSurfaceImpl<Base>::StartPainter()
{
    if (!device_ || !ownPainter_)
        return false;
    // Both failures leave beginFailed_ set. Only a failed begin calls DeviceEnded(false) to close
    // the opened device again.
    if (!OpenDevice()) {
        beginFailed_ = true;
        return false;
    }
    if (!painter_->begin(device_)) {
        beginFailed_ = true;
        DeviceEnded(false);
        return false;
    }
    // A page layout may have changed while nothing was painted.
    ResetGeometry();
    painter_->setFont(fonts_.Current().Qfont);
    painter_->setRenderHint(QPainter::Antialiasing, true);
    return true;
}

// A borrowed painter has no device and no owned painter, so ResetGeometry, StartPainter and
// EndPainting do nothing for it. The scale stays as computed from the given size and dpi.
template <class Base>
PainterSurfaceImpl<Base>::PainterSurfaceImpl(QPainter* painter, QSize devicePixels, double dpiX, double dpiY)
    : painter_(painter), devicePixels_(devicePixels), dpiX_(dpiX), dpiY_(dpiY)
{
    scaleWidth_ = devicePixels_.width() * kTwipsPerInch / dpiX_;
    scaleHeight_ = devicePixels_.height() * kTwipsPerInch / dpiY_;
    SetScale(scaleWidth_, scaleHeight_);
}

template <class Base>
PainterSurfaceImpl<Base>::~PainterSurfaceImpl()
{
    EndPainting();
}

// Only an owned, active painter is ended. DeviceEnded(true) tells the subclass the device was
// ended normally.
template <class Base>
void PainterSurfaceImpl<Base>::EndPainting()
{
    if (ownPainter_ && ownPainter_->isActive()) {
        ownPainter_->end();
        DeviceEnded(true);
    }
}

template <class Base>
void PainterSurfaceImpl<Base>::ResetGeometry()
{
    if (!device_)
        return;
    devicePixels_ = QSize(device_->width(), device_->height());
    // A device that reports no positive dpi is taken as 96 dpi.
    dpiX_ = device_->logicalDpiX() > 0 ? device_->logicalDpiX() : 96;
    dpiY_ = device_->logicalDpiY() > 0 ? device_->logicalDpiY() : 96;
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device_)) {
        // Millimetres are exact where the point and inch forms round.
        const QRectF mm = paged->pageLayout().paintRect(QPageLayout::Millimeter);
        // A paint rect 190 mm wide gives 190 / 25.4 × 1440 ≈ 10771.7 twips.
        scaleWidth_ = mm.width() / 25.4 * kTwipsPerInch;
        scaleHeight_ = mm.height() / 25.4 * kTwipsPerInch;
    } else {
        scaleWidth_ = devicePixels_.width() * kTwipsPerInch / dpiX_;
        scaleHeight_ = devicePixels_.height() * kTwipsPerInch / dpiY_;
    }
    SetScale(scaleWidth_, scaleHeight_);
}

template <class Base>
void PainterSurfaceImpl<Base>::SetScale(double width, double height)
{
    // A width or height of zero or less would divide by zero in ApplyTransform, so it is ignored
    // and the old scale kept.
    if (width <= 0 || height <= 0)
        return;
    scaleWidth_ = width;
    scaleHeight_ = height;
    ApplyTransform();
}

template <class Base>
void PainterSurfaceImpl<Base>::ApplyTransform()
{
    if (!Painting())
        return;
    QTransform t;
    // With 960 pixels over 14400 twips, one twip is 1/15 of a pixel.
    t.scale(devicePixels_.width() / scaleWidth_, devicePixels_.height() / scaleHeight_);
    painter_->setWorldTransform(t);
}

// The font setters change only the fonts. The painter gets the current font when Print draws and
// when the painter starts.
template <class Base>
void PainterSurfaceImpl<Base>::SetFontName(const QString& name)
{
    fonts_.SetName(name);
}

template <class Base>
void PainterSurfaceImpl<Base>::SetFontSize(double points)
{
    fonts_.SetSize(points);
}

template <class Base>
void PainterSurfaceImpl<Base>::SetFontBold(bool bold)
{
    fonts_.SetBold(bold);
}

template <class Base>
void PainterSurfaceImpl<Base>::SetFontItalic(bool italic)
{
    fonts_.SetItalic(italic);
}

template <class Base>
double PainterSurfaceImpl<Base>::TextWidth(const QString& text)
{
    return fonts_.TextWidth(text);
}

template <class Base>
double PainterSurfaceImpl<Base>::TextHeight(const QString& text)
{
    Q_UNUSED(text);
    return fonts_.LineSpacing();
}

template <class Base>
std::pair<double, double> PainterSurfaceImpl<Base>::TextInk(const QString& text)
{
    return fonts_.TextInk(text);
}

template <class Base>
QPen PainterSurfaceImpl<Base>::MakePen() const
{
    QPen pen(ColorFromRgb(foreColor_, monochrome_));
    pen.setStyle(PenStyleFor(drawStyle_));
    // Width in device pixels, as line widths are given; 1 stays a hairline.
    pen.setWidthF(drawWidth_ <= 1 ? 0.0 : drawWidth_ * kTwipsPerInch / dpiX_);
    return pen;
}

template <class Base>
void PainterSurfaceImpl<Base>::Print(const QString& text, bool lineBreak)
{
    const QFontMetricsF& fm = fonts_.Current().Metrics;
    // Empty text draws nothing, but a line break still moves the point down.
    if (!text.isEmpty() && Ready()) {
        painter_->setFont(fonts_.Current().Qfont);
        painter_->setPen(ColorFromRgb(foreColor_, monochrome_));
        // Short texts use glyph runs shaped and kept by the fonts. Longer ones are drawn by Qt at
        // the baseline, one ascent below the current point.
        if (text.size() <= SurfaceFonts::kShortText) {
            for (const QGlyphRun& run : fonts_.ShapedShort(text))
                painter_->drawGlyphRun(pos_, run);
        } else {
            painter_->drawText(QPointF(pos_.x(), pos_.y() + fm.ascent()), text);
        }
    }
    if (lineBreak) {
        pos_.setX(0);
        pos_.setY(pos_.y() + fm.lineSpacing());
    } else {
        // Without a break the point moves on by the measured width, whether or not anything was
        // drawn.
        pos_.setX(pos_.x() + TextWidth(text));
    }
}

template <class Base>
void PainterSurfaceImpl<Base>::PrintGlyphs(const QList<QGlyphRun>& runs, double width)
{
    // The runs carry their own fonts, so no font is set. The caller's width moves the point.
    if (Ready()) {
        painter_->setPen(ColorFromRgb(foreColor_, monochrome_));
        for (const QGlyphRun& run : runs)
            painter_->drawGlyphRun(pos_, run);
    }
    pos_.setX(pos_.x() + width);
}

template <class Base>
void PainterSurfaceImpl<Base>::Line(double x1, double y1, double x2, double y2)
{
    if (Ready()) {
        painter_->setPen(MakePen());
        painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    // The current point becomes the end of the line.
    pos_ = QPointF(x2, y2);
}

template <class Base>
void PainterSurfaceImpl<Base>::LineRel(double dx, double dy)
{
    Line(pos_.x(), pos_.y(), pos_.x() + dx, pos_.y() + dy);
}

template <class Base>
void PainterSurfaceImpl<Base>::Box(double x1, double y1, double x2, double y2)
{
    if (Ready()) {
        painter_->setPen(MakePen());
        // Only FillSolid fills, with the fill colour. The brush is cleared afterwards so later
        // lines and shapes are not filled.
        if (fillStyle_ == Surface::FillSolid)
            painter_->setBrush(ColorFromRgb(fillColor_, monochrome_));
        else
            painter_->setBrush(Qt::NoBrush);
        // Normalizing lets the corners come in any order.
        painter_->drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
        painter_->setBrush(Qt::NoBrush);
    }
    pos_ = QPointF(x2, y2);
}

template <class Base>
void PainterSurfaceImpl<Base>::FilledBox(double x1, double y1, double x2, double y2)
{
    // The rectangle is filled with the foreground colour and has no outline.
    if (Ready())
        painter_->fillRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(),
                           ColorFromRgb(foreColor_, monochrome_));
    pos_ = QPointF(x2, y2);
}

template <class Base>
void PainterSurfaceImpl<Base>::DrawImage(const QImage& image, double x1, double y1, double x2, double y2)
{
    if (Ready()) {
        // Saving and restoring keeps smooth image scaling to this one image.
        painter_->save();
        painter_->setRenderHint(QPainter::SmoothPixmapTransform);
        painter_->drawImage(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), image);
        painter_->restore();
    }
    pos_ = QPointF(x2, y2);
}

template <class Base>
void PainterSurfaceImpl<Base>::Circle(double cx, double cy, double radius)
{
    if (Ready()) {
        painter_->setPen(MakePen());
        if (fillStyle_ == Surface::FillSolid)
            painter_->setBrush(ColorFromRgb(fillColor_, monochrome_));
        else
            painter_->setBrush(Qt::NoBrush);
        painter_->drawEllipse(QPointF(cx, cy), radius, radius);
        painter_->setBrush(Qt::NoBrush);
    }
    // After a circle the current point is its centre.
    pos_ = QPointF(cx, cy);
}

template <class Base>
void PainterSurfaceImpl<Base>::Cls()
{
    if (Painting())
        painter_->fillRect(QRectF(0, 0, scaleWidth_, scaleHeight_), Qt::white);
    pos_ = QPointF(0, 0);
}

// The member templates are defined in this file, so these two bases are the only ones instantiated
// for other files to use.
template class PainterSurfaceImpl<Surface>;
template class PainterSurfaceImpl<PrinterSurface>;

PagedSurface::PagedSurface(QPagedPaintDevice* device) : PainterSurfaceImpl<PrinterSurface>(device, true), paged_(device)
{
    // Orientation 2 is landscape and 1 is portrait, read from the device's page layout.
    orientation_ = paged_->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void PagedSurface::NewPage()
{
    // A page is a page even when nothing was drawn on it yet.
    if (BeginPainting()) {
        // The device's page layout may differ after a new page, so the geometry is read again.
        paged_->newPage();
        ResetGeometry();
    }
    // Both page counts go up even when painting could not start.
    ++page_;
    ++pagesPrinted_;
    SetCurrentX(0);
    SetCurrentY(0);
}

void PagedSurface::EndDoc()
{
    // The last page counts as printed only if painting was under way.
    if (Painting()) {
        ++pagesPrinted_;
        EndPainting();
    }
    page_ = 1;
    SetCurrentX(0);
    SetCurrentY(0);
}

void PagedSurface::KillDoc()
{
    // An open document is thrown away before the painter ends, and page_ goes back to 1.
    if (Painting())
        DiscardDocument();
    EndPainting();
    page_ = 1;
    SetCurrentX(0);
    SetCurrentY(0);
}

void PagedSurface::SetOrientation(int orientation)
{
    // Every value other than 2 means portrait. The scale is recomputed from the new paint rect.
    orientation_ = orientation == 2 ? 2 : 1;
    paged_->setPageOrientation(orientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    ResetGeometry();
}

void PagedSurface::SetColorMode(bool color)
{
    // Monochrome turns every colour drawn from here on to grey.
    SetMonochrome(!color);
    ApplyColorMode(color);
}
