// Any bytes read as a song, transposed, laid out and printed page by page on a recording
// printer, with the shipped chord dictionary so that diagrams are drawn too.
// Byte 0 picks the shift, byte 1 the print options; the rest is the song text.
#include "base/TextCodec.h"
#include "editing/Transpose.h"
#include "platform/Messages.h"
#include "platform/RecordingSurface.h"
#include "print/PageBreaker.h"
#include "print/PrintOptions.h"
#include "print/SongLayout.h"
#include "song/Song.h"
#include "song/SongFormat.h"
#include "theory/ChordType.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

struct Dictionary {
    ChordTypeTable Types;
    Song Fingerings;
};

// Read once: every input starts from the same tables.
const Dictionary& Shipped()
{
    static const Dictionary* dict = [] {
        auto* d = new Dictionary;
        QFile file(QStringLiteral(MELVANO_FUZZ_CHORDS));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read the chord dictionary %s\n", MELVANO_FUZZ_CHORDS);
            std::abort();
        }
        RecordingMessages msg;
        ReadSongText(d->Fingerings, DecodeText(file.readAll()).Text, d->Types, msg);
        if (d->Fingerings.ChordDefs.isEmpty()) {
            std::fprintf(stderr, "the chord dictionary has no fingerings\n");
            std::abort();
        }
        return d;
    }();
    return *dict;
}

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "print run broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const Dictionary& dict = Shipped();
    const qint16 shift = qint16(data[0] % 25) - 12;
    const uint8_t flags = data[1];
    const DecodedText decoded =
        DecodeText(QByteArray::fromRawData(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));

    // The song may add modes; keep the shared table untouched.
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

    RecordingSurface measure;
    LayOutSong(ctx, measure, song);

    RecordingSurface printer;
    printer.SetOrientation(song.PrintOrientation);
    PrintSongPages(ctx, printer, song);
    const int pages = printer.Page();
    Check(pages >= 1, "no page");
    for (const RecordingSurface::Op& op : printer.Ops())
        Check(op.Page >= 1 && op.Page <= pages, "drawing on a page that was never started");
    printer.EndDoc();
    return 0;
}
