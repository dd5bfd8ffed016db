#pragma once

#include <QString>
#include <QtGlobal>

class Song;

// The page settings the page setup dialog edits: the song's margins (twips) and print
// orientation (1 portrait, 2 landscape), and the program's colour-printing switch.
struct PageSetupValues {
    qint16 MarginLeft = 800, MarginRight = 600, MarginTop = 1000, MarginBottom = 1000;
    qint16 Orientation = 1;
    bool ColorPrinting = false;

    bool operator==(const PageSetupValues&) const = default;
};

// Margins a user may type: more than a quarter inch, less than about 2.78 inches.
constexpr int kMinMarginTwips = 361;
constexpr int kMaxMarginTwips = 3999;

// A margin in inches as the dialog shows it: "####0.00" and " inch." ("0.56 inch.").
QString MarginText(double twips);

// The leading decimal number of the text, its first comma read as a point; 0 without one.
double ParseInches(const QString& text);

// A typed margin read: inches, unless a "mm" or "cm" follows the number ("20 mm", "2 cm").
struct TypedMargin {
    bool Valid = false; // within kMinMarginTwips..kMaxMarginTwips
    qint16 Twips = 0;   // rounded halves to even, clamped to 16 bits
    QString Text;       // the margin text form when valid, else the text as typed
};
TypedMargin ReadTypedMargin(const QString& text);

PageSetupValues PageSetupOf(const Song& song, bool colorPrinting);
// Writes the margins and orientation into the song; true when any of them changed, and the
// song is then marked modified (its next save keeps them).
bool ApplyPageSetup(Song& song, const PageSetupValues& values);
