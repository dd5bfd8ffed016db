#pragma once

#include <QList>
#include <QString>

// One piece of a page's markup line: a run of song text, or an instruction to the renderer
// (a style value, a line break, a section bar, a page or column break). Song text is data:
// it is drawn as it stands and never read for instructions.
struct MarkupRun {
    enum class Kind {
        Text,           // Text
        FontName,       // Text
        FontColor,      // Value: red in the lowest byte
        FontSize,       // Value: points
        Bold,           // Closing: off
        Italic,         // Closing: off
        Subscript,      // Closing: back to the line
        Superscript,    // Closing: back to the line
        Centre,         // the rest of the line is centred in its column; Value 1: set flush right
        CarriageReturn, // back to the column's left edge
        LineFeed,       // down by Value text lines; Closing: back up by the last line feed
        NewPage,
        ColumnBreak,
        TwoColumnOn,
        TwoColumnOff,
        StartChorus,
        EndChorus,
        StartBridge,
        EndBridge,
        StartBlock, // Text: the block's name
        EndBlock,
        Box,   // Text: drawn with a frame around it
        Image, // Text: the image file; Width and Value (height) in twips, placed as Centre says
    };

    Kind Type = Kind::Text;
    QString Text;
    double Value = 0;
    bool Closing = false;
    double Width = 0;

    static MarkupRun Of(Kind kind) { return {kind, QString(), 0, false}; }
    static MarkupRun TextRun(const QString& text) { return {Kind::Text, text, 0, false}; }
    bool operator==(const MarkupRun&) const = default;
};

using MarkupLine = QList<MarkupRun>;

// The tag form of a line, as `melvano-cli markup` shows it: "<FN:Arial><FS:12><C>Title<CR><LF>".
// "<" and "&" in text are written "&lt;" and "&amp;"; an image is "<IMG:width,height:file>",
// the file's name percent-encoded.
QString MarkupLineText(const MarkupLine& line);
// The tag form read back, for tests and tools that write markup by hand. Tag names are read
// without regard to case, with their long forms ("FONTSIZE", "CENTER" ...); unknown tags are
// skipped. A "<" with no ">" after it is dropped and makes the line not well formed.
MarkupLine ParseMarkupLine(const QString& text, bool* wellFormed = nullptr);

QString EscapeMarkupText(const QString& text);
QString UnescapeMarkupText(const QString& text);
