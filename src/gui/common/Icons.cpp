/*
 * Draws every toolbar and status bar picture with QPainter on a 24-unit grid, scaled to the pixel
 * size asked for, so no image files are needed. Picture sets up antialiasing, a transparent
 * background and a one-unit ink pen, then picks a drawing function by name. Icon bundles the same
 * drawing at several sizes. Page is the shared dog-eared sheet that several pictures reuse.
 */
#include "gui/common/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace Icons {

namespace {

// Everything is drawn on a 24 x 24 grid and scaled.
const QColor kInk(40, 40, 40);
const QColor kPaper(250, 250, 250);
const QColor kBlue(52, 101, 164);
const QColor kWood(181, 118, 58);

// Outline of a sheet whose top-right corner is cut 4 units in on a diagonal, filled with paper
// using the caller's current pen. The two short lines draw the folded flap. The brush is left set
// to paper.
void Page(QPainter& p, QRectF r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4));
    p.drawLine(QPointF(r.right() - 4, r.top() + 4), QPointF(r.right(), r.top() + 4));
}

void DrawNew(QPainter& p)
{
    // The sheet spans x 5 to 19 and y 2 to 22. The loop rules three blue lines at y 9, 13 and 17.
    Page(p, QRectF(5, 2, 14, 20));
    p.setPen(QPen(kBlue, 1.2));
    for (int y = 9; y <= 17; y += 4)
        p.drawLine(QPointF(8, y), QPointF(16, y));
}

void DrawOpen(QPainter& p)
{
    p.setBrush(QColor(232, 196, 96));
    p.drawRect(QRectF(2, 6, 18, 14));
    p.drawRect(QRectF(2, 4, 7, 3));
    p.setBrush(QColor(248, 220, 120));
    QPolygonF front;
    // The front flap is a slanted quadrilateral drawn over the back rectangle, so the folder looks
    // open.
    front << QPointF(5, 10) << QPointF(22, 10) << QPointF(19, 20) << QPointF(2, 20);
    p.drawPolygon(front);
}

void DrawSave(QPainter& p)
{
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 3, 10, 7));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(7, 14, 10, 7));
}

void DrawPrint(QPainter& p)
{
    Page(p, QRectF(7, 2, 10, 8));
    p.setBrush(QColor(160, 160, 160));
    p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(6, 15, 12, 7));
    p.setBrush(QColor(90, 200, 90));
    p.drawEllipse(QPointF(18.5, 12), 1, 1);
}

void DrawPreview(QPainter& p)
{
    Page(p, QRectF(3, 2, 14, 19));
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QPointF(14, 13), 4.5, 4.5);
    p.drawLine(QPointF(17.5, 16.5), QPointF(22, 21));
    p.setPen(QPen(kInk, 1));
}

void DrawCut(QPainter& p)
{
    p.setPen(QPen(kInk, 1.6));
    p.drawLine(QPointF(7, 3), QPointF(15, 16));
    p.drawLine(QPointF(17, 3), QPointF(9, 16));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(7, 18.5), 3, 3);
    p.drawEllipse(QPointF(17, 18.5), 3, 3);
}

void DrawCopy(QPainter& p)
{
    Page(p, QRectF(3, 2, 11, 14));
    Page(p, QRectF(10, 8, 11, 14));
}

void DrawPaste(QPainter& p)
{
    p.setBrush(kWood);
    p.drawRoundedRect(QRectF(4, 4, 16, 18), 2, 2);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(8, 2, 8, 4));
    Page(p, QRectF(8, 9, 12, 13));
}

void DrawUndo(QPainter& p)
{
    p.setPen(QPen(kBlue, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(6, 10);
    arc.cubicTo(QPointF(12, 4), QPointF(22, 8), QPointF(19, 16));
    arc.lineTo(16, 20);
    p.drawPath(arc);
    // The arrowhead is filled with no outline, so its edges do not thicken where it meets the
    // round-capped stroke.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    QPolygonF head;
    head << QPointF(2, 12) << QPointF(10, 5) << QPointF(10, 14);
    p.drawPolygon(head);
}

void DrawGuitar(QPainter& p)
{
    p.setBrush(kWood);
    p.drawEllipse(QPointF(8, 17), 5.5, 5);
    p.drawEllipse(QPointF(12, 12), 4, 3.8);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(9.5, 15), 1.6, 1.6);
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 14), QPointF(20, 4));
    p.setPen(QPen(kInk, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 5), QPointF(21.5, 2.5));
}

