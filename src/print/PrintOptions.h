#pragma once

#include "theory/ChordDef.h"
#include "theory/Fingering.h"

#include <QHash>
#include <QList>
#include <QString>
#include <cmath>
#include <functional>
#include <memory>

class ChordTypeTable;
class Messages;
class Song;

// The chord-diagram metrics of one diagram size (twips and points).
struct DiagramSizes {
    qint16 GridWidth = 800;
    qint16 GridHeight = 450;
    qint16 NameFontSize = 8;
    qint16 FretFontSize = 6;
    qint16 DiagramGapX = 100;
    qint16 DiagramGapY = 300;
    qint16 CellHeight = 850;
    qint16 CellWidth = 1050;
};

// Size factors of the small, medium and large diagrams.
constexpr double kChordSizeFactors[3] = {0.8, 1.0, 1.3};

// The metrics for a size index (0 small, 1 medium, 2 large; other values count as medium).
// A piano keyboard is half again as wide as a guitar grid.
DiagramSizes DiagramSizesFor(int index, bool piano);

// The settings a print run reads; the caller takes them from its own settings.
struct PrintOptions {
    QString Notation = QStringLiteral("C"); // "C" or "Do"
    // "Guitar", "Piano", another instrument's name ("ukulele", "mandolin" ...), or "custom"
    // with the tuning below, lowest string first ("D2 A2 D3 G3 B3 E4").
    QString Instrument = QStringLiteral("Guitar");
    QString Tuning;
    // The instrument was chosen for this run (melvano-cli --instrument), over what a song names.
    bool InstrumentChosen = false;
    // With a capo ({capo: N}) the song's chords are the shapes fingered behind it; they sound N
    // semitones higher. The page shows the shapes, the sounding chords, or both ("D (E)"); the
    // diagrams always show the shapes.
    enum class CapoChords { Shapes, Sounding, Both } Capo = CapoChords::Shapes;
    bool LyricsOnly = false;
    bool ChordsOnly = false;
    bool Color = false;
    // {chorus} prints the chorus label alone rather than the last chorus again.
    bool ChorusLabelOnly = false;
    // Guitar grids as chord books draw them: an "o" above the nut for an open string, an "x"
    // for a muted one, every fretted note a plain dot. Otherwise open strings are dots above
    // the nut and the string playing the bass is ringed.
    bool ChordBookDiagrams = false;
    // Say (through Messages) which margins and font sizes were reduced to fit the paper.
    bool ReportReductions = false;
    // Fonts on the target are drawn at size * FontScaleMul / FontScaleDiv.
    int FontScaleMul = 1;
    double FontScaleDiv = 1.0;
    DiagramSizes Diagram;

    bool Piano() const { return Instrument.compare(QLatin1String("Piano"), Qt::CaseInsensitive) == 0; }
    // The fretted instrument the diagrams are for, when it is not the guitar in standard tuning.
    std::optional<::Instrument> Fretted() const
    {
        std::optional<::Instrument> i = Instrument.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0
                                            ? CustomTuning(Tuning)
                                            : FindInstrument(Instrument);
        if (!i || i->Piano() || i->StandardGuitar())
            return std::nullopt;
        return i;
    }
    // The instrument's own name as directive selectors write it ("guitar", "ukulele", "piano").
    QString InstrumentName() const
    {
        if (Piano())
            return QStringLiteral("piano");
        const std::optional<::Instrument> fretted = Fretted();
        return fretted ? fretted->Name : QStringLiteral("guitar");
    }
};

// The options and the shared tables a print run reads, and where it reports.
struct PrintContext {
    PrintOptions Options;
    const ChordTypeTable& ChordTypes;
    const QList<ChordDef>& Dictionary; // the global dictionary's fingerings
    Messages& Msg;
    // A print job decides each chord's diagram once for all its songs (those without
    // fingerings of their own); null outside a job, where the dictionaries may change.
    std::shared_ptr<QHash<QString, DiagramDecision>> DecidedDiagrams;
    // The fingerings of the instrument's own dictionary, when it is not the guitar.
    const QList<ChordDef>* InstrumentDictionary = nullptr;
    // Where another instrument's dictionary comes from, for a song that names its instrument.
    std::function<const QList<ChordDef>*(const ::Instrument&)> DictionaryOf = {};

    // This context for one song: a song that names its instrument ({instrument: ukulele})
    // gets that instrument's diagrams, unless the run chose one.
    PrintContext ForSong(const Song& song) const;

    FingeringTables Fingerings() const
    {
        FingeringTables tables{ChordTypes, Dictionary, Options.Notation, Options.Piano()};
        tables.Fretted = Options.Fretted();
        tables.InstrumentDictionary = InstrumentDictionary;
        return tables;
    }
};

// The size a font gets on the drawing target: the whole part of size * FontScaleMul /
// FontScaleDiv. Measuring surfaces always get the size unscaled.
inline double ScaledFontSize(const PrintOptions& o, double size)
{
    const double div = o.FontScaleDiv > 0 ? o.FontScaleDiv : 1.0;
    return std::trunc(size * o.FontScaleMul / div);
}
