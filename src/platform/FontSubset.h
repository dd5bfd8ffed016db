#pragma once

#include <QByteArray>
#include <functional>
#include <vector>

// A table of an sfnt font (TrueType or OpenType) by its four-letter tag; empty when missing.
using FontTableSource = std::function<QByteArray(const char* tag)>;

// A TrueType font program holding the outlines of the given glyphs, of the glyphs they are
// composed of, and of glyph 0; every other glyph is left empty. Glyph ids stay as they are, so
// a PDF can show glyph ids as character ids. Empty when the font has no TrueType outlines
// (CFF and Type 1 fonts) or its tables do not hold together.
QByteArray TrueTypeSubset(const FontTableSource& tables, std::vector<quint32> glyphs);

// An OpenType font file of a CFF font's tables, whole, for fonts whose CFF program is no larger
// than limit and is not CID-keyed (its glyph ids can then serve as character ids). Empty
// otherwise.
QByteArray OpenTypeCffFont(const FontTableSource& tables, qsizetype limit);
