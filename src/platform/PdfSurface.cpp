#include "platform/PdfSurface.h"

#include <QImage>

#include "platform/PainterSurface.h"
#include "platform/PdfDocument.h"

#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <cmath>

namespace {

constexpr double kTwipsPerInch = 1440.0;
// The resolution Qt's PDF writer is given: lines and text land where they did with it.
constexpr int kDeviceDpi = 1200;
// zlib's level for page content: on 400 dense pages, level 1 took 0.055 s for 1.85 MB, the
// default level 6 0.14 s for 1.56 MB.
constexpr int kPageCompression = 1;
// Kappa: the control point distance of a quarter circle made of one cubic curve.
constexpr double kCircle = 0.5522847498;

void AppendColour(QByteArray& out, const QColor& c)
{
    AppendPdfNumber(out, c.red() / 255.0, 3);
    out.append(' ');
    AppendPdfNumber(out, c.green() / 255.0, 3);
    out.append(' ');
    AppendPdfNumber(out, c.blue() / 255.0, 3);
}

// A code inside a literal string: its bytes as they are (half the size of hexadecimal),
// the few that end or escape a string, or that line ends would change, escaped.
void AppendCode(QByteArray& out, quint32 code, int bytes)
{
    for (int shift = bytes * 8 - 8; shift >= 0; shift -= 8) {
        const char c = char((code >> shift) & 0xff);
        switch (c) {
        case '(': out.append("\\("); break;
        case ')': out.append("\\)"); break;
        case '\\': out.append("\\\\"); break;
        case '\r': out.append("\\r"); break;
        case '\n': out.append("\\n"); break;
        default: out.append(c);
        }
    }
}

// A glyph where its run put it.
struct Placed {
    QPointF At;
    quint32 Glyph;
    int Run;
    bool RightToLeft = false;
};

// The font of one of Qt's runs, as the document shows it.
struct RunFont {
    PdfDocument::Face* Face;
    double Size;
    bool Italic;
    double BoldShift;
    QRawFont Raw;
    QHash<quint32, QString> FromCmap;
    bool CmapRead = false;
    bool FormsRead = false;
};

// Qt gives one run per font; the page shows the glyphs from left to right, so that text
// extraction in content order reads them as the line reads.
std::vector<Placed> PlaceGlyphs(PdfDocument& doc, const QList<QGlyphRun>& runs, std::vector<RunFont>& fonts)
{
    std::vector<Placed> placed;
    for (const QGlyphRun& run : runs) {
        const QRawFont raw = run.rawFont();
        const double size = raw.pixelSize();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        if (size <= 0 || glyphs.isEmpty())
            continue;
        PdfDocument::Face* face = doc.FaceFor(raw);
        fonts.push_back({face,
                         size,
                         doc.SyntheticItalic(face),
                         doc.SyntheticBold(face) ? 0.5 * raw.lineThickness() : 0.0,
                         raw,
                         {},
                         false});
        for (qsizetype i = 0; i < glyphs.size() && i < at.size(); ++i)
            placed.push_back({at[i], glyphs[i], int(fonts.size() - 1), run.isRightToLeft()});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.At.x() < b.At.x(); });
    // Right-to-left text is shown in reading order, right to left: readers take the order
    // glyphs are drawn in for the order they are read in when they copy or search.
    for (auto from = placed.begin(); from != placed.end();) {
        if (!from->RightToLeft) {
            ++from;
            continue;
        }
        auto to = std::find_if(from, placed.end(), [](const Placed& p) { return !p.RightToLeft; });
        std::reverse(from, to);
        from = to;
    }
    return placed;
}

bool Joins(QChar c)
{
    const QChar::JoiningType j = c.joiningType();
    return j == QChar::Joining_Dual || j == QChar::Joining_Right || j == QChar::Joining_Left;
}

// A font of a file. The boxes Qt draws for characters no font has come from a raw font with no
// tables and no family, which must not be asked its name.
bool IsFontFile(const QRawFont& raw)
{
    return raw.isValid() && !raw.fontTable("head").isEmpty();
}

// The glyphs the font shapes the text to in this run's face.
QList<quint32> ShapedIn(const RunFont& rf, const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        if (IsFontFile(raw) && raw.familyName() == rf.Raw.familyName() && raw.styleName() == rf.Raw.styleName())
            glyphs << run.glyphIndexes();
    }
    return glyphs;
}

