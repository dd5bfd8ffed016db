/*
 * Holds chord types as a name, synonyms and eight interval slots, with -1 marking an empty slot.
 * The table looks modes up by name without regard to case, and the first hit in list order wins.
 */
#include "theory/ChordType.h"

void ChordType::ResizeSynonyms(int count)
{
    // A negative count clamps to an empty list.
    if (count < 0)
        count = 0;
    // Trims from the end, keeping the leading synonyms; growth pads with empty strings.
    while (synonyms_.size() > count)
        synonyms_.removeLast();
    while (synonyms_.size() < count)
        synonyms_.append(QString());
}

void ChordType::Create(const QString& name, const QString& description, const std::array<qint16, 8>& intervals)
{
    Name = name;
    Description = description;
    intervals_ = intervals;
    // Counts every slot that is not -1, wherever it sits: {0,4,7,-1,...} gives 3.
    intervalCount_ = 0;
    for (qint16 v : intervals)
        if (v != -1)
            ++intervalCount_;
    // Create drops all synonyms, so they must be added after it.
    synonyms_.clear();
}

bool ChordType::Answers(const QString& name) const
{
    if (Name.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    for (const QString& s : synonyms_)
        if (s.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ChordType& ChordTypeTable::AddMode(const QString& name, const QString& description,
                                   const std::array<qint16, 8>& intervals)
{
    ChordType m;
    m.Create(name, description, intervals);
    Modes.append(std::move(m));
    // The reference points into Modes; use it before Modes is next changed.
    return Modes.last();
}

void ChordTypeTable::AddModeSynonym(const QString& synonym, const QString& name)
{
    // A synonym for an unknown name is dropped without notice.
    if (ChordType* m = Find(name))
        m->AddSynonym(synonym);
}

bool ChordTypeTable::ModeNameFree(const QString& name) const
{
    return Find(name) == nullptr;
}

ChordType* ChordTypeTable::Find(const QString& name)
{
    // Matches the main Name only, not synonyms, unlike ChordType::Answers.
    for (ChordType& m : Modes)
        if (m.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

const ChordType* ChordTypeTable::Find(const QString& name) const
{
    return const_cast<ChordTypeTable*>(this)->Find(name);
}

QString IntervalName(int semitones)
{
    static const char* const names[24] = {"1", "1#", "2", "3b", "3",  "4",  "5b",  "5",  "5#",  "6",  "7b",  "7",
                                          "8", "9b", "9", "9#", "10", "11", "11#", "12", "13b", "13", "13#", "14"};
    // Out of range gives an empty string; 12 and up are compound intervals, e.g. 14 gives "9".
    if (semitones < 0 || semitones > 23)
        return QString();
    return QString::fromLatin1(names[semitones]);
}
