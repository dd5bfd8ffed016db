#pragma once

#include <QString>
#include <memory>

class RtMidiOut;

// The system's MIDI output ports through RtMidi on the ALSA sequencer. A machine without a
// sequencer has no ports; that is never an error here.
class SequencerPorts {
public:
    SequencerPorts();
    ~SequencerPorts();

    int PortCount();
    QString PortName(int port);
    // Why there are no ports, when the sequencer could not be reached.
    QString Problem() const { return problem_; }

    // One open port. Errors come back as text, never as exceptions.
    class Port {
    public:
        ~Port();
        // False when the port refused the message; ErrorText says why.
        bool Send(quint32 message);
        QString ErrorText() const { return error_; }

    private:
        friend class SequencerPorts;
        Port() = default;
        std::unique_ptr<RtMidiOut> out_;
        QString error_;
    };

    // Null with *error set when the port cannot be opened.
    std::unique_ptr<Port> Open(int port, QString* error);

private:
    std::unique_ptr<RtMidiOut> lister_;
    QString problem_;
};

// The bytes a packed short message really has on the wire: 2 for program change and
// channel pressure, 3 for the other channel messages, none for anything else.
int ShortMessageLength(quint32 message);