void DrawPiano(QPainter& p)
{
    p.setBrush(kPaper);
    // Five white keys, each 4 units wide, cover x 2 to 22.
    for (int k = 0; k < 5; ++k)
        p.drawRect(QRectF(2 + k * 4, 4, 4, 17));
    p.setBrush(kInk);
    // A black key 2.4 wide at 4.8 + k*4 is centred on x 6, 10 and 18. This leaves the boundary at
    // 14 bare, as between E and F on a keyboard.
    for (int k : {0, 1, 3})
        p.drawRect(QRectF(4.8 + k * 4, 4, 2.4, 10));
}

void DrawExit(QPainter& p)
{
    p.setBrush(QColor(210, 210, 210));
    p.drawRect(QRectF(3, 2, 10, 20));
    p.setPen(QPen(QColor(190, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 12), QPointF(21, 12));
    p.drawLine(QPointF(17, 8), QPointF(21, 12));
    p.drawLine(QPointF(17, 16), QPointF(21, 12));
}

void DrawProgram(QPainter& p)
{
    p.setBrush(QColor(250, 246, 230));
    p.drawRoundedRect(QRectF(2, 2, 20, 20), 3, 3);
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 5), QPointF(12, 16));
    p.drawLine(QPointF(12, 5), QPointF(17, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(9.5, 16.5), 3, 2.3);
    p.setBrush(QColor(204, 0, 0));
    p.drawEllipse(QPointF(17.5, 17.5), 2, 2);
}

// A short text on the button, for the insert commands.
void DrawWord(QPainter& p, const QString& word, const QColor& colour)
{
    QFont f = p.font();
    // Words longer than two characters, such as "{c}", get 9 pixels and shorter ones 12. These
    // sizes are in grid units, so the text grows with the painter's scale.
    f.setPixelSize(word.size() > 2 ? 9 : 12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour);
    // Centred in the whole 24 by 24 grid rather than in a smaller box.
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, word);
}

void DrawTranspose(QPainter& p)
{
    p.setPen(QPen(kBlue, 2));
    p.drawLine(QPointF(8, 20), QPointF(8, 5));
    p.drawLine(QPointF(8, 5), QPointF(4, 9));
    p.drawLine(QPointF(8, 5), QPointF(12, 9));
    p.drawLine(QPointF(16, 4), QPointF(16, 19));
    p.drawLine(QPointF(16, 19), QPointF(12, 15));
    p.drawLine(QPointF(16, 19), QPointF(20, 15));
}

} // namespace

QPixmap Picture(const QString& name, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 24-unit grid onto size pixels. For size 48 the factor is 2, so a line at x 12 lands
    // on pixel 24.
    p.scale(size / 24.0, size / 24.0);
    // Every drawing function starts from this pen and brush, and each changes them as it needs.
    p.setPen(QPen(kInk, 1));
    // Any name not matched below, "program" included, falls through to DrawProgram.
    if (name == QLatin1String("new"))
        DrawNew(p);
    else if (name == QLatin1String("open"))
        DrawOpen(p);
    else if (name == QLatin1String("save"))
        DrawSave(p);
    else if (name == QLatin1String("print"))
        DrawPrint(p);
    else if (name == QLatin1String("preview"))
        DrawPreview(p);
    else if (name == QLatin1String("cut"))
        DrawCut(p);
    else if (name == QLatin1String("copy"))
        DrawCopy(p);
    else if (name == QLatin1String("paste"))
        DrawPaste(p);
    else if (name == QLatin1String("undo"))
        DrawUndo(p);
    else if (name == QLatin1String("guitar"))
        DrawGuitar(p);
    else if (name == QLatin1String("piano"))
        DrawPiano(p);
    else if (name == QLatin1String("exit"))
        DrawExit(p);
    else if (name == QLatin1String("transpose"))
        DrawTranspose(p);
    else if (name == QLatin1String("chord"))
        DrawWord(p, QStringLiteral("C7"), QColor(204, 0, 0));
    else if (name == QLatin1String("comment"))
        DrawWord(p, QStringLiteral("{c}"), kInk);
    else if (name == QLatin1String("soc"))
        DrawWord(p, QStringLiteral("[Ch"), kBlue);
    else if (name == QLatin1String("eoc"))
        DrawWord(p, QStringLiteral("Ch]"), kBlue);
    else
        DrawProgram(p);
    return pixmap;
}

QIcon Icon(const QString& name)
{
    QIcon icon;
    // Each size is drawn separately instead of scaling one bitmap, so thin lines stay crisp. QIcon
    // picks the nearest size when it is displayed.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(Picture(name, size));
    return icon;
}

} // namespace Icons
