/*
 * Prints songs into one printer document: the constructor resets the printer, AddSong prints each
 * song in its own orientation from a new page after the first, and Finish ends it.
 */
#include "print/PrintRun.h"

#include "platform/Surface.h"
#include "print/PageBreaker.h"
#include "song/Song.h"

PrintRun::PrintRun(const PrintContext& context, PrinterSurface& printer) : ctx_(context), printer_(printer)
{
    // When the caller gave no table, one is made here, so all songs of this run share each chord's
    // decided diagram.
    if (!ctx_.DecidedDiagrams)
        ctx_.DecidedDiagrams = std::make_shared<QHash<QString, DiagramDecision>>();
    printer_.KillDoc();
    printer_.EndDoc();
    printer_.SetColorMode(ctx_.Options.Color);
}

void PrintRun::AddSong(const Song& song)
{
    if (printer_.Orientation() != song.PrintOrientation)
        printer_.SetOrientation(song.PrintOrientation);
    if (songs_ > 0)
        printer_.NewPage();
    PrintSongPages(ctx_, printer_, song);
    ++songs_;
}

void PrintRun::Finish()
{
    printer_.EndDoc();
}

void PrintSong(const PrintContext& context, PrinterSurface& printer, const Song& song)
{
    PrintRun job(context, printer);
    job.AddSong(song);
    job.Finish();
}
