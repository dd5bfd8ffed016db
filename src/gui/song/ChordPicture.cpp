/*
 * Draws a chord diagram into an image sized from the diagram grid, and returns the image together
 * with the fingering decision the drawing made. The same file also plays a decision and describes
 * its source. The Program overload builds a print context, narrowed to the song when one is given.
 * It passes the song's instrument fingerings, or an empty list when there is no song.
 */
#include "gui/song/ChordPicture.h"

#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "midi/MidiPlayer.h"
#include "platform/PainterSurface.h"
#include "print/ChordDiagram.h"
#include "song/Song.h"

ChordPicture DrawChordPicture(Program& program, const ChordSymbol& chord, const QList<ChordDef>& songDefs,
                              const Song* song)
{
    return DrawChordPicture(song ? PrintContextFor(program).ForSong(*song) : PrintContextFor(program), chord, songDefs,
                            song ? song->InstrumentDefs : QList<ChordDef>());
}

ChordPicture DrawChordPicture(PrintContext ctx, const ChordSymbol& chord, const QList<ChordDef>& songDefs,
                              const QList<ChordDef>& instrumentDefs)
{
    // The context's diagram sizes are replaced whatever they held; only its piano setting carries
    // over.
    ctx.Options.Diagram = DiagramSizesFor(1, ctx.Options.Piano());
    // Room for the name above the grid and the fret number beside it.
    const int widthTw = ctx.Options.Diagram.GridWidth + 600;
    const int heightTw = ctx.Options.Diagram.GridHeight + 900;
    ChordPicture picture;
    // Twips become pixels at 96 per inch, for example 2000 twips give 2000*96/1440 = 133 pixels,
    // with the fraction dropped.
    picture.Image = QImage(widthTw * 96 / 1440, heightTw * 96 / 1440, QImage::Format_RGB32);
    // 3780 dots per meter is about 96 per inch, matching the pixel size above.
    picture.Image.setDotsPerMeterX(3780);
    picture.Image.setDotsPerMeterY(3780);
    picture.Image.fill(Qt::white);
    PainterSurface surface(&picture.Image);
    // The drawing starts 200 twips in and 100 down, inside the 600 and 900 twips added to the
    // grid.
    surface.SetCurrentX(200);
    surface.SetCurrentY(100);
    picture.Decision = DrawChordDiagram(ctx, surface, chord, songDefs, instrumentDefs);
    return picture;
}

QString FingeringSourceText(DiagramSource source)
{
    switch (source) {
    case DiagramSource::Song: return QStringLiteral("Fingering from the song");
    case DiagramSource::Dictionary: return QStringLiteral("Fingering from the dictionary");
    case DiagramSource::Computed: return QStringLiteral("Fingering computed");
    case DiagramSource::Piano: return QStringLiteral("Piano keys");
    // NotFound falls through to the text after the switch.
    case DiagramSource::NotFound: break;
    }
    return QStringLiteral("No fingering found");
}

void PlayDiagram(Program& program, const DiagramDecision& decision)
{
    if (decision.Notes.isEmpty())
        return;
    // Only a Piano source uses the piano sound; song, dictionary and computed shapes use the
    // guitar.
    program.Player().PlayChord(decision.Notes, decision.Source == DiagramSource::Piano
                                                   ? MidiPlayer::Instrument::Piano
                                                   : MidiPlayer::Instrument::Guitar);
}
