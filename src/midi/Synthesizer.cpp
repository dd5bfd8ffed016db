/*
 * Wraps FluidSynth. Create builds settings, a synth with the SoundFont loaded and, when a driver
 * is named, an audio driver for live sound; without a driver, Render produces samples offline, and
 * RenderWav uses it to build a WAV image. FluidSynth's errors go through KeepError into one shared
 * last-error text guarded by a mutex. Callers clear that text with TakeLastError before an
 * operation and read it after a failure, so each message describes the current call. QuietLogs
 * installs the log handlers once per process.
 */
#include "midi/Synthesizer.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <alsa/asoundlib.h>
#include <fluidsynth.h>
#include <glib.h>
#include <algorithm>
#include <mutex>

namespace {

std::mutex gLogMutex;
QString gLastError;

// FluidSynth reports on standard error by default; keep its errors for our messages and
// drop the chatter (the audio thread may log too, hence the lock).
void KeepError(int level, const char* message, void*)
{
    // Warnings, info and debug messages are dropped, and only the latest error is kept.
    if (level != FLUID_PANIC && level != FLUID_ERR)
        return;
    std::lock_guard<std::mutex> lock(gLogMutex);
    gLastError = QString::fromLocal8Bit(message).trimmed();
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...)
{
}

void QuietLogs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // ALSA prints its own complaints when there is no sound card; the caller decides
        // what the user needs to hear about it.
        snd_lib_error_set_handler(IgnoreAlsaError);
        for (int level = 0; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, KeepError, nullptr);
    });
}

QString TakeLastError()
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    QString text = gLastError;
    // Reading clears the text, so a later failure with no log message of its own shows no stale
    // one.
    gLastError.clear();
    return text;
}

fluid_settings_t* NewSettings(const QString& audioDriver)
{
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", Synthesizer::kSampleRate);
    fluid_settings_setnum(settings, "synth.gain", 0.4);
    if (!audioDriver.isEmpty())
        fluid_settings_setstr(settings, "audio.driver", audioDriver.toLatin1().constData());
    return settings;
}

void IgnoreGLibLog(const gchar*, GLogLevelFlags, const gchar*, gpointer)
{
}

bool LoadSoundFont(fluid_synth_t* synth, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (!fluid_is_soundfont(name.constData()))
        return false;
    // After the SoundFont loader gives up on a damaged file, the DLS loader tries it and
    // complains through GLib on standard error; the message we show says it all.
    const GLogFunc old = g_log_set_default_handler(IgnoreGLibLog, nullptr);
    // The 1 asks FluidSynth to reset the presets to the new font. TakeLastError afterwards throws
    // away the loader's log text whatever the outcome.
    const bool ok = fluid_synth_sfload(synth, name.constData(), 1) != FLUID_FAILED;
    g_log_set_default_handler(old, nullptr);
    TakeLastError();
    return ok;
}

} // namespace

QString Synthesizer::FindSoundFont(const QString& named)
{
    // A name made only of spaces counts as no name.
    if (!named.trimmed().isEmpty())
        return named.trimmed();
    for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                             "/usr/share/sounds/sf3/default-GM.sf3"}) {
        if (QFileInfo(QString::fromLatin1(path)).isFile())
            return QString::fromLatin1(path);
    }
    return QString();
}

QString Synthesizer::FindAudioDriver(const QStringList& candidates)
{
    QuietLogs();
    for (const QString& driverName : candidates) {
        fluid_settings_t* settings = NewSettings(driverName);
        fluid_synth_t* synth = new_fluid_synth(settings);
        // Each candidate gets a full settings, synth and driver built and torn down; only a driver
        // that opens proves the output works. The log is cleared after each try, so errors from
        // rejected drivers don't reach later messages.
        fluid_audio_driver_t* driver = synth ? new_fluid_audio_driver(settings, synth) : nullptr;
        if (driver)
            delete_fluid_audio_driver(driver);
        if (synth)
            delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        TakeLastError();
        if (driver)
            return driverName;
    }
    return QString();
}

std::unique_ptr<Synthesizer> Synthesizer::Create(const QString& soundFont, const QString& audioDriver, QString* error)
{
    QuietLogs();
    // Cleared at the start so that the texts quoted below come from this call.
    TakeLastError();
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return std::unique_ptr<Synthesizer>();
    };
    if (soundFont.isEmpty())
        return fail(QStringLiteral("No SoundFont was found for the built-in synthesizer "
                                   "(install timgm6mb-soundfont)."));
    if (!QFileInfo(soundFont).isFile())
        return fail(QStringLiteral("The SoundFont \"%1\" was not found.").arg(soundFont));

    // On any later failure s goes out of scope, and the destructor frees whatever had been made up
    // to then.
    std::unique_ptr<Synthesizer> s(new Synthesizer);
    s->settings_ = NewSettings(audioDriver);
    s->synth_ = new_fluid_synth(s->settings_);
    if (!s->synth_)
        return fail(QStringLiteral("The built-in synthesizer cannot start: %1").arg(TakeLastError()));
    if (!LoadSoundFont(s->synth_, soundFont))
        return fail(QStringLiteral("The SoundFont \"%1\" cannot be loaded: it is damaged or is not "
                                   "a SoundFont file.")
                        .arg(soundFont));
    if (!audioDriver.isEmpty()) {
        s->driver_ = new_fluid_audio_driver(s->settings_, s->synth_);
        if (!s->driver_)
            return fail(QStringLiteral("The audio output cannot be opened: %1").arg(TakeLastError()));
    }
    return s;
}

