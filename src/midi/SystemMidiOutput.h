#pragma once

#include "platform/MidiOutput.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

class SequencerPorts;
class SettingsStore;
class Synthesizer;

// The program's real MIDI outputs: the built-in synthesizer first (only when an audio
// output opens on this machine), then the system's MIDI ports. The mapper, -1, is the first
// port when there is one, else the synthesizer. Nothing is probed until first asked.
class SystemMidiOutput : public MidiOutput {
public:
    // soundFont: a SoundFont file named by the user, or empty for the system's General MIDI
    // one. audioDrivers: the drivers to try, empty for the usual ones.
    explicit SystemMidiOutput(const QString& soundFont = QString(),
                              std::optional<QStringList> audioDrivers = std::nullopt);
    ~SystemMidiOutput() override;

    int DeviceCount() override;
    QString DeviceName(int device) override;
    int Open(int device, quint32* handle) override;
    int Close(quint32 handle) override;
    int SendShort(quint32 handle, quint32 message) override;
    QString ErrorText(int code) override;

    // Error codes.
    static constexpr int kGeneralError = 1;
    static constexpr int kBadDevice = 2;
    static constexpr int kBadHandle = 5;
    static constexpr int kNoSynth = 6;
    static constexpr int kPortFailed = 7;

    static QString SynthesizerName() { return QStringLiteral("Built-in Synthesizer"); }

private:
    struct OpenDevice;

    bool HasSynth();
    SequencerPorts& Ports();
    int Fail(int code, const QString& text);

    QString soundFont_;
    std::optional<QStringList> audioDrivers_;
    std::optional<QString> audioDriver_; // probed once: empty when none opens
    std::unique_ptr<SequencerPorts> ports_;
    QHash<quint32, std::shared_ptr<OpenDevice>> open_;
    quint32 nextHandle_ = 0;
    int lastCode_ = 0;
    QString lastText_;
};

// The outputs the program uses, with the SoundFont that "Midi"/"SoundFont" may name.
std::unique_ptr<MidiOutput> CreateSystemMidiOutput(SettingsStore& settings);
