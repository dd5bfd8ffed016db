#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// A mode: named intervals above a root, used as a chord type and as a scale.
class Modos {
public:
    QString Nombre;
    QString Descripcion;

    qint16 SinonimosDim() const { return qint16(sinonimos_.size()); }
    void SetSinonimosDim(int count) { SinonimosReDim(count); }
    void SinonimosAdd(const QString& s) { sinonimos_.append(s); }
    QString SinonimosGet(int index) const { return sinonimos_.value(index - 1); }
    void SinonimosSet(int index, const QString& s) { sinonimos_[index - 1] = s; }
    void SinonimosReDim(int count);
    const QStringList& Sinonimos() const { return sinonimos_; }

    void Create(const QString& name, const QString& description,
                const std::array<qint16, 8>& intervals);
    qint16 GetInv(int slot) const { return intervals_[slot]; }
    void SetInv(int slot, qint16 value) { intervals_[slot] = value; }
    qint16 GetNumInv() const { return numInv_; }
    void SetNumInv(int count) { numInv_ = qint16(count); }
    void SetToActive(Modos& active) const { active = *this; }
    void GetFromActive(const Modos& active) { *this = active; }

    // True when the name or one of the synonyms equals the text, without regard to case.
    bool Answers(const QString& name) const;

    bool operator==(const Modos&) const = default;

private:
    std::array<qint16, 8> intervals_{-1, -1, -1, -1, -1, -1, -1, -1};
    qint16 numInv_ = 0;
    QStringList sinonimos_;
};

// The program's dictionary of chord types (the program holds one, ModeTable), in order;
// found by name without regard to case.
class ModeCollection {
public:
    QList<Modos> Modes;

    void AddMode(const QString& name, const QString& description,
                 const std::array<qint16, 8>& intervals);
    void AddModeSynonym(const QString& synonym, const QString& name);
    bool ModeNameFree(const QString& name) const;
    Modos* Find(const QString& name);
    const Modos* Find(const QString& name) const;
    int Count() const { return int(Modes.size()); }
    void Clear() { Modes.clear(); }
};

// Interval v (0..23) as it is shown and written: "1", "1#", "2", "3b" ...
QString IntervalName(int semitones);
