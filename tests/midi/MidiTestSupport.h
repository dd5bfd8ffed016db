#pragma once

#include "midi/MidiPlayer.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"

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

// The left channel of a 16-bit stereo PCM WAV image, or nothing when it is not one.
struct WavSound {
    int Rate = 0;
    std::vector<double> Left;

    double Seconds() const { return Rate ? double(Left.size()) / Rate : 0; }
    // Root-mean-square level between two times in milliseconds.
    double Rms(double fromMs, double toMs) const;
    // The level of one frequency between two times (a windowed single-bin transform).
    double Level(double hz, double fromMs, double toMs) const;
    // The strongest frequency between lowHz and highHz, in 1 Hz steps.
    double StrongestHz(double fromMs, double toMs, double lowHz = 50, double highHz = 2000) const;
};

WavSound ReadWav(const QByteArray& bytes);

inline double NoteHz(int midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// Distance in semitones between two frequencies.
inline double Semitones(double a, double b)
{
    return std::abs(12.0 * std::log2(a / b));
}
