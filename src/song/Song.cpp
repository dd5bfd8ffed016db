#include "song/Song.h"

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