// The glyph the text shapes to, when it is one glyph besides the joiners' own.
std::optional<quint32> ShapedAlone(const RunFont& rf, const QFont& font, const QString& text,
                                   const QList<quint32>& joiners)
{
    std::optional<quint32> found;
    for (quint32 g : ShapedIn(rf, font, text)) {
        if (g == 0 || joiners.contains(g))
            continue;
        if (found)
            return std::nullopt;
        found = g;
    }
    return found;
}

// The forms joining scripts (Arabic, Syriac, N'Ko) take at the start, middle and end of a word,
// and their ligatures, are in no character table: each is found by shaping its letters between
// joiners, and read as them.
void NoteJoiningForms(RunFont& rf, const QFont& font, const QString& text)
{
    if (!IsFontFile(rf.Raw))
        return;
    const QChar zwj(0x200D);
    // A joiner shapes to an invisible glyph of its own, or to the space.
    const QList<quint32> joiners = ShapedIn(rf, font, QString(zwj));
    QSet<QString> tried;
    const auto note = [&](const QString& letters) {
        if (tried.contains(letters))
            return;
        tried.insert(letters);
        for (const QString& shaped : {zwj + letters + zwj, letters + zwj, zwj + letters, letters})
            if (const std::optional<quint32> g = ShapedAlone(rf, font, shaped, joiners); g && !rf.FromCmap.contains(*g))
                rf.FromCmap.insert(*g, letters);
    };
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (!Joins(text[k]))
            continue;
        note(text.mid(k, 1));
        if (k + 1 < text.size() && Joins(text[k + 1]))
            note(text.mid(k, 2));
    }
}

// What the glyph reads as: what the document has for it, else the character the font's own
// table gives it, or the letters a joined form stands for; the document then keeps it.
QString GlyphReads(PdfDocument& doc, RunFont& rf, quint32 glyph, const QString& text, const QFont& font)
{
    QString reads = doc.TextOf(rf.Face, glyph);
    if (!reads.isEmpty())
        return reads;
    if (!rf.CmapRead) {
        rf.CmapRead = true;
        const QList<quint32> ids = rf.Raw.glyphIndexesForString(text);
        qsizetype c = 0;
        for (qsizetype k = 0; k < ids.size() && c < text.size(); ++k) {
            const qsizetype n =
                text[c].isHighSurrogate() && c + 1 < text.size() && text[c + 1].isLowSurrogate() ? 2 : 1;
            if (ids[k] && !rf.FromCmap.contains(ids[k]))
                rf.FromCmap.insert(ids[k], text.mid(c, n));
            c += n;
        }
    }
    reads = rf.FromCmap.value(glyph);
    if (reads.isEmpty() && !rf.FormsRead && std::any_of(text.cbegin(), text.cend(), Joins)) {
        rf.FormsRead = true;
        NoteJoiningForms(rf, font, text);
        reads = rf.FromCmap.value(glyph);
    }
    doc.SetTextOf(rf.Face, glyph, reads);
    return reads;
}

// Whether the glyphs read as the text: each glyph one or more of its characters, in the
// text's order, every character once.
struct TextCoverage {
    bool InOrder = true;
    qsizetype Covered = 0, Cursor = 0;

    void Note(const QString& text, const QString& reads)
    {
        if (reads.isEmpty())
            return;
        const qsizetype found = text.indexOf(reads, Cursor);
        InOrder = InOrder && found >= 0;
        Cursor = found >= 0 ? found + reads.size() : Cursor;
        Covered += reads.size();
    }
    bool Whole(const QString& text) const { return InOrder && Covered == text.size(); }
};

} // namespace

// A run of glyphs of one font on one baseline, shown by one text operator.
struct PdfSurface::TextPiece {
    int Font;
    double Size;
    double Dx, Dy;    // from the corner Print draws at
    QByteArray Show;  // the operand of TJ
    bool Italic;      // slanted by the writer: the family has no italic
    double BoldShift; // drawn a second time this far to the left (no bold in the family), or 0
    bool Invisible = false;
};

// A glyph without an outline, shown as a picture.
struct PdfSurface::GlyphPicture {
    PdfDocument::Face* Face;
    quint32 Glyph;
    double Size;
    double Dx, Dy; // its origin from the corner Print draws at
};

struct PdfSurface::DrawnText {
    std::vector<TextPiece> Pieces;
    std::vector<GlyphPicture> Pictures;
    // The text, when its glyphs do not read as the text one by one (ligatures, reordered
    // marks): text extraction then takes this.
    QString ActualText;
    bool AnyBold = false;
};

