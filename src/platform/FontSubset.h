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

// A TrueType font program holding the outlines of the given glyphs, of the glyphs they are
// composed of, and of glyph 0; every other glyph is left empty, and the font ends with the last
// glyph kept. Glyph ids stay as they are, so a PDF can show glyph ids as character ids. Empty when the font has no
// TrueType outlines (CFF and Type 1 fonts) or its tables do not hold together.
QByteArray TrueTypeSubset(const FontTableSource& tables, std::vector<quint32> glyphs);

// A TrueType font program made from the outlines Qt gives for the glyphs of a font without
// TrueType outlines (CFF, Type 1): cubic curves become quadratic ones, glyph ids stay as they
// are, the advances are the font's own, every other glyph is empty. This is how a font of any
// kind, a large CJK font too, goes into a PDF as a small subset. Outlines Qt slanted to make
// an italic the family lacks are set upright again by taking off the slant (the horizontal
// shift per unit of height), for the page to slant as it does a TrueType font's.
QByteArray TrueTypeFromOutlines(const QRawFont& font, std::vector<quint32> glyphs, double slant = 0);

// The slant FreeType gives the outlines of an italic it makes (12 degrees).
constexpr double kFreeTypeSlant = 0x0366A / 65536.0;
