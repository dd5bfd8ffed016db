#include "platform/RecordingSurface.h"

#include <QImage>

RecordingSurface::RecordingSurface(double scaleWidth, double scaleHeight)
    : scaleWidth_(scaleWidth), scaleHeight_(scaleHeight)
{
}

// Draw style and draw width are not copied into the Op, so a test cannot check them from the
// record.
RecordingSurface::Op RecordingSurface::MakeOp(OpKind kind) const
{
    Op op;
    op.Kind = kind;
    op.FontName = fontName_;
    op.FontSize = fontSize_;
    op.Bold = bold_;
    op.Italic = italic_;
    op.Color = foreColor_;
    op.FillStyle = fillStyle_;
    op.FillColor = fillColor_;
    op.Page = page_;
    return op;
}

double RecordingSurface::TextWidth(const QString& text)
{
    // Counts UTF-16 units, each one character width, whatever the bold or italic setting.
    return text.size() * CharWidth(fontSize_);
}

double RecordingSurface::TextHeight(const QString& text)
{
    Q_UNUSED(text);
    return LineHeight(fontSize_);
}

// Empty text records nothing but still moves the pen. With lineBreak it returns x to 0 and moves y
// down one line height, because TextHeight ignores the text.
void RecordingSurface::Print(const QString& text, bool lineBreak)
{
    if (!text.isEmpty()) {
        Op op = MakeOp(OpKind::Text);
        op.X1 = x_;
        op.Y1 = y_;
        op.Text = text;
        op.X2 = x_ + TextWidth(text);
        op.Y2 = y_ + TextHeight(text);
        ops_.append(op);
    }
    if (lineBreak) {
        x_ = 0;
        y_ += TextHeight(text);
    } else {
        x_ += TextWidth(text);
    }
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2)
{
    Op op = MakeOp(OpKind::Line);
    op.X1 = x1;
    op.Y1 = y1;
    op.X2 = x2;
    op.Y2 = y2;
    ops_.append(op);
    // The pen ends at the second point, as in Box, FilledBox and DrawImage, so a following LineRel
    // starts from there.
    x_ = x2;
    y_ = y2;
}

void RecordingSurface::LineRel(double dx, double dy)
{
    Line(x_, y_, x_ + dx, y_ + dy);
}

void RecordingSurface::DrawImage(const QImage& image, double x1, double y1, double x2, double y2)
{
    Op op = MakeOp(OpKind::Image);
    op.X1 = x1;
    op.Y1 = y1;
    op.X2 = x2;
    op.Y2 = y2;
    op.Text = QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    ops_.append(op);
    x_ = x2;
    y_ = y2;
}

void RecordingSurface::Box(double x1, double y1, double x2, double y2)
{
    Op op = MakeOp(OpKind::Box);
    op.X1 = x1;
    op.Y1 = y1;
    op.X2 = x2;
    op.Y2 = y2;
    ops_.append(op);
    x_ = x2;
    y_ = y2;
}

void RecordingSurface::FilledBox(double x1, double y1, double x2, double y2)
{
    Op op = MakeOp(OpKind::FilledBox);
    op.X1 = x1;
    op.Y1 = y1;
    op.X2 = x2;
    op.Y2 = y2;
    ops_.append(op);
    x_ = x2;
    y_ = y2;
}

void RecordingSurface::Circle(double cx, double cy, double radius)
{
    Op op = MakeOp(OpKind::Circle);
    op.X1 = cx;
    op.Y1 = cy;
    op.X2 = radius;
    ops_.append(op);
    x_ = cx;
    y_ = cy;
}

void RecordingSurface::Cls()
{
    // Cls returns the pen to the origin but keeps the page number.
    ops_.append(MakeOp(OpKind::Cls));
    x_ = 0;
    y_ = 0;
}

void RecordingSurface::SetScale(double width, double height)
{
    scaleWidth_ = width;
    scaleHeight_ = height;
}

void RecordingSurface::NewPage()
{
    ops_.append(MakeOp(OpKind::NewPage));
    ++page_;
    x_ = 0;
    y_ = 0;
}

void RecordingSurface::EndDoc()
{
    // The pen is left where it was; only the page count restarts at 1 for the next document.
    ops_.append(MakeOp(OpKind::EndDoc));
    page_ = 1;
}

void RecordingSurface::KillDoc()
{
    ops_.append(MakeOp(OpKind::KillDoc));
    page_ = 1;
}

QList<RecordingSurface::Op> RecordingSurface::TextOps(const QString& text) const
{
    QList<Op> found;
    for (const Op& op : ops_)
        if (op.Kind == OpKind::Text && op.Text == text)
            found.append(op);
    return found;
}

QString RecordingSurface::Dump() const
{
    QString out;
    for (const Op& op : ops_)
        if (op.Kind == OpKind::Text)
            out += QStringLiteral("p%1 (%2,%3) %4\n").arg(op.Page).arg(op.X1).arg(op.Y1).arg(op.Text);
    return out;
}
