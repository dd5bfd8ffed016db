// Any bytes read as a song, transposed and printed as the print command prints it (one job,
// every page on a recording printer), with the shipped chord dictionary so that diagrams are
// drawn too. Byte 0 picks the shift, byte 1 the print options; the rest is the song text.
#include "FuzzSupport.h"

#include "editing/Transpose.h"
#include "platform/RecordingSurface.h"
#include "print/PrintOptions.h"
#include "print/PrintRun.h"
#include "print/SongLayout.h"
#include "song/SongInfo.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const fuzz::Dictionary& dict = fuzz::Shipped();
    const qint16 shift = qint16(data[0] % 25) - 12;
    const uint8_t flags = data[1];
    const DecodedText decoded = DecodeText(fuzz::Bytes(data + 2, size - 2));

    // The song may add modes; the shared table stays as it was.
    ChordTypeTable types = dict.Types;
    RecordingMessages msg;
    Song song;
    ReadSongText(song, decoded.Text, types, msg);
    ChordOps::Transpose(song, shift, msg);

    PrintContext ctx{PrintOptions{}, types, dict.Fingerings.ChordDefs, msg};
    ctx.Options.LyricsOnly = flags & 1;
    ctx.Options.ChordsOnly = flags & 2;
    ctx.Options.Color = flags & 4;
    if (flags & 8)
        ctx.Options.Instrument = QStringLiteral("Piano");
    if (flags & 16)
        ctx.Options.Notation = QStringLiteral("Do");
    ctx.Options.Diagram = DiagramSizesFor((flags >> 5) % 3, ctx.Options.Piano());

    // The preview lays a file of several songs out as one; the printer lays out each song of
    // it on its own (below), so for a single song this would be the same work again.
    if (SplitAtNewSong(song).size() > 1) {
        RecordingSurface measure;
        LayOutSong(ctx, measure, song);
    }

    RecordingSurface printer;
    PrintRun job(ctx, printer);
    job.AddSong(song);
    const int pages = printer.Page();
    Check(pages >= 1, "no page");
    for (const RecordingSurface::Op& op : printer.Ops())
        Check(op.Page >= 1 && op.Page <= pages, "drawing on a page that was never started");
    job.Finish();
    return 0;
}
