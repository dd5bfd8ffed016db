/*
 * Stands in for a MIDI device in tests. It records opened devices, closed handles and sent
 * messages, and fails with the code a test set.
 */
#include "platform/MidiOutput.h"

#include "platform/Clock.h"

QString RecordingMidiOutput::DeviceName(int device)
{
    return QStringLiteral("Recording Device %1").arg(device);
}

int RecordingMidiOutput::Open(int device, quint32* handle)
{
    if (openError_)
        return openError_;
    opened_.append(device);
    *handle = ++nextHandle_;
    return 0;
}

int RecordingMidiOutput::Close(quint32 handle)
{
    closed_.append(handle);
    return 0;
}

int RecordingMidiOutput::SendShort(quint32 handle, quint32 message)
{
    if (sendError_)
        return sendError_;
    sent_.append({handle, message, clock_ ? clock_->NowMs() : 0});
    return 0;
}

QString RecordingMidiOutput::ErrorText(int code)
{
    return QStringLiteral("Recording device error %1").arg(code);
}
