#pragma once

#include "midi/TimedMessage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_audio_driver_t;

// The built-in synthesizer: FluidSynth with a General MIDI SoundFont, either playing
// through the machine's audio output or rendering offline.
class Synthesizer {
public:
    static constexpr int kSampleRate = 44100;

    // The SoundFont to load: the named file when a setting names one, else the one that
    // Debian's SoundFont packages install.
    static QString FindSoundFont(const QString& named);
    // PulseAudio covers PipeWire desktops too; plain ALSA is the fall-back. JACK is left out
    // because trying it may start a server.
    static QStringList DefaultAudioDrivers() { return {QStringLiteral("pulseaudio"), QStringLiteral("alsa")}; }
    // The first of the drivers that opens an audio output on this machine, or empty.
    static QString FindAudioDriver(const QStringList& candidates);

    // Loads the SoundFont and, when a driver is named, starts playing through it.
    // Null with a message in *error when that cannot be done.
    static std::unique_ptr<Synthesizer> Create(const QString& soundFont, const QString& audioDriver, QString* error);
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    // Applies a packed short message (status in the lowest byte). Always accepted: a note-off
    // for a note that is not sounding is not an error.
    void Send(quint32 message);
    // Offline only: renders interleaved 16-bit stereo samples.
    void Render(qint64 frames, QByteArray& pcm);

private:
    Synthesizer() = default;

    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_audio_driver_t* driver_ = nullptr;
};

// Renders the messages (sorted by time) with the SoundFont into a 44.1 kHz 16-bit stereo
// WAV file image; tailMs of sound after the last message lets the notes fade out.
// Empty with a message in *error when the SoundFont cannot be loaded.
QByteArray RenderWav(const QString& soundFont, const QList<TimedMessage>& messages, qint64 tailMs, QString* error);