PdfSurface::PdfSurface(const QPageSize& pageSize, int orientation)
    : layout_(pageSize, orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)),
      orientation_(orientation == 2 ? 2 : 1)
{
    ResetGeometry();
}

PdfSurface::~PdfSurface() = default;

void PdfSurface::ResetGeometry()
{
    // Millimetres are exact where the point and inch forms round.
    const QRectF mm = layout_.paintRect(QPageLayout::Millimeter);
    scaleWidth_ = mm.width() / 25.4 * kTwipsPerInch;
    scaleHeight_ = mm.height() / 25.4 * kTwipsPerInch;
}

void PdfSurface::SetScale(double width, double height)
{
    if (width <= 0 || height <= 0)
        return;
    if (doc_ && doc_->InPage()) {
        QByteArray& c = doc_->Content();
        c.append(QByteArray::number(scaleWidth_ / width, 'f', 9)).append(" 0 0 ");
        c.append(QByteArray::number(scaleHeight_ / height, 'f', 9)).append(" 0 0 cm\n");
    }
    scaleWidth_ = width;
    scaleHeight_ = height;
}

bool PdfSurface::Ready()
{
    if (doc_)
        return true;
    QIODevice* out = OpenOutput();
    if (!out) {
        beginFailed_ = true;
        return false;
    }
    doc_ = std::make_unique<PdfDocument>(out, kPageCompression);
    doc_->SetTitle(title_);
    doc_->SetCreator(creator_);
    drawn_.clear(); // its fonts belong to the document before
    BeginPage();
    return true;
}

void PdfSurface::BeginPage()
{
    const QRect points = layout_.fullRectPoints();
    const QRect pixels = layout_.paintRectPixels(kDeviceDpi);
    const double perPixel = 72.0 / kDeviceDpi;
    doc_->BeginPage(points.width(), points.height(), pixels.width() / scaleWidth_ * perPixel,
                    pixels.height() / scaleHeight_ * perPixel);
    // Square caps and bevelled joins, as a QPen's.
    doc_->Content().append("2 J 2 j\n");
    fillSet_ = strokeSet_ = false;
    lineWidth_ = -1;
    dash_ = -1;
}

void PdfSurface::NewPage()
{
    // A page is a page even when nothing was drawn on it yet.
    if (Ready()) {
        doc_->EndPage();
        BeginPage();
    }
    ++page_;
    ++pagesPrinted_;
    pos_ = QPointF(0, 0);
}

void PdfSurface::FinishDocument()
{
    if (!doc_)
        return;
    const bool whole = doc_->Finish();
    doc_.reset();
    OutputEnded(whole);
}

void PdfSurface::AddLink(double left, double top, double right, double bottom, int targetPage)
{
    if (Ready())
        doc_->AddLink(left, top, right, bottom, targetPage);
}

void PdfSurface::AddOutlineEntry(const QString& title, int page)
{
    if (Ready())
        doc_->AddOutlineEntry(title, page);
}

void PdfSurface::MoveLastPagesToFront(int count)
{
    if (Ready())
        doc_->MoveLastPagesToFront(count);
}

void PdfSurface::EndDoc()
{
    if (doc_) {
        ++pagesPrinted_;
        FinishDocument();
    }
    page_ = 1;
    pos_ = QPointF(0, 0);
}

void PdfSurface::KillDoc()
{
    if (doc_) {
        doc_.reset();
        OutputEnded(false);
    }
    page_ = 1;
    pos_ = QPointF(0, 0);
}

