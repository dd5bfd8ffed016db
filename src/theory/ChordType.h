#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// A mode: named intervals above a root, used as a chord type and as a scale.
class ChordType {
public:
    QString Name;
    QString Description;

    qint16 SynonymCount() const { return qint16(synonyms_.size()); }
    void SetSynonymCount(int count) { ResizeSynonyms(count); }
    void AddSynonym(const QString& s) { synonyms_.append(s); }
    QString SynonymAt(int index) const { return synonyms_.value(index - 1); }
    void SetSynonymAt(int index, const QString& s) { synonyms_[index - 1] = s; }
    void ResizeSynonyms(int count);
    const QStringList& Synonyms() const { return synonyms_; }

    void Create(const QString& name, const QString& description, const std::array<qint16, 8>& intervals);
    qint16 Interval(int slot) const { return intervals_[slot]; }
    void SetInterval(int slot, qint16 value) { intervals_[slot] = value; }
    qint16 IntervalCount() const { return intervalCount_; }
    void SetIntervalCount(int count) { intervalCount_ = qint16(count); }

    // True when the name or one of the synonyms equals the text, without regard to case.
    bool Answers(const QString& name) const;

    bool operator==(const ChordType&) const = default;

private:
    std::array<qint16, 8> intervals_{-1, -1, -1, -1, -1, -1, -1, -1};
    qint16 intervalCount_ = 0;
    QStringList synonyms_;
};

// The program's dictionary of chord types (the program holds one, ChordTypes), in order;
// found by name without regard to case.
class ChordTypeTable {
public:
    QList<ChordType> Modes;

    // The mode appended, for its synonyms.
    ChordType& AddMode(const QString& name, const QString& description, const std::array<qint16, 8>& intervals);
    void AddModeSynonym(const QString& synonym, const QString& name);
    bool ModeNameFree(const QString& name) const;
    ChordType* Find(const QString& name);
    const ChordType* Find(const QString& name) const;
    int Count() const { return int(Modes.size()); }
    void Clear() { Modes.clear(); }
};

// Interval v (0..23) as it is shown and written: "1", "1#", "2", "3b" ...
QString IntervalName(int semitones);
