/*
 * Prints songs one after another into one printer document; AddSong switches to each song's
 * orientation and starts every song after the first on a new page, and Finish ends the document.
 */
#include "print/PrintJob.h"

#include "platform/Surface.h"
#include "print/PrettyPrint.h"
#include "song/Song.h"

PrintJob::PrintJob(const PrintContext& context, PrinterSurface& printer)
    : ctx_(context), printer_(printer)
{
    // Killing and then ending the document drops any output left from before this job.
    printer_.KillDoc();
    printer_.EndDoc();
    printer_.SetColorMode(ctx_.Options.Color);
}

void PrintJob::AddSong(const Song& song)
{
    if (printer_.Orientation() != song.PrintOrientation)
        printer_.SetOrientation(song.PrintOrientation);
    if (songs_ > 0)
        printer_.NewPage();
    PrettyPrint run(ctx_);
    run.PrintSongPages(printer_, song);
    ++songs_;
}

void PrintJob::Finish()
{
    printer_.EndDoc();
}

void PrintSong(const PrintContext& context, PrinterSurface& printer, const Song& song)
{
    PrintJob job(context, printer);
    job.AddSong(song);
    job.Finish();
}