void PdfSurface::SetOrientation(int orientation)
{
    orientation_ = orientation == 2 ? 2 : 1;
    layout_.setOrientation(orientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The page in progress keeps its size; the next one takes the new orientation.
    ResetGeometry();
}

void PdfSurface::FillColour(const QColor& c)
{
    SetColour(c, fill_, fillSet_, " rg\n");
}

void PdfSurface::StrokeColour(const QColor& c)
{
    SetColour(c, stroke_, strokeSet_, " RG\n");
}

// Written only when it changes within the page.
void PdfSurface::SetColour(const QColor& c, QRgb& current, bool& set, const char* op)
{
    if (set && current == c.rgb())
        return;
    set = true;
    current = c.rgb();
    QByteArray& out = doc_->Content();
    AppendColour(out, c);
    out.append(op);
}

bool PdfSurface::Pen()
{
    if (drawStyle_ == Surface::Transparent)
        return false;
    StrokeColour(ColorFromRgb(foreColor_, monochrome_));
    QByteArray& out = doc_->Content();
    // Width in device pixels, as line widths are given; 1 stays a hairline.
    const double pixel = kTwipsPerInch / kDeviceDpi;
    const double width = drawWidth_ <= 1 ? 0.0 : drawWidth_ * pixel;
    const int dash = drawStyle_ >= Surface::Dash && drawStyle_ <= Surface::DashDotDot ? drawStyle_ : 0;
    if (width != lineWidth_) {
        AppendPdfNumber(out, width);
        out.append(" w\n");
    }
    if (dash != dash_ || (dash && width != lineWidth_)) {
        // Qt's patterns, in pen widths (a hairline counts one device pixel).
        static const std::vector<int> patterns[] = {{}, {4, 2}, {1, 2}, {4, 2, 1, 2}, {4, 2, 1, 2, 1, 2}};
        const double unit = std::max(width, pixel);
        out.append('[');
        for (int v : patterns[dash]) {
            AppendPdfNumber(out, v * unit);
            out.append(' ');
        }
        out.append("] 0 d\n");
    }
    lineWidth_ = width;
    dash_ = dash;
    return true;
}

void PdfSurface::AppendPoint(double x, double y)
{
    QByteArray& out = doc_->Content();
    AppendPdfNumber(out, x, 1);
    out.append(' ');
    AppendPdfNumber(out, y, 1);
    out.append(' ');
}

// "x y w h re " for the box between two corners.
void PdfSurface::AppendRect(double x1, double y1, double x2, double y2)
{
    const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    AppendPoint(r.x(), r.y());
    AppendPoint(r.width(), r.height());
    doc_->Content().append("re ");
}

PdfSurface::DrawnText PdfSurface::Compile(const QString& text)
{
    SurfaceFonts::Font& f = fonts_.Current();
    const QList<QGlyphRun> runs = ShapeForPrint(text, f.Qfont, f.Metrics.ascent(), nullptr);
    std::vector<RunFont> fonts;
    const std::vector<Placed> placed = PlaceGlyphs(*doc_, runs, fonts);

    DrawnText drawn;
    TextCoverage coverage;
    TextPiece* piece = nullptr;
    int pieceRun = -1;
    double pen = 0; // where the glyph shown next would go without adjustment
    for (const Placed& p : placed) {
        RunFont& rf = fonts[size_t(p.Run)];
        if (doc_->DrawnAsPicture(rf.Face, p.Glyph)) {
            drawn.Pictures.push_back({rf.Face, p.Glyph, rf.Size, p.At.x(), p.At.y()});
            continue;
        }
        coverage.Note(text, GlyphReads(*doc_, rf, p.Glyph, text, f.Qfont));

        const PdfDocument::Glyph code = doc_->Use(rf.Face, p.Glyph);
        if (!piece || pieceRun != p.Run || piece->Font != code.Font || std::abs(p.At.y() - piece->Dy) > 0.01) {
            if (piece)
                piece->Show.append(")]");
            drawn.Pieces.push_back({code.Font, rf.Size, p.At.x(), p.At.y(), QByteArray("[("), rf.Italic, rf.BoldShift});
            drawn.AnyBold = drawn.AnyBold || rf.BoldShift > 0;
            piece = &drawn.Pieces.back();
            pieceRun = p.Run;
            pen = p.At.x();
        } else {
            const double adjust = std::round((pen - p.At.x()) * 1000.0 / rf.Size);
            if (adjust != 0) {
                piece->Show.append(")");
                AppendPdfNumber(piece->Show, adjust);
                piece->Show.append("(");
                pen -= adjust * rf.Size / 1000.0;
            }
        }
        AppendCode(piece->Show, code.Code, code.Bytes);
        pen += code.Width * rf.Size / 1000.0;
    }
    if (piece)
        piece->Show.append(")]");
    if (!coverage.Whole(text) || !drawn.Pictures.empty())
        drawn.ActualText = text;
    if (drawn.Pieces.empty() && !drawn.Pictures.empty()) {
        // Readers take the text of a span only where it shows a glyph: pictures alone get an
        // invisible blank of the usual font.
        QFont usual(OutlineFallbackFamily());
        usual.setPixelSize(f.Qfont.pixelSize());
        const QRawFont raw = QRawFont::fromFont(usual);
        const QList<quint32> blank = raw.glyphIndexesForString(QStringLiteral(" "));
        if (raw.isValid() && raw.pixelSize() > 0 && !blank.isEmpty()) {
            const PdfDocument::Glyph code = doc_->Use(doc_->FaceFor(raw), blank.first());
            const GlyphPicture& first = drawn.Pictures.front();
            TextPiece carrier{code.Font, raw.pixelSize(), first.Dx, first.Dy, QByteArray("[("), false, 0.0, true};
            AppendCode(carrier.Show, code.Code, code.Bytes);
            carrier.Show.append(")]");
            drawn.Pieces.push_back(carrier);
        }
    }
    return drawn;
}

void PdfSurface::Emit(const DrawnText& drawn)
{
    QByteArray& c = doc_->Content();
    const auto pieces = [&](bool boldPass) {
        c.append("BT\n");
        int font = -1;
        double size = -1;
        for (const TextPiece& p : drawn.Pieces) {
            if (boldPass && p.BoldShift <= 0)
                continue;
            if (p.Font != font || p.Size != size) {
                c.append("/F");
                AppendPdfNumber(c, p.Font);
                c.append(' ');
                AppendPdfNumber(c, p.Size);
                c.append(" Tf\n");
                font = p.Font;
                size = p.Size;
            }
            if (p.Invisible)
                c.append("3 Tr ");
            c.append(p.Italic ? "1 0 .3 -1 " : "1 0 0 -1 ");
            AppendPdfNumber(c, pos_.x() + p.Dx - (boldPass ? p.BoldShift : 0.0), 1);
            c.append(' ');
            AppendPdfNumber(c, pos_.y() + p.Dy, 1);
            c.append(" Tm ");
            c.append(p.Show);
            c.append(p.Invisible ? " TJ 0 Tr\n" : " TJ\n");
        }
        c.append("ET\n");
    };
    if (!drawn.ActualText.isEmpty()) {
        c.append("/Span << /ActualText ");
        AppendPdfTextString(c, drawn.ActualText);
        c.append(" >> BDC\n");
    }
    pieces(false);
    if (!drawn.Pictures.empty()) {
        const QRgb colour = ColorFromRgb(foreColor_, monochrome_).rgb();
        for (const GlyphPicture& g : drawn.Pictures) {
            const PdfDocument::Picture picture = doc_->PictureOf(g.Face, g.Glyph, colour, monochrome_);
            if (picture.Number)
                ShowImage(picture.Number, QRectF(pos_ + QPointF(g.Dx, g.Dy) + picture.Box.topLeft() * g.Size,
                                                 picture.Box.size() * g.Size));
        }
    }
    if (!drawn.ActualText.isEmpty())
        c.append("EMC\n");
    if (drawn.AnyBold) {
        // The second stroke of a made bold reads as nothing.
        c.append("/Span << /ActualText () >> BDC\n");
        pieces(true);
        c.append("EMC\n");
    }
}

// A chord row is mostly blanks: a run of them is a move, not glyphs to shape and show, and
// the chord names between them are short texts shaped once. False for a text without such
// runs, drawn whole.
bool PdfSurface::DrawInPieces(const QString& text)
{
    const QChar blank(u' ');
    if (!text.contains(QLatin1String("  ")) && !text.startsWith(blank))
        return false;
    const QPointF start = pos_;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype from = i;
        while (i < n && text[i] == blank)
            ++i;
        if (i > from)
            pos_.setX(pos_.x() + TextWidth(QString(i - from, blank)));
        if (i == n)
            break;
        // A piece runs to the next two blanks in a row, or the end.
        const qsizetype pieceStart = i;
        while (i < n && !(text[i] == blank && (i + 1 == n || text[i + 1] == blank)))
            ++i;
        const QString piece = text.mid(pieceStart, i - pieceStart);
        Print(piece, false);
    }
    pos_ = start;
    return true;
}

