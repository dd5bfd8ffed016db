#include "platform/PainterSurface.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPen>
#include <cmath>

namespace {

constexpr double kTwipsPerInch = 1440.0;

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

QColor ColorFromRgb(quint32 rgb, bool monochrome)
{
    const int r = int(rgb & 0xff), g = int((rgb >> 8) & 0xff), b = int((rgb >> 16) & 0xff);
    if (!monochrome)
        return QColor(r, g, b);
    const int grey = qRound(0.299 * r + 0.587 * g + 0.114 * b);
    return QColor(grey, grey, grey);
}

template <class Base>
PainterSurfaceImpl<Base>::PainterSurfaceImpl(QPaintDevice* device)
    : device_(device), ownPainter_(std::make_unique<QPainter>())
{
    painter_ = ownPainter_.get();
    painter_->begin(device_);
    ResetGeometry();
    ApplyFont();
}

template <class Base>
PainterSurfaceImpl<Base>::PainterSurfaceImpl(QPainter* painter, QSize devicePixels, double dpiX,
                                             double dpiY)
    : painter_(painter), devicePixels_(devicePixels), dpiX_(dpiX), dpiY_(dpiY)
{
    scaleWidth_ = devicePixels_.width() * kTwipsPerInch / dpiX_;
    scaleHeight_ = devicePixels_.height() * kTwipsPerInch / dpiY_;
    SetScale(scaleWidth_, scaleHeight_);
    ApplyFont();
}

template <class Base>
PainterSurfaceImpl<Base>::~PainterSurfaceImpl()
{
    EndPainting();
}

template <class Base>
void PainterSurfaceImpl<Base>::EndPainting()
{
    if (ownPainter_ && ownPainter_->isActive())
        ownPainter_->end();
}

template <class Base>
void PainterSurfaceImpl<Base>::ResetGeometry()
{
    if (!device_)
        return;
    devicePixels_ = QSize(device_->width(), device_->height());
    dpiX_ = device_->logicalDpiX() > 0 ? device_->logicalDpiX() : 96;
    dpiY_ = device_->logicalDpiY() > 0 ? device_->logicalDpiY() : 96;
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device_)) {
        // Millimetres are exact where the point and inch forms round.
        const QRectF mm = paged->pageLayout().paintRect(QPageLayout::Millimeter);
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
    if (width <= 0 || height <= 0)
        return;
    scaleWidth_ = width;
    scaleHeight_ = height;
    if (!Ready())
        return;
    QTransform t;
    t.scale(devicePixels_.width() / width, devicePixels_.height() / height);
    painter_->setWorldTransform(t);
}

template <class Base>
QFont PainterSurfaceImpl<Base>::MakeFont() const
{
    QFont f(fontName_);
    // A pixel size inside a twips window: points * 20 twips. A point size would be
    // scaled a second time by the device resolution.
    f.setPixelSize(std::max(1, int(std::lround(fontSize_ * 20.0))));
    f.setBold(bold_);
    f.setItalic(italic_);
    return f;
}

template <class Base>
void PainterSurfaceImpl<Base>::ApplyFont()
{
    font_ = MakeFont();
    if (Ready())
        painter_->setFont(font_);
}

template <class Base>
void PainterSurfaceImpl<Base>::SetFontName(const QString& name)
{
    fontName_ = name;
    ApplyFont();
}

template <class Base>
void PainterSurfaceImpl<Base>::SetFontSize(double points)
{
    fontSize_ = points < 0 ? 0 : points;
    ApplyFont();
}

template <class Base>
void PainterSurfaceImpl<Base>::SetFontBold(bool bold)
{
    bold_ = bold;
    ApplyFont();
}

template <class Base>
void PainterSurfaceImpl<Base>::SetFontItalic(bool italic)
{
    italic_ = italic;
    ApplyFont();
}

template <class Base>
double PainterSurfaceImpl<Base>::TextWidth(const QString& text)
{
    return QFontMetricsF(font_).horizontalAdvance(text);
}

template <class Base>
double PainterSurfaceImpl<Base>::TextHeight(const QString& text)
{
    Q_UNUSED(text);
    return QFontMetricsF(font_).lineSpacing();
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
    const QFontMetricsF fm(font_);
    if (Ready() && !text.isEmpty()) {
        painter_->setPen(ColorFromRgb(foreColor_, monochrome_));
        painter_->drawText(QPointF(pos_.x(), pos_.y() + fm.ascent()), text);
    }
    if (lineBreak) {
        pos_.setX(0);
        pos_.setY(pos_.y() + fm.lineSpacing());
    } else {
        pos_.setX(pos_.x() + fm.horizontalAdvance(text));
    }
}

template <class Base>
void PainterSurfaceImpl<Base>::Line(double x1, double y1, double x2, double y2)
{
    if (Ready()) {
        painter_->setPen(MakePen());
        painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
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
        if (fillStyle_ == Surface::FillSolid)
            painter_->setBrush(ColorFromRgb(fillColor_, monochrome_));
        else
            painter_->setBrush(Qt::NoBrush);
        painter_->drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
        painter_->setBrush(Qt::NoBrush);
    }
    pos_ = QPointF(x2, y2);
}

template <class Base>
void PainterSurfaceImpl<Base>::FilledBox(double x1, double y1, double x2, double y2)
{
    if (Ready())
        painter_->fillRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(),
                           ColorFromRgb(foreColor_, monochrome_));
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
    pos_ = QPointF(cx, cy);
}

template <class Base>
void PainterSurfaceImpl<Base>::Cls()
{
    if (Ready())
        painter_->fillRect(QRectF(0, 0, scaleWidth_, scaleHeight_), Qt::white);
    pos_ = QPointF(0, 0);
}

template class PainterSurfaceImpl<Surface>;
template class PainterSurfaceImpl<PrinterSurface>;

PagedSurface::PagedSurface(QPagedPaintDevice* device)
    : PainterSurfaceImpl<PrinterSurface>(device), paged_(device)
{
    orientation_ = paged_->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void PagedSurface::NewPage()
{
    paged_->newPage();
    ++page_;
    SetCurrentX(0);
    SetCurrentY(0);
}

void PagedSurface::EndDoc()
{
    EndPainting();
}

void PagedSurface::KillDoc()
{
    EndPainting();
}

void PagedSurface::SetOrientation(int orientation)
{
    orientation_ = orientation == 2 ? 2 : 1;
    paged_->setPageOrientation(orientation_ == 2 ? QPageLayout::Landscape
                                                 : QPageLayout::Portrait);
    ResetGeometry();
}
