#pragma once

#include <QByteArray>

class QRawFont;
#include <functional>
#include <vector>

// The big-endian number at a byte offset of a font table; 0 past its end.
quint32 BigEndian16(const QByteArray& b, qsizetype at);
quint32 BigEndian32(const QByteArray& b, qsizetype at);

// A table of an sfnt font (TrueType or OpenType) by its four-letter tag; empty when missing.
using FontTableSource = std::function<QByteArray(const char* tag)>;

// A TrueType font program whose glyph i is the font's glyphs[i] (glyph 0 first, for .notdef),
// with its outline and metrics; the glyphs composite ones are made of follow, renumbered in
// them. A PDF shows the new ids as character ids, and the program is as small as the glyphs
// used, wherever they stand in a large font. Empty when the font has no TrueType outlines
// (CFF and Type 1 fonts) or its tables do not hold together.
QByteArray TrueTypeSubset(const FontTableSource& tables, const std::vector<quint32>& glyphs);

// A TrueType font program made from the outlines Qt gives for the glyphs of a font without
// TrueType outlines (CFF, Type 1), glyph i being glyphs[i]: cubic curves become quadratic
// ones, the advances are the font's own. This is how a font of any kind, a large CJK font
// too, goes into a PDF as a small subset. Outlines Qt slanted to make an italic the family
// lacks are set upright again by taking off the slant (the horizontal shift per unit of
// height), for the page to slant as it does a TrueType font's. A face names the font's
// instance for glyphs made once to be kept for the next program of the run; without one each
// glyph is made anew.
QByteArray TrueTypeFromOutlines(const QRawFont& font, const std::vector<quint32>& glyphs, double slant = 0,
                                const QByteArray& face = {});

// The slant FreeType gives the outlines of an italic it makes (12 degrees).
constexpr double kFreeTypeSlant = 0x0366A / 65536.0;
