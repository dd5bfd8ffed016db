/*
 * Converts margins between twips and the inch text the page setup dialog shows, reads a margin the
 * user typed in inches, mm or cm into rounded, clamped twips with a validity check, and copies
 * margins and orientation between a song and the dialog's values. ReadTypedMargin reads the same
 * text twice: ParseInches takes the number and UnitFactor the unit after it.
 */
#include "app/PageSetup.h"

#include "base/Numbers.h"
#include "song/Song.h"

QString MarginText(double twips)
{
    // There are 1440 twips to the inch, so 720 twips shows as "0.50 inch.".
    return QString::number(twips / 1440.0, 'f', 2) + QStringLiteral(" inch.");
}

double ParseInches(const QString& text)
{
    QString t = text;
    // Only the first comma becomes a point, so "0,75" reads like "0.75".
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0)
        t[comma] = QLatin1Char('.');
    return ReadNumber(t);
}

namespace {

// Inches per unit named after the number, 1 for inches or no unit.
double UnitFactor(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 1.0;
    // Skip the leading number (sign, digits, point or comma).
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    while (i < t.size() && (t[i].isDigit() || t[i] == QLatin1Char('.') || t[i] == QLatin1Char(',')))
        ++i;
    // Anything after the number other than a leading "mm" or "cm", "in" included, leaves inches.
    const QString unit = t.mid(i).trimmed().toLower();
    if (unit.startsWith(QLatin1String("mm")))
        return 1.0 / 25.4;
    if (unit.startsWith(QLatin1String("cm")))
        return 1.0 / 2.54;
    return 1.0;
}

} // namespace

TypedMargin ReadTypedMargin(const QString& text)
{
    TypedMargin m;
    // For "20 mm": ParseInches gives 20 and the factor is 1/25.4, so 20 / 25.4 * 1440 is about
    // 1133.9 twips, rounded to 1134, which is valid.
    const double twips = ParseInches(text) * UnitFactor(text) * 1440.0;
    m.Twips = RoundToInt16(twips);
    // Out-of-range values clamp to the 16-bit bounds, far outside the margin range.
    m.Valid = m.Twips >= kMinMarginTwips && m.Twips <= kMaxMarginTwips;
    // A valid margin is shown back in the dialog's own form, so "20 mm" becomes 1134 / 1440 =
    // 0.7875, shown as "0.79 inch.".
    m.Text = m.Valid ? MarginText(m.Twips) : text;
    return m;
}

PageSetupValues PageSetupOf(const Song& song, bool colorPrinting)
{
    PageSetupValues v;
    v.MarginLeft = song.MarginLeft;
    v.MarginRight = song.MarginRight;
    v.MarginTop = song.MarginTop;
    v.MarginBottom = song.MarginBottom;
    // Any stored orientation other than 1 is read as landscape (2).
    v.Orientation = song.PrintOrientation == 1 ? 1 : 2;
    v.ColorPrinting = colorPrinting;
    return v;
}

bool ApplyPageSetup(Song& song, const PageSetupValues& values)
{
    // Comparing before writing keeps an unchanged dialog from marking the song modified.
    const bool changed = song.MarginLeft != values.MarginLeft || song.MarginRight != values.MarginRight ||
                         song.MarginTop != values.MarginTop || song.MarginBottom != values.MarginBottom ||
                         song.PrintOrientation != values.Orientation;
    song.MarginLeft = values.MarginLeft;
    song.MarginRight = values.MarginRight;
    song.MarginTop = values.MarginTop;
    song.MarginBottom = values.MarginBottom;
    song.PrintOrientation = values.Orientation;
    if (changed)
        song.Modified = true;
    return changed;
}
