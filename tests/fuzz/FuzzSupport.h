// What the fuzz targets share: failing loudly, a message sink, comparing songs, and the
// tables every input starts from, made once per process rather than once per input.
#pragma once

#include "base/TextCodec.h"
#include "platform/Messages.h"
#include "song/Song.h"
#include "song/SongFormat.h"
#include "theory/ChordType.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A broken property is a crash, so that libFuzzer keeps the input.
inline void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Answers every question with its default and keeps nothing: one lives for the whole run.
inline Messages& Quiet()
{
    static SilentMessages* messages = new SilentMessages;
    return *messages;
}

// Everything a song file holds and reading it back must give again.
inline bool SameSong(const Song& a, const Song& b)
{
    return a.Lines == b.Lines && a.SongTitle == b.SongTitle && a.SongSubTitle == b.SongSubTitle &&
           a.ChordDefs == b.ChordDefs && a.LastChords == b.LastChords && *a.Styles == *b.Styles &&
           a.MarginLeft == b.MarginLeft && a.MarginRight == b.MarginRight && a.MarginTop == b.MarginTop &&
           a.MarginBottom == b.MarginBottom && a.PrintOrientation == b.PrintOrientation && a.ChordSize == b.ChordSize &&
           a.ChordPosition == b.ChordPosition && a.PrintChordsFlag == b.PrintChordsFlag &&
           a.PrintMajorFlag == b.PrintMajorFlag && a.PrintMinorFlag == b.PrintMinorFlag &&
           a.PrintSeventhFlag == b.PrintSeventhFlag && a.PrintAccidentalsFlag == b.PrintAccidentalsFlag &&
           a.PrintBassNotRootFlag == b.PrintBassNotRootFlag;
}

#ifdef MELVANO_FUZZ_CHORDS
// The shipped dictionary: the chord types the program reads at start-up and the fingerings
// diagrams are drawn from. Read once; an input that adds modes works on its own copy.
struct Dictionary {
    ChordTypeTable Types;
    Song Fingerings;
};

inline const Dictionary& Shipped()
{
    static const Dictionary* dict = [] {
        auto* d = new Dictionary;
        QFile file(QStringLiteral(MELVANO_FUZZ_CHORDS));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read the chord dictionary %s\n", MELVANO_FUZZ_CHORDS);
            std::abort();
        }
        ReadSongText(d->Fingerings, DecodeText(file.readAll()).Text, d->Types, Quiet());
        if (d->Fingerings.ChordDefs.isEmpty() || d->Types.Count() == 0) {
            std::fprintf(stderr, "the chord dictionary has no fingerings or no chord types\n");
            std::abort();
        }
        return d;
    }();
    return *dict;
}
#endif

} // namespace fuzz
