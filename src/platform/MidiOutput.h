#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// What playback needs of a MIDI output: the devices, opening and closing one, short
// messages, and the text of an error code. Error codes are 0 for success.
class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    virtual int DeviceCount() = 0;
    virtual QString DeviceName(int device) = 0;
    // device -1 is the system's MIDI mapper. On success the handle is not 0.
    virtual int Open(int device, quint32* handle) = 0;
    virtual int Close(quint32 handle) = 0;
    virtual int SendShort(quint32 handle, quint32 message) = 0;
    virtual QString ErrorText(int code) = 0;
};

// No device at all: what a machine without sound or MIDI ports offers.
class NoMidiOutput : public MidiOutput {
public:
    int DeviceCount() override { return 0; }
    QString DeviceName(int) override { return QString(); }
    int Open(int, quint32*) override { return 2; }
    int Close(quint32) override { return 0; }
    int SendShort(quint32, quint32) override { return 0; }
    QString ErrorText(int) override { return QStringLiteral("There is no MIDI output device."); }
};

// Records every call; for tests. Devices and failures are set up by the test.
class RecordingMidiOutput : public MidiOutput {
public:
    struct Sent {
        quint32 Handle;
        quint32 Message;
        qint64 TimeMs; // from the clock given, else 0
    };

    explicit RecordingMidiOutput(int devices = 1) : devices_(devices) {}

    int DeviceCount() override { return devices_; }
    QString DeviceName(int device) override;
    int Open(int device, quint32* handle) override;
    int Close(quint32 handle) override;
    int SendShort(quint32 handle, quint32 message) override;
    QString ErrorText(int code) override;

    void SetTimeSource(class Clock* clock) { clock_ = clock; }
    void FailOpenWith(int code) { openError_ = code; }
    void FailSendWith(int code) { sendError_ = code; }

    const QList<Sent>& Messages() const { return sent_; }
    QList<int> Opened() const { return opened_; }
    QList<quint32> Closed() const { return closed_; }

private:
    int devices_;
    int openError_ = 0, sendError_ = 0;
    quint32 nextHandle_ = 1000;
    class Clock* clock_ = nullptr;
    QList<Sent> sent_;
    QList<int> opened_;
    QList<quint32> closed_;
};
