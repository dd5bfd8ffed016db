#include "song/Song.h"

#include <QHash>
#include <vector>

Song::Song() : Styles(std::make_shared<TextStyles>())
{
    // The built-in styles, so that a song is whole before any settings are read.
    for (const StyleDefault& d : StyleDefaults()) {
        TextStyle f;
        f.Create(QString::fromLatin1(d.Source), QString::fromLatin1(d.Face), d.Size, d.Bold, d.Italic, d.Color);
        Styles->Add(f);
    }
}

void Song::SetChordText(int lineNo, int markNo, const QString& text)
{
    LineAt(lineNo).Chords[markNo - 1].Chord = text;
    Modified = true;
}

void Song::RemoveChord(int lineNo, int markNo)
{
    LineAt(lineNo).Chords.removeAt(markNo - 1);
    Modified = true;
}

void Song::LastChordsAdd(const QString& name)
{
    const qsizetype k = LastChords.indexOf(name);
    if (k >= 0)
        LastChords.removeAt(k);
    LastChords.append(name);
}

void Song::LastChordsAdd(const QStringList& names)
{
    if (names.isEmpty())
        return;
    // Each name takes out the first of its entries still in the list and goes to the end, as
    // adding one at a time does. The live entries of a name are chained in list order, so
    // that none is searched for.
    struct Chain {
        qsizetype First = -1, Last = -1;
    };
    const qsizetype before = LastChords.size(), total = before + names.size();
    auto at = [&](qsizetype k) -> const QString& { return k < before ? LastChords[k] : names[k - before]; };
    std::vector<qsizetype> next(size_t(total), -1);
    std::vector<bool> kept(size_t(total), true);
    QHash<QString, Chain> live;
    live.reserve(total);
    for (qsizetype k = 0; k < total; ++k) {
        Chain& chain = live[at(k)];
        if (k >= before && chain.First >= 0) {
            kept[size_t(chain.First)] = false;
            chain.First = next[size_t(chain.First)];
            if (chain.First < 0)
                chain.Last = -1;
        }
        if (chain.Last >= 0)
            next[size_t(chain.Last)] = k;
        else
            chain.First = k;
        chain.Last = k;
    }
    QStringList result;
    result.reserve(total);
    for (qsizetype k = 0; k < total; ++k)
        if (kept[size_t(k)])
            result.append(at(k));
    LastChords = std::move(result);
}

void Song::ChordDefInsert(int& p, const ChordDef& active)
{
    const int n = ChordDefDim();
    if (p > n)
        p = n;
    if (p < 0)
        p = 0;
    ChordDefs.insert(p, active);
    LastChordsAdd(active.Name);
}

ChordDef Song::ChordDefNew()
{
    ChordDef def;
    def.Name = QStringLiteral("NewChord");
    ChordDefs.append(def);
    return def;
}

void Song::ChordDefRemove(int i, ChordDef& active)
{
    const int n = ChordDefDim();
    ChordDefs.removeAt(i - 1);
    const int k = i > n - 1 ? n - 1 : i;
    if (k >= 1)
        active = ChordDefs[k - 1];
}
