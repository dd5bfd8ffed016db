/*
 * Measures a sample's text height in a given face and size, then puts the surface's own face and
 * size back.
 */
#include "platform/Surface.h"

qint16 MeasureTextHeight(Surface& surface, const QString& sample, const QString& face, double size)
{
    const QString oldFace = surface.FontName();
    const double oldSize = surface.FontSize();
    surface.SetFontName(face);
    surface.SetFontSize(size);
    const double height = surface.TextHeight(sample);
    surface.SetFontName(oldFace);
    surface.SetFontSize(oldSize);
    // Rounds to whole twips and clamps into qint16's range.
    return qint16(qBound(-32768.0, double(qRound(height)), 32767.0));
}
