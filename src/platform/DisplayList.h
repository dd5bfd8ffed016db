#pragma once

#include "platform/MeasuredSurface.h"

#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

// A surface that keeps what is drawn, measured with the fonts every Qt surface measures with,
// to draw it again later on another surface, a part at a time: a song laid out once is
// shown by drawing only what stands in the window, however often the window moves.
class DisplayListSurface : public MeasuredSurface {
public:
    DisplayListSurface(double scaleWidth, double scaleHeight);

    void Print(const QString& text, bool lineBreak) override;
    void Line(double x1, double y1, double x2, double y2) override;
    void Box(double x1, double y1, double x2, double y2) override;
    void FilledBox(double x1, double y1, double x2, double y2) override;
    void Circle(double cx, double cy, double radius) override;
    void DrawImage(const QImage& image, double x1, double y1, double x2, double y2) override;
    void Cls() override;

    // A surface that only measures keeps nothing.
    void SetKeeping(bool keep) { keeping_ = keep; }
    size_t Size() const { return ops_.size(); }
    // The lowest point drawn.
    double Bottom() const { return bottom_; }

    // Draws what stands between top and bottom again on the target, moved down by dy, each
    // colour through the map when one is given.
    using ColourMap = std::function<quint32(quint32)>;
    void Replay(Surface& target, double top, double bottom, double dy, const ColourMap& colours = {}) const;

private:
    enum class Kind : quint8 { Text, Line, Box, FilledBox, Circle, Image };
    struct Font {
        QString Name;
        double Size;
        bool Bold, Italic;
    };
    struct Op {
        Kind Type;
        qint8 DrawStyle, FillStyle;
        qint16 DrawWidth;
        int FontIndex;
        quint32 Colour, FillColour;
        double X1, Y1, X2, Y2; // a circle: centre and radius in X2
        double Top, Bottom;    // what it covers
        QString Text;
        QList<QGlyphRun> Runs; // the text shaped once, for a painter
        QImage Picture;
    };
    Op& Add(Kind kind, double x1, double y1, double x2, double y2, double top, double bottom);
    int CurrentFontIndex();

    bool keeping_ = true;
    double bottom_ = 0;
    std::vector<Op> ops_;
    std::vector<Font> fontTable_;
};