void PdfSurface::Print(const QString& text, bool lineBreak)
{
    if (!text.isEmpty() && Ready()) {
        FillColour(ColorFromRgb(foreColor_, monochrome_));
        if (text.size() <= SurfaceFonts::kShortText) {
            if (drawn_.size() > 64 && !drawn_.contains(fonts_.Current().Serial))
                drawn_.clear(); // the fonts of a damaged song: start again
            QHash<QString, std::shared_ptr<DrawnText>>& known = drawn_[fonts_.Current().Serial];
            auto it = known.constFind(text);
            if (it == known.cend()) {
                if (known.size() > 4096)
                    known.clear();
                it = known.insert(text, std::make_shared<DrawnText>(Compile(text)));
            }
            Emit(**it);
        } else if (!DrawInPieces(text)) {
            Emit(Compile(text));
        }
    }
    if (lineBreak) {
        pos_.setX(0);
        pos_.setY(pos_.y() + fonts_.LineSpacing());
    } else {
        pos_.setX(pos_.x() + TextWidth(text));
    }
}

void PdfSurface::Line(double x1, double y1, double x2, double y2)
{
    if (Ready() && Pen()) {
        AppendPoint(x1, y1);
        doc_->Content().append("m ");
        AppendPoint(x2, y2);
        doc_->Content().append("l S\n");
    }
    pos_ = QPointF(x2, y2);
}

