#pragma once

#include "midi/MidiPlayer.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"
#include "WavSound.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cmath>
#include <vector>

// A player on recorded services: messages, settings in memory, a clock that moves only when
// waited on, and a recording output with the given number of devices.
struct TestPlayer {
    explicit TestPlayer(int midiDevices = 0) : Midi(midiDevices) { Midi.SetTimeSource(&Time); }

    RecordingMessages Msg;
    MemorySettingsStore Settings;
    ManualClock Time;
    RecordingMidiOutput Midi;
    MidiPlayer Player{Midi, Time, Msg, Settings};
};

// The recorded messages in words: "prog 24 @0", "on 40 @100", "off 40 @200", "cc 123 0 @700".
inline QStringList Described(const QList<RecordingMidiOutput::Sent>& sent)
{
    QStringList out;
    for (const auto& s : sent) {
        const int status = int(s.Message & 0xFF), d1 = int((s.Message >> 8) & 0xFF), d2 = int((s.Message >> 16) & 0xFF);
        QString text;
        if (status == 0xC0)
            text = QStringLiteral("prog %1").arg(d1);
        else if (status == 0x90)
            text = QStringLiteral("%1 %2").arg(d2 ? QStringLiteral("on") : QStringLiteral("off")).arg(d1);
        else if (status == 0xB0)
            text = QStringLiteral("cc %1 %2").arg(d1).arg(d2);
        else
            text = QStringLiteral("raw %1").arg(s.Message, 0, 16);
        out << text + QStringLiteral(" @%1").arg(s.TimeMs);
    }
    return out;
}
