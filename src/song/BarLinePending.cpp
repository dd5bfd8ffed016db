#include <QString>

// Stand-in until the chord-symbol module brings the bar-line conversion: a weak symbol, so
// the real one wins at link time; bar lines read as plain lyric lines meanwhile.
namespace Melvano {
__attribute__((weak)) QString BarLineToChords(const QString& line)
{
    return line;
}
} // namespace Melvano
