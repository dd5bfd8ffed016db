#pragma once

#include <QByteArray>
#include <cmath>
#include <vector>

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
