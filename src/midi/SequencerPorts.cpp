/*
 * Lists and opens MIDI output ports through RtMidi on the ALSA sequencer. One RtMidiOut client
 * lists the ports, and each opened port gets its own client, held by a Port. RtMidi calls run
 * inside a QuietStreams scope that captures std::cerr and silences ALSA. Errors come back as
 * QString, either caught from construction or stored by the KeepError callback.
 */
#include "midi/SequencerPorts.h"

#include <alsa/asoundlib.h>
#include <rtmidi/RtMidi.h>
#include <iostream>
#include <sstream>

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...)
{
}

// RtMidi writes its complaints to std::cerr before throwing, and ALSA prints its own; both
// are turned into message texts instead.
class QuietStreams {
public:
    // text_ is declared before old_, so it already exists when old_'s initializer swaps its buffer
    // into std::cerr; the destructor puts the old buffer back before text_ is destroyed. The ALSA
    // handler stays installed afterwards.
    QuietStreams() : old_(std::cerr.rdbuf(text_.rdbuf())) { snd_lib_error_set_handler(IgnoreAlsaError); }
    ~QuietStreams() { std::cerr.rdbuf(old_); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

QString Text(const std::string& s)
{
    return QString::fromStdString(s).trimmed();
}

std::unique_ptr<RtMidiOut> NewOut(QString* error)
{
    QuietStreams quiet;
    try {
        return std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "Melvano Manager");
    } catch (const RtMidiError& e) {
        if (error)
            *error = QStringLiteral("The MIDI sequencer cannot be reached: %1").arg(Text(e.getMessage()));
    } catch (const std::exception& e) {
        if (error)
            *error = QStringLiteral("The MIDI sequencer cannot be reached: %1").arg(QString::fromLocal8Bit(e.what()));
    }
    return nullptr;
}

void KeepError(RtMidiError::Type type, const std::string& text, void* data)
{
    // Debug warnings are dropped; any other error replaces the text in the QString that data
    // points to, so the latest one wins.
    if (type == RtMidiError::DEBUG_WARNING)
        return;
    *static_cast<QString*>(data) = Text(text);
}

} // namespace

int ShortMessageLength(quint32 message)
{
    // Only the status nibble counts: 0x90 to 0x9F give 3, 0xC5 gives 2, and 0xF8 gives 0.
    switch (message & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0: return 3;
    case 0xC0:
    case 0xD0: return 2;
    default: return 0;
    }
}

SequencerPorts::SequencerPorts()
{
    lister_ = NewOut(&problem_);
    if (lister_)
        lister_->setErrorCallback(KeepError, &problem_);
}

SequencerPorts::~SequencerPorts() = default;

int SequencerPorts::PortCount()
{
    if (!lister_)
        return 0;
    QuietStreams quiet;
    return int(lister_->getPortCount());
}

QString SequencerPorts::PortName(int port)
{
    if (!lister_ || port < 0 || port >= PortCount())
        return QString();
    QuietStreams quiet;
    return QString::fromStdString(lister_->getPortName(unsigned(port)));
}

std::unique_ptr<SequencerPorts::Port> SequencerPorts::Open(int port, QString* error)
{
    std::unique_ptr<Port> p(new Port);
    p->out_ = NewOut(error);
    if (!p->out_)
        return nullptr;
    p->out_->setErrorCallback(KeepError, &p->error_);
    // The fresh client counts the ports again, since they may have changed since they were listed.
    if (port < 0 || port >= int(p->out_->getPortCount())) {
        if (error)
            *error = QStringLiteral("The MIDI port %1 is not there any more.").arg(port);
        return nullptr;
    }
    {
        QuietStreams quiet;
        p->out_->openPort(unsigned(port), "Melvano Manager");
    }
    if (!p->out_->isPortOpen()) {
        if (error)
            *error = p->error_.isEmpty() ? QStringLiteral("The MIDI port cannot be opened.") : p->error_;
        return nullptr;
    }
    return p;
}

SequencerPorts::Port::~Port()
{
    if (out_) {
        QuietStreams quiet;
        out_->closePort();
    }
}

bool SequencerPorts::Port::Send(quint32 message)
{
    const int length = ShortMessageLength(message);
    // Messages of no channel type are skipped and reported as sent.
    if (length == 0)
        return true;
    const unsigned char bytes[3] = {static_cast<unsigned char>(message & 0xFF),
                                    static_cast<unsigned char>((message >> 8) & 0x7F),
                                    static_cast<unsigned char>((message >> 16) & 0x7F)};
    // Cleared first so that the result reflects this send alone; the error callback fills error_
    // when the send fails.
    error_.clear();
    {
        QuietStreams quiet;
        out_->sendMessage(bytes, size_t(length));
    }
    return error_.isEmpty();
}