void PdfSurface::LineRel(double dx, double dy)
{
    Line(pos_.x(), pos_.y(), pos_.x() + dx, pos_.y() + dy);
}

void PdfSurface::Box(double x1, double y1, double x2, double y2)
{
    if (Ready()) {
        const bool fill = fillStyle_ == Surface::FillSolid;
        const bool stroke = Pen();
        if (fill)
            FillColour(ColorFromRgb(fillColor_, monochrome_));
        if (fill || stroke) {
            AppendRect(x1, y1, x2, y2);
            doc_->Content().append(fill && stroke ? "B\n" : fill ? "f\n" : "S\n");
        }
    }
    pos_ = QPointF(x2, y2);
}

void PdfSurface::FilledBox(double x1, double y1, double x2, double y2)
{
    if (Ready()) {
        FillColour(ColorFromRgb(foreColor_, monochrome_));
        AppendRect(x1, y1, x2, y2);
        doc_->Content().append("f\n");
    }
    pos_ = QPointF(x2, y2);
}

void PdfSurface::DrawImage(const QImage& image, double x1, double y1, double x2, double y2)
{
    if (Ready() && !image.isNull()) {
        // Pictures keep their colours when the text prints black.
        ShowImage(doc_->Image(image), QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    }
    pos_ = QPointF(x2, y2);
}

void PdfSurface::ShowImage(int number, const QRectF& r)
{
    // The unit square with its top row at the rectangle's top: y runs down the page here.
    QByteArray& out = doc_->Content();
    out.append("q ");
    AppendPdfNumber(out, r.width(), 1);
    out.append(" 0 0 ");
    AppendPdfNumber(out, -r.height(), 1);
    out.append(' ');
    AppendPoint(r.x(), r.bottom());
    out.append("cm /X");
    AppendPdfInt(out, number);
    out.append(" Do Q\n");
}

void PdfSurface::Circle(double cx, double cy, double radius)
{
    if (Ready()) {
        const bool fill = fillStyle_ == Surface::FillSolid;
        const bool stroke = Pen();
        if (fill)
            FillColour(ColorFromRgb(fillColor_, monochrome_));
        if (fill || stroke) {
            // The dots of chord diagrams: a few sizes, hundreds of times on a page, each drawn
            // once as a form.
            const double r = std::abs(radius), k = r * kCircle;
            QByteArray path;
            const auto point = [&path](double x, double y) {
                AppendPdfNumber(path, x, 2);
                path.append(' ');
                AppendPdfNumber(path, y, 2);
                path.append(' ');
            };
            point(r, 0);
            path.append("m\n");
            const double curves[4][6] = {
                {r, k, k, r, 0, r}, {-k, r, -r, k, -r, 0}, {-r, -k, -k, -r, 0, -r}, {k, -r, r, -k, r, 0}};
            for (const auto& q : curves) {
                for (int i = 0; i < 6; i += 2)
                    point(q[i], q[i + 1]);
                path.append("c\n");
            }
            path.append(fill && stroke ? "h B*\n" : fill ? "h f*\n" : "h S\n");
            const double margin = r + 100;
            const int form = doc_->Form(path, -margin, -margin, margin, margin);
            QByteArray& c = doc_->Content();
            c.append("q 1 0 0 1 ");
            AppendPoint(cx, cy);
            c.append("cm /X");
            AppendPdfNumber(c, form);
            c.append(" Do Q\n");
        }
    }
    pos_ = QPointF(cx, cy);
}

void PdfSurface::Cls()
{
    if (doc_) {
        FillColour(Qt::white);
        AppendPoint(0, 0);
        AppendPoint(scaleWidth_, scaleHeight_);
        doc_->Content().append("re f\n");
    }
    pos_ = QPointF(0, 0);
}
