/*
 * Implements MidiOutput over two kinds of device: the FluidSynth synthesizer, which is device 0
 * when an audio driver can be opened, and the sequencer ports after it. Each successful Open
 * stores an OpenDevice under a new handle; SendShort and Close look that handle up. Fail records
 * the last code and text for ErrorText. The driver search and the port list are both made on first
 * use and then kept.
 */
#include "midi/SystemMidiOutput.h"

#include "midi/SequencerPorts.h"
#include "midi/Synthesizer.h"
#include "platform/SettingsStore.h"

// Open sets exactly one of the two members: Synth for the synthesizer, Port for a sequencer port.
struct SystemMidiOutput::OpenDevice {
    std::unique_ptr<Synthesizer> Synth;
    std::unique_ptr<SequencerPorts::Port> Port;
};

SystemMidiOutput::SystemMidiOutput(const QString& soundFont, std::optional<QStringList> audioDrivers)
    : soundFont_(soundFont), audioDrivers_(std::move(audioDrivers))
{
}

SystemMidiOutput::~SystemMidiOutput() = default;

bool SystemMidiOutput::HasSynth()
{
    // The search runs once, and an empty result is kept too, so a machine without audio output is
    // not probed again.
    if (!audioDriver_)
        audioDriver_ = Synthesizer::FindAudioDriver(audioDrivers_.value_or(Synthesizer::DefaultAudioDrivers()));
    return !audioDriver_->isEmpty();
}

SequencerPorts& SystemMidiOutput::Ports()
{
    if (!ports_)
        ports_ = std::make_unique<SequencerPorts>();
    return *ports_;
}

int SystemMidiOutput::DeviceCount()
{
    return (HasSynth() ? 1 : 0) + Ports().PortCount();
}

QString SystemMidiOutput::DeviceName(int device)
{
    if (HasSynth()) {
        if (device == 0)
            return SynthesizerName();
        --device;
    }
    return Ports().PortName(device);
}

int SystemMidiOutput::Fail(int code, const QString& text)
{
    lastCode_ = code;
    lastText_ = text;
    return code;
}

int SystemMidiOutput::Open(int device, quint32* handle)
{
    const bool synth = HasSynth();
    const int ports = Ports().PortCount();
    int port = -1;
    // Device -1 takes the first port when there is one and falls back to the synthesizer.
    if (device == -1) {
        if (ports > 0)
            port = 0;
        else if (!synth)
            return Fail(kBadDevice, QStringLiteral("There is no MIDI output device."));
    } else if (device < 0 || device >= (synth ? 1 : 0) + ports) {
        return Fail(kBadDevice, QStringLiteral("There is no MIDI output device number %1; "
                                               "choose another one in Options.")
                                    .arg(device));
    } else if (!synth || device > 0) {
        // With the synth and 2 ports, device 0 is the synth, 1 and 2 are ports 0 and 1, and 3 is
        // refused; without the synth, device numbers are port numbers.
        port = synth ? device - 1 : device;
    }

    auto open = std::make_shared<OpenDevice>();
    QString error;
    if (port >= 0) {
        open->Port = Ports().Open(port, &error);
        if (!open->Port)
            return Fail(kPortFailed, error);
    } else {
        open->Synth = Synthesizer::Create(Synthesizer::FindSoundFont(soundFont_), *audioDriver_, &error);
        if (!open->Synth)
            return Fail(kNoSynth, error);
    }
    *handle = ++nextHandle_;
    open_.insert(*handle, open);
    return 0;
}

int SystemMidiOutput::Close(quint32 handle)
{
    // A handle of an earlier run means nothing to this one.
    if (!open_.remove(handle))
        return Fail(kBadHandle, QStringLiteral("The MIDI device is not open."));
    return 0;
}

int SystemMidiOutput::SendShort(quint32 handle, quint32 message)
{
    const auto it = open_.constFind(handle);
    if (it == open_.constEnd())
        return Fail(kBadHandle, QStringLiteral("The MIDI device is not open."));
    // This copy of the shared pointer keeps the device alive for the length of the send.
    const std::shared_ptr<OpenDevice> device = it.value();
    if (device->Synth) {
        device->Synth->Send(message);
        return 0;
    }
    if (!device->Port->Send(message))
        return Fail(kPortFailed, QStringLiteral("The MIDI port stopped working: %1").arg(device->Port->ErrorText()));
    return 0;
}

QString SystemMidiOutput::ErrorText(int code)
{
    // A code gets its detailed text only while it is the latest failure; otherwise it gets the
    // general text for that code.
    if (code == lastCode_ && !lastText_.isEmpty())
        return lastText_;
    switch (code) {
    case kBadDevice: return QStringLiteral("There is no such MIDI output device.");
    case kBadHandle: return QStringLiteral("The MIDI device is not open.");
    case kNoSynth: return QStringLiteral("The built-in synthesizer cannot start.");
    case kPortFailed: return QStringLiteral("The MIDI port does not work.");
    default: return QStringLiteral("MIDI error %1.").arg(code);
    }
}

std::unique_ptr<MidiOutput> CreateSystemMidiOutput(SettingsStore& settings)
{
    // No driver list is passed, so the synthesizer search uses DefaultAudioDrivers.
    return std::make_unique<SystemMidiOutput>(
        settings.Get(QStringLiteral("Midi"), QStringLiteral("SoundFont"), QString()));
}