Synthesizer::~Synthesizer()
{
    // Freed in reverse order of creation: the driver draws audio from the synth, and the synth was
    // made from the settings.
    if (driver_)
        delete_fluid_audio_driver(driver_);
    if (synth_)
        delete_fluid_synth(synth_);
    if (settings_)
        delete_fluid_settings(settings_);
}

void Synthesizer::Send(quint32 message)
{
    const int status = int(message & 0xFF);
    const int channel = status & 0x0F;
    const int data1 = int((message >> 8) & 0x7F);
    const int data2 = int((message >> 16) & 0x7F);
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth_, channel, data1); break;
    case 0x90: fluid_synth_noteon(synth_, channel, data1, data2); break; // velocity 0 ends it
    case 0xA0: fluid_synth_key_pressure(synth_, channel, data1, data2); break;
    case 0xB0: fluid_synth_cc(synth_, channel, data1, data2); break;
    case 0xC0: fluid_synth_program_change(synth_, channel, data1); break;
    case 0xD0: fluid_synth_channel_pressure(synth_, channel, data1); break;
    // Pitch bend joins two 7-bit bytes, data1 low and data2 high: 0x00 and 0x40 give 8192, the
    // centre.
    case 0xE0: fluid_synth_pitch_bend(synth_, channel, data1 | (data2 << 7)); break;
    default: break; // system messages mean nothing to the synthesizer
    }
}

void Synthesizer::Render(qint64 frames, QByteArray& pcm)
{
    constexpr qint64 kChunk = 4096;
    while (frames > 0) {
        const int n = int(std::min(frames, kChunk));
        const qsizetype at = pcm.size();
        pcm.resize(at + qsizetype(n) * 4);
        void* out = pcm.data() + at;
        // Four bytes per frame: left samples start at offset 0 and right samples at offset 1, each
        // with a step of 2, so they come out interleaved L R in the same buffer.
        fluid_synth_write_s16(synth_, n, out, 0, 2, out, 1, 2);
        frames -= n;
    }
}

namespace {

void PutLe32(QByteArray& b, quint32 v)
{
    char bytes[4];
    qToLittleEndian(v, bytes);
    b.append(bytes, 4);
}

void PutLe16(QByteArray& b, quint16 v)
{
    char bytes[2];
    qToLittleEndian(v, bytes);
    b.append(bytes, 2);
}

QByteArray WavHeader(quint32 dataBytes)
{
    QByteArray h;
    h.append("RIFF");
    // The RIFF size counts what follows its own field: the 36 remaining header bytes plus the
    // data. The byte rate of 44100 x 4 = 176400 and the block align of 4 come from two channels of
    // 2 bytes each.
    PutLe32(h, 36 + dataBytes);
    h.append("WAVEfmt ");
    PutLe32(h, 16);
    PutLe16(h, 1); // PCM
    PutLe16(h, 2); // stereo
    PutLe32(h, Synthesizer::kSampleRate);
    PutLe32(h, Synthesizer::kSampleRate * 4);
    PutLe16(h, 4);
    PutLe16(h, 16);
    h.append("data");
    PutLe32(h, dataBytes);
    return h;
}

qint64 FrameAt(qint64 ms)
{
    // Truncates: 1000 ms gives 44100 frames, and 1 ms gives 44.
    return ms * Synthesizer::kSampleRate / 1000;
}

} // namespace

QByteArray RenderWav(const QString& soundFont, const QList<TimedMessage>& messages, qint64 tailMs, QString* error)
{
    std::unique_ptr<Synthesizer> synth = Synthesizer::Create(soundFont, QString(), error);
    if (!synth)
        return QByteArray();
    QByteArray pcm;
    qint64 frame = 0;
    for (const TimedMessage& m : messages) {
        const qint64 due = FrameAt(std::max<qint64>(m.TimeMs, 0));
        // Samples are rendered up to each message's frame before the message is applied. A message
        // that is not later than the current frame is applied at once, at that frame.
        if (due > frame) {
            synth->Render(due - frame, pcm);
            frame = due;
        }
        synth->Send(m.Message);
    }
    // Example: messages at 0 and 200 ms with tailMs 1000 render 8820 frames between them and 44100
    // after them, 52920 frames or 211680 data bytes.
    synth->Render(FrameAt(std::max<qint64>(tailMs, 0)), pcm);
    return WavHeader(quint32(pcm.size())) + pcm;
}
