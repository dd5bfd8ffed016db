#pragma once

#include <QByteArray>
#include <QHash>
#include <QRectF>
#include <QRgb>
#include <QRawFont>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class QImage;

// Appends a whole number.
void AppendPdfInt(QByteArray& out, long long v);
// Appends a number as page content wants it: at most `decimals` decimals (up to 6), no
// exponent, no trailing zeros, no "-0".
void AppendPdfNumber(QByteArray& out, double value, int decimals = 2);
// Appends text as a PDF text string: UTF-16BE with its byte order mark, in hexadecimal.
void AppendPdfTextString(QByteArray& out, const QString& text);
// The ToUnicode CMap of a font whose codes are `codeBytes` long: each code to its text.
QByteArray ToUnicodeCMap(const std::vector<std::pair<quint32, QString>>& codes, int codeBytes);

// A PDF file written from start to end as the pages come: each page's content stream is
// compressed and written when the page ends, the fonts (subsets of the glyphs used) and the
// page tree at the end. Every font goes in as a TrueType subset of the glyphs used, numbered
// in the order first used, the numbers its character ids: its own outlines, or (CFF, Type 1,
// the instance of a variable font) outlines made from Qt's. Glyphs without outlines (bitmap
// and colour emoji fonts) go in as pictures. One flat page tree and a classic cross-reference
// table, so that other tools can append an update to the file.
class PdfDocument {
public:
    // Writes to a device that is open; compression is zlib's level for the page streams.
    explicit PdfDocument(QIODevice* out, int compression = 1);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    void SetTitle(const QString& title) { title_ = title; }
    void SetCreator(const QString& creator) { creator_ = creator; }

    // A page of the given size in points. Its content is written by the caller in the page's
    // own units, `contentScale` points each, the y axis downward from the top left corner.
    void BeginPage(double widthPoints, double heightPoints, double contentScaleX, double contentScaleY);
    bool InPage() const { return inPage_; }
    QByteArray& Content() { return content_; }
    void EndPage();
    int Pages() const { return int(pageIds_.size()); }

    // A glyph of a font as the page content shows it: the font's resource name is /F<Font>,
    // its code is Bytes long; Width is the advance in thousandths of the font size.
    struct Glyph {
        int Font;
        quint32 Code;
        int Bytes;
        double Width;
    };
    class Face;
    // The face a Qt font draws with (the same face at any size).
    Face* FaceFor(const QRawFont& font);
    // Makes the glyph part of the document's font.
    Glyph Use(Face* face, quint32 glyph);
    // What the glyph reads as so far (empty: nothing yet), and setting it when it has none.
    QString TextOf(Face* face, quint32 glyph) const;
    void SetTextOf(Face* face, quint32 glyph, const QString& text);
    // The face draws with a bold made by drawing twice (the family has no bold of its own).
    bool SyntheticBold(Face* face) const;
    bool SyntheticItalic(Face* face) const;

    // Whether the glyph has no outline a font could carry (a glyph of a bitmap or colour
    // emoji font): the page shows it as a picture, and its face is never embedded.
    bool DrawnAsPicture(Face* face, quint32 glyph);
    // The picture of such a glyph as an image resource (/X<Number>), Box where it goes in ems
    // from the glyph's origin (y downward). A glyph without colours of its own takes the
    // colour given; grey makes a colour glyph grey. Number 0: the glyph shows nothing.
    struct Picture {
        int Number = 0;
        QRectF Box;
    };
    Picture PictureOf(Face* face, quint32 glyph, QRgb colour, bool grey);

    // A drawing used again and again, in page content units, painted with the colours and
    // line style in effect where it is used; the same drawing gives the same form. Its
    // resource name is /X<number returned>.
    int Form(const QByteArray& content, double left, double top, double right, double bottom);
    // An image as a resource, its number for "/X<n> Do": written once however often drawn.
    // Drawn with its top row up, in a unit square.
    int Image(const QImage& image);

    // A link on the page being written, its rectangle in the page's content units, to a page
    // of the document (from 0, in the order written; it may come later).
    void AddLink(double left, double top, double right, double bottom, int targetPage);
    // An entry of the document's outline (bookmarks), in the order added.
    void AddOutlineEntry(const QString& title, int page);
    // The last `count` pages written come first in the document (a book's front pages are
    // written once the pages they list are known).
    void MoveLastPagesToFront(int count);

    // Writes what is left; false when anything could not be written.
    bool Finish();
    bool Failed() const { return failed_; }

private:
    int NewObject();
    void StartObject(int id);
    void Write(const QByteArray& bytes);
    void Flush();
    void WriteStream(int id, const QByteArray& dictionaryEntries, const QByteArray& data, bool compress, int level);
    void WriteFonts();
    void WriteFont(Face& face);
    void WriteCidFont(const Face& face, int id, int descriptor);
    void WriteFontDescriptor(const Face& face, const QByteArray& program, int id, int file);
    void WriteResources();
    void WritePageTree();
    void WriteLinks();
    int WriteOutline(); // its object, 0 when there is none
    int WriteInfo();
    void WriteTrailer(int info);
    void AppendDestination(QByteArray& out, int page) const;

    QIODevice* out_;
    int compression_;
    QByteArray buffer_;
    qint64 written_ = 0;
    bool failed_ = false;
    std::vector<qint64> offsets_{0};
    std::vector<int> pageIds_;
    QByteArray content_;
    bool inPage_ = false;
    double pageWidth_ = 0, pageHeight_ = 0;
    double scaleX_ = 1, scaleY_ = 1;

    struct Link {
        double X1, Y1, X2, Y2; // points, PDF's axes
        int Target;
    };
    std::vector<Link> pageLinks_;                               // of the page being written
    std::vector<std::pair<int, std::vector<Link>>> linkArrays_; // array object, its links
    std::vector<std::pair<QString, int>> outline_;
    int frontPages_ = 0;
    QString title_, creator_;
    int catalogId_, pagesId_, resourcesId_;

    std::vector<std::unique_ptr<Face>> faces_;
    QHash<QRawFont, Face*> byRawFont_;
    QHash<QByteArray, Face*> byKey_;
    int nextFont_ = 1;
    std::vector<std::pair<int, int>> fontObjects_; // resource number, object id
    QHash<QByteArray, int> forms_;
    QHash<qint64, int> images_; // by the image's cache key
    std::vector<std::pair<int, int>> formObjects_;
};
