#pragma once

#include <QtGlobal>

// A short MIDI message at a time in milliseconds from the start of a piece.
struct TimedMessage {
    qint64 TimeMs = 0;
    quint32 Message = 0;
    bool operator==(const TimedMessage&) const = default;
};
