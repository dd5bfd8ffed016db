#pragma once

#include "platform/Surface.h"

#include <QList>
#include <QString>

// A surface for tests: fixed, predictable metrics and a record of everything drawn.
// Metrics: every character is half an em wide and a text line is 1.2 em high, where an em
// is the font size in points times 20 twips (so a 10-point character is 100 twips wide and
// a 10-point line 240 twips high). Bold and italic change nothing.
class RecordingSurface : public PrinterSurface {
public:
    enum class OpKind { Text, Line, Box, FilledBox, Circle, Image, Cls, NewPage, EndDoc, KillDoc };
    struct Op {
        OpKind Kind = OpKind::Text;
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // circles: X1, Y1 centre, X2 radius
        QString Text;                          // text drawn; an image: its size, "640x480"
        QString FontName;
        double FontSize = 0;
        bool Bold = false, Italic = false;
        quint32 Color = 0;
        int FillStyle = 1; // boxes and circles: filled when 0 (FillSolid)
        quint32 FillColor = 0;
        int Page = 1;
    };

    RecordingSurface(double scaleWidth = 11906, double scaleHeight = 16838);

    static double CharWidth(double points) { return points * 10.0; }
    static double LineHeight(double points) { return points * 24.0; }

    void SetFontName(const QString& name) override { fontName_ = name; }
    QString FontName() const override { return fontName_; }
    void SetFontSize(double points) override { fontSize_ = points; }
    double FontSize() const override { return fontSize_; }
    void SetFontBold(bool bold) override { bold_ = bold; }
    bool FontBold() const override { return bold_; }
    void SetFontItalic(bool italic) override { italic_ = italic; }
    bool FontItalic() const override { return italic_; }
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

    double TextWidth(const QString& text) override;
    double TextHeight(const QString& text) override;
    void Print(const QString& text, bool lineBreak) override;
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

    int Page() const override { return page_; }
    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;
    void SetOrientation(int orientation) override { orientation_ = orientation; }
    int Orientation() const override { return orientation_; }
    void SetColorMode(bool color) override { color_ = color; }
    bool ColorMode() const override { return color_; }

    const QList<Op>& Ops() const { return ops_; }
    void ClearOps() { ops_.clear(); }
    // The text operations whose text equals the given one, in drawing order.
    QList<Op> TextOps(const QString& text) const;
    // All text drawn, each run on its own line, for a quick look in a failing test.
    QString Dump() const;

private:
    Op MakeOp(OpKind kind) const;

    QList<Op> ops_;
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10;
    bool bold_ = false, italic_ = false;
    quint32 foreColor_ = 0, fillColor_ = 0;
    int drawStyle_ = 0, drawWidth_ = 1, fillStyle_ = 1;
    double x_ = 0, y_ = 0;
    double scaleWidth_, scaleHeight_;
    int page_ = 1;
    int orientation_ = 1;
    bool color_ = false;
};
