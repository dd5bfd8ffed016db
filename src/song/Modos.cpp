/*
 * Keeps chord types: each one has a name, a description, eight interval slots in which -1 marks an
 * empty slot, and synonyms. ModeCollection holds them in order and finds one by its name without
 * regard to case.
 */
#include "song/Modos.h"

void Modos::SinonimosReDim(int count)
{
    // A negative count becomes 0; the list is then cut from its end or padded with empty strings.
    if (count < 0)
        count = 0;
    while (sinonimos_.size() > count)
        sinonimos_.removeLast();
    while (sinonimos_.size() < count)
        sinonimos_.append(QString());
}

void Modos::Create(const QString& name, const QString& description,
                   const std::array<qint16, 8>& intervals)
{
    Nombre = name;
    Descripcion = description;
    intervals_ = intervals;
    // Counts every slot that is not -1, wherever it stands: {0,4,7,-1,-1,-1,-1,-1} gives 3.
    numInv_ = 0;
    for (qint16 v : intervals)
        if (v != -1)
            ++numInv_;
    // The synonyms are cleared, so an object that is created again keeps none of its old ones.
    sinonimos_.clear();
}

bool Modos::Answers(const QString& name) const
{
    if (Nombre.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    for (const QString& s : sinonimos_)
        if (s.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ModeCollection::AddMode(const QString& name, const QString& description,
                        const std::array<qint16, 8>& intervals)
{
    Modos m;
    m.Create(name, description, intervals);
    Modes.append(m);
}

void ModeCollection::AddModeSynonym(const QString& synonym, const QString& name)
{
    // When no mode has that name, the synonym is dropped without notice.
    if (Modos* m = Find(name))
        m->SinonimosAdd(synonym);
}

bool ModeCollection::ModeNameFree(const QString& name) const
{
    return Find(name) == nullptr;
}

Modos* ModeCollection::Find(const QString& name)
{
    // Only Nombre is matched, not the synonyms as in Answers; the first match wins, and the
    // pointer lasts only until Modes changes.
    for (Modos& m : Modes)
        if (m.Nombre.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

const Modos* ModeCollection::Find(const QString& name) const
{
    return const_cast<ModeCollection*>(this)->Find(name);
}

QString IntervalName(int semitones)
{
    static const char* const names[24] = {"1",  "1#", "2",  "3b",  "3",  "4",   "5b",  "5",
                                          "5#", "6",  "7b", "7",   "8",  "9b",  "9",   "9#",
                                          "10", "11", "11#", "12", "13b", "13", "13#", "14"};
    // Outside 0..23 the result is empty; 14, for example, gives "9".
    if (semitones < 0 || semitones > 23)
        return QString();
    return QString::fromLatin1(names[semitones]);
}
