#pragma once

#include "platform/MeasuredSurface.h"

#include <QString>

// A surface that writes what is drawn as SVG elements, in twips, for a picture inside a web
// page. Text is measured with the same fonts the printer uses, so a drawing lays out as it
// prints. Black strokes and text take the page's text colour and white fills its background
// (currentColor and the --paper variable), so that a picture follows a dark scheme.
class SvgSurface : public MeasuredSurface {
public:
    SvgSurface(double scaleWidth = 11906, double scaleHeight = 16838);

    void Print(const QString& text, bool lineBreak) override;
    void Line(double x1, double y1, double x2, double y2) override;
    void Box(double x1, double y1, double x2, double y2) override;
    void FilledBox(double x1, double y1, double x2, double y2) override;
    void Circle(double cx, double cy, double radius) override;
    void DrawImage(const QImage& image, double x1, double y1, double x2, double y2) override;
    void Cls() override;

    // Everything drawn since the last Cls, as one <svg> element sized to what was drawn (a
    // CSS pixel is 15 twips) to stand inside a web page, with the given accessible name; empty
    // when nothing was drawn.
    QString Svg(const QString& label) const;

private:
    static QString Colour(quint32 rgb);
    QString Stroke() const;
    void Extend(double x1, double y1, double x2, double y2);

    QString body_;
    bool any_ = false;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

// Text as it may stand inside an HTML or SVG element or attribute.
QString EscapeXml(const QString& text);
