// melvano-cli identify: the chord named by a set of notes, as the dictionary editor and the
// piano window name what the user played.

#include "cli/CliContext.h"
#include "cli/PrintCliSupport.h"
#include "theory/ChordIdentify.h"
#include "theory/ChordSymbol.h"

namespace {
const char* const kUsage = "melvano-cli identify NOTE... [--bass NOTE]";

// The pitch class of a letter note name (C, C#, Db ... B), or -1.
int PitchClassOf(const QString& name)
{
    for (int pc = 0; pc < 12; ++pc)
        for (int spelling : {0, 1})
            if (NoteName(pc, QStringLiteral("C"), spelling) == name)
                return pc;
    return -1;
}
} // namespace

int RunIdentify(const QStringList& args)
{
    CliContext ctx;
    Program& p = ctx.Prog();
    std::array<bool, 12> set{};
    int bass = -1;
    bool any = false;
    for (int i = 0; i < args.size(); ++i) {
        const bool isBass = args[i] == QLatin1String("--bass");
        if (isBass && ++i >= args.size())
            return PrintCli::UsageError(kUsage, QStringLiteral("--bass needs a note"));
        const int pc = PitchClassOf(args[i].trimmed());
        if (pc < 0)
            return PrintCli::UsageError(kUsage, QStringLiteral("Not a note name: ") + args[i]);
        if (isBass) {
            bass = pc;
        } else {
            set[pc] = true;
            any = true;
        }
    }
    if (!any)
        return PrintCli::UsageError(kUsage, QStringLiteral("No note"));
    PrintCli::LoadDictionary(p);
    const QString name = IdentifyChord(p.ChordTypes, p.ChordNotation, set, bass);
    if (name.isEmpty())
        return 1;
    PrintCli::Out(name + QLatin1Char('\n'));
    return 0;
}
