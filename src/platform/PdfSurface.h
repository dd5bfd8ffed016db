#pragma once

#include "platform/Surface.h"
#include "platform/SurfaceFonts.h"

#include <QColor>
#include <QHash>
#include <QPageLayout>
#include <QPointF>
#include <memory>

class PdfDocument;
class QIODevice;

// A printer surface that writes a PDF file itself. It measures with the same fonts and metrics
// as a Qt painter surface (so pages break and text sits where it would on paper or in the
// preview), shapes text with Qt, and writes compact page content: one text operator per run
// of glyphs, embedded font subsets, lines and circles drawn directly.
//
// The document starts with the first drawing and goes to the device OpenOutput gives;
// EndDoc finishes it, KillDoc discards it, and drawing after either starts a new document
// from page 1.
class PdfSurface : public PrinterSurface {
public:
    PdfSurface(const QPageSize& pageSize, int orientation);
    ~PdfSurface() override;

    void SetFontName(const QString& name) override { fonts_.SetName(name); }
    QString FontName() const override { return fonts_.Name(); }
    void SetFontSize(double points) override { fonts_.SetSize(points); }
    double FontSize() const override { return fonts_.Size(); }
    void SetFontBold(bool bold) override { fonts_.SetBold(bold); }
    bool FontBold() const override { return fonts_.Bold(); }
    void SetFontItalic(bool italic) override { fonts_.SetItalic(italic); }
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

    double TextWidth(const QString& text) override { return fonts_.TextWidth(text); }
    double TextHeight(const QString&) override { return fonts_.LineSpacing(); }
    std::pair<double, double> TextInk(const QString& text) override { return fonts_.TextInk(text); }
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
    void SetOrientation(int orientation) override;
    int Orientation() const override { return orientation_; }
    void SetColorMode(bool color) override { monochrome_ = !color; }
    bool ColorMode() const override { return !monochrome_; }

    void SetDocumentTitle(const QString& title) { title_ = title; }
    void SetDocumentCreator(const QString& creator) { creator_ = creator; }
    // Pages finished by NewPage or EndDoc since the surface was made, over all documents.
    qint64 PagesPrinted() const { return pagesPrinted_; }
    // The output could not be opened when a document began.
    bool BeginFailed() const { return beginFailed_; }
    bool Painting() const { return bool(doc_); }
    // Finishes the document in progress, as EndDoc does without counting a page.
    void FinishDocument();

    // The document's structure beyond its pages; pages count from 0 in the order drawn. A
    // link on the page being drawn, its rectangle in the surface's units.
    void AddLink(double left, double top, double right, double bottom, int targetPage);
    void AddOutlineEntry(const QString& title, int page);
    // The last `count` pages drawn come first in the document.
    void MoveLastPagesToFront(int count);

protected:
    // The device a new document is written to, open, or null when it cannot be opened.
    virtual QIODevice* OpenOutput() = 0;
    // The document ended: whole (false when it was discarded or could not be written).
    virtual void OutputEnded(bool whole) = 0;

private:
    struct TextPiece;
    struct GlyphPicture;
    struct DrawnText;
    bool Ready();
    void BeginPage();
    void ResetGeometry();
    bool DrawInPieces(const QString& text);
    DrawnText Compile(const QString& text);
    void Emit(const DrawnText& drawn);
    void FillColour(const QColor& c);
    void StrokeColour(const QColor& c);
    void SetColour(const QColor& c, QRgb& current, bool& set, const char* op);
    // Sets the pen for a stroke; false when the draw style draws nothing.
    bool Pen();
    void AppendRect(double x1, double y1, double x2, double y2);
    void AppendPoint(double x, double y);
    // Draws an image resource of the document into the rectangle.
    void ShowImage(int number, const QRectF& r);

    QPageLayout layout_;
    int orientation_ = 1;
    double scaleWidth_ = 0, scaleHeight_ = 0;
    std::unique_ptr<PdfDocument> doc_;
    bool beginFailed_ = false;
    int page_ = 1;
    qint64 pagesPrinted_ = 0;
    QString title_, creator_;

    SurfaceFonts fonts_;
    QHash<quint64, QHash<QString, std::shared_ptr<DrawnText>>> drawn_; // by font serial
    quint32 foreColor_ = 0;
    int drawStyle_ = Surface::Solid;
    int drawWidth_ = 1;
    int fillStyle_ = Surface::FillTransparent;
    quint32 fillColor_ = 0;
    bool monochrome_ = false;
    QPointF pos_;

    // What the page content has set so far.
    QRgb fill_ = 0, stroke_ = 0;
    bool fillSet_ = false, strokeSet_ = false;
    double lineWidth_ = -1;
    int dash_ = -1;
};
