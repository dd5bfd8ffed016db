/*
 * Turns the program's print settings into a PrintOptions, and into a PrintContext that borrows the
 * program's chord types, global chord list, messages and instrument dictionaries for a print run.
 */
#pragma once

#include "app/Program.h"
#include "print/PrintOptions.h"

// The print settings and tables of the program, for a print run.
inline PrintOptions PrintOptionsFor(const Program& p)
{
    PrintOptions o;
    o.Notation = p.ChordNotation;
    o.Instrument = p.Instrument;
    o.Tuning = p.Tuning;
    o.InstrumentChosen = p.InstrumentChosen;
    // Any CapoChords value other than "sounding" or "both" prints the shapes.
    o.Capo = p.CapoChords == QLatin1String("sounding") ? PrintOptions::CapoChords::Sounding
             : p.CapoChords == QLatin1String("both")   ? PrintOptions::CapoChords::Both
                                                       : PrintOptions::CapoChords::Shapes;
    o.LyricsOnly = p.LyricsOnly;
    o.ChorusLabelOnly = p.ChorusLabelOnly;
    o.ChordBookDiagrams = p.ChordBookDiagrams;
    o.ChordsOnly = p.ChordsOnly;
    o.Color = p.ColorPrintingFlag;
    return o;
}

inline PrintContext PrintContextFor(Program& p)
{
    PrintContext ctx{PrintOptionsFor(p), p.ChordTypes, p.GlobalDictionary.ChordDefs, p.Msg(), nullptr};
    // Only a fretted instrument gets its dictionary looked up now; DictionaryOf lets the run fetch
    // others later.
    if (const std::optional<Instrument> fretted = ctx.Options.Fretted())
        ctx.InstrumentDictionary = &p.InstrumentDictionary(*fretted);
    // The lambda captures the program by reference, and the pointers it returns point into the
    // program's cached lists, so the Program must outlive the context.
    ctx.DictionaryOf = [&p](const Instrument& i) { return &p.InstrumentDictionary(i); };
    return ctx;
}
