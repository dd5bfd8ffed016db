/*
 * Reads a 16-bit stereo PCM WAV image into left-channel samples between -1 and 1 and measures
 * them: RMS level, the windowed level of one frequency, and a 1 Hz scan for the strongest
 * frequency. Times in milliseconds become sample indices clamped to the sound, so a range past the
 * end is shortened and a reversed or empty range measures 0.
 */
#include "WavSound.h"

#include <QtEndian>
#include <algorithm>
#include <complex>

WavSound ReadWav(const QByteArray& bytes)
{
    WavSound sound;
    // Only the plain 44-byte header is accepted, with "fmt " at 12 and "data" at 36 and no chunks
    // between them.
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt ")
        return sound;
    const uchar* b = reinterpret_cast<const uchar*>(bytes.constData());
    const int format = qFromLittleEndian<quint16>(b + 20), channels = qFromLittleEndian<quint16>(b + 22),
              bits = qFromLittleEndian<quint16>(b + 34);
    if (format != 1 || channels != 2 || bits != 16 || bytes.mid(36, 4) != "data")
        return sound;
    sound.Rate = int(qFromLittleEndian<quint32>(b + 24));
    // The declared data size is capped by the bytes actually present. Each frame is 4 bytes, left
    // sample first, so 1000 data bytes give 250 frames.
    const qsizetype frames = std::min<qsizetype>(qFromLittleEndian<quint32>(b + 40), bytes.size() - 44) / 4;
    sound.Left.reserve(size_t(frames));
    for (qsizetype i = 0; i < frames; ++i)
        sound.Left.push_back(qFromLittleEndian<qint16>(b + 44 + i * 4) / 32768.0);
    return sound;
}

namespace {
std::pair<size_t, size_t> Span(const WavSound& s, double fromMs, double toMs)
{
    const auto at = [&](double ms) {
        // Negative times become 0; at 44100 Hz, 10 ms becomes sample 441.
        return std::clamp<size_t>(size_t(std::max(0.0, ms) * s.Rate / 1000), 0, s.Left.size());
    };
    return {at(fromMs), at(toMs)};
}
} // namespace

double WavSound::Rms(double fromMs, double toMs) const
{
    const auto [a, b] = Span(*this, fromMs, toMs);
    if (b <= a)
        return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i)
        sum += Left[i] * Left[i];
    return std::sqrt(sum / double(b - a));
}

double WavSound::Level(double hz, double fromMs, double toMs) const
{
    const auto [a, b] = Span(*this, fromMs, toMs);
    // At least two samples are needed for the window to mean anything.
    if (b <= a + 1)
        return 0;
    std::complex<double> acc = 0;
    const double n = double(b - a);
    for (size_t i = a; i < b; ++i) {
        // A Hann window over the span keeps neighbouring frequencies from leaking in. The phase
        // uses the absolute index i, which turns the result but leaves its magnitude alone.
        const double window = 0.5 - 0.5 * std::cos(2 * M_PI * double(i - a) / n);
        acc += window * Left[i] * std::polar(1.0, -2 * M_PI * hz * double(i) / Rate);
    }
    // Dividing by n makes a full-scale sine at hz give about 0.25: half its amplitude times the
    // window's mean of 0.5.
    return std::abs(acc) / n;
}

double WavSound::StrongestHz(double fromMs, double toMs, double lowHz, double highHz) const
{
    double best = 0, bestHz = 0;
    // Each step rescans the whole span. The strict > keeps the lowest of equal levels, and the
    // result is 0 when every level is 0.
    for (double hz = lowHz; hz <= highHz; hz += 1) {
        const double level = Level(hz, fromMs, toMs);
        if (level > best) {
            best = level;
            bestHz = hz;
        }
    }
    return bestHz;
}
