#include "print/PrintJob.h"

#include "platform/Surface.h"
#include "print/PrettyPrint.h"
#include "app/Program.h"
#include "song/Song.h"

PrintJob::PrintJob(Program& program, PrinterSurface& printer) : p_(program), printer_(printer)
{
    printer_.KillDoc();
    printer_.EndDoc();
    printer_.SetColorMode(p_.ColorPrintingFlag);
}

void PrintJob::AddSong(const Song& song)
{
    if (printer_.Orientation() != song.PrintOrientation)
        printer_.SetOrientation(song.PrintOrientation);
    if (songs_ > 0)
        printer_.NewPage();
    PrettyPrint run(p_);
    run.PrintSongPages(printer_, song);
    ++songs_;
}

void PrintJob::Finish()
{
    printer_.EndDoc();
}

void PrintSong(Program& program, PrinterSurface& printer, const Song& song)
{
    PrintJob job(program, printer);
    job.AddSong(song);
    job.Finish();
}
