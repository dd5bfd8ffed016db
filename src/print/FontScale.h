#pragma once

#include "app/Program.h"

#include <cmath>

// The size a font gets on the drawing target: the whole part of size * FontScaleMul /
// FontScaleDiv. Measuring surfaces always get the size unscaled.
inline double ScaledFontSize(const Program& p, double size)
{
    const double div = p.FontScaleDiv > 0 ? p.FontScaleDiv : 1.0;
    return std::trunc(size * p.FontScaleMul / div);
}
