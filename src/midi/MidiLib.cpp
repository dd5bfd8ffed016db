#include "midi/MidiLib.h"

#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"
#include "shell/MainModule.h"
#include "shell/Numbers.h"
#include "shell/Program.h"

namespace MidiLib {

qint16 MidiDeviceCount(Program& p)
{
    return qint16(qBound(0, p.Midi().DeviceCount(), 32767));
}

void ListMidiDevices(Program& p)
{
    p.MidiDevices.clear();
    const int count = MidiDeviceCount(p);
    for (int i = 0; i < count; ++i) {
        QString name = p.Midi().DeviceName(i);
        const qsizetype nul = name.indexOf(QChar(0));
        if (nul >= 0)
            name.truncate(nul);
        p.MidiDevices.append(name);
    }
}

void MidiOpen(Program& p, int device)
{
    quint32 handle = 0;
    const int code = p.Midi().Open(device, &handle);
    if (code != 0) {
        MidiShowError(p, code);
        return;
    }
    p.MidiHandle = handle;
    p.MidiIsOpen = true;
}

void MidiClose(Program& p)
{
    p.Midi().Close(p.MidiHandle);
    p.MidiIsOpen = false;
}

quint32 MidiPack(quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    return quint32(b0) | (quint32(b1) << 8) | (quint32(b2) << 16) | (quint32(b3) << 24);
}

void MidiSend(Program& p, quint32 message)
{
    const int code = p.Midi().SendShort(p.MidiHandle, message);
    if (code > 0)
        MidiShowError(p, code);
}

void MidiShowError(Program& p, int code)
{
    p.Msg().Show(p.Midi().ErrorText(code).left(100));
}

void LoadInstrumentNames(Program& p)
{
    static const char* const names[128] = {
        "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honkytonk Piano",
        "Rhodes Piano", "Chorus Piano", "Harpsichord", "Clavinet", "Celesta", "Glockenspiel",
        "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
        "Hammond Organ", "Percuss. Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordion",
        "Harmonica", "Tango Accordion", "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)",
        "Electric Guitar (jazz)", "Electric Guitar (clean)", "Electric Guitar (muted)",
        "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics", "Acoustic Bass",
        "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass", "Slap Bass 1",
        "Slap Bass 2", "Synth Bass 1", "Synth Bass 2", "Violin", "Viola", "Cello", "Contra Bass",
        "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani", "String Ensemble 1",
        "String Ensemble 2", "Synth Strings 1", "Synth Strings 2", "Choir Aahs", "Voice Oohs",
        "Synth Voice", "Orchestra Hit", "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
        "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2", "Soprano Sax",
        "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet",
        "Piccolo", "Flute", "Recorder", "Pan Flute", "Bottle Blow", "Shaku", "Whistle", "Ocarina",
        "Lead 1 (square)", "Lead 2 (saw tooth)", "Lead 3 (calliope lead)", "Lead 4 (chiff lead)",
        "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
        "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (poly synth)", "Pad 4 (choir)", "Pad 5 (bowed)",
        "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)", "FX 1 (rain)", "FX 2 (sound track)",
        "FX 3 (crystal)", "FX 4 (atmo - sphere)", "FX 5 (bright)", "FX 6 (goblins)",
        "FX 7 (echoes)", "FX 8 (sci-fi)", "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba",
        "Bagpipe", "Fiddle", "Shanai", "Tinkle Bell", "Agogo", "Steel Drums", "Wood block",
        "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal", "Guitar Fret Noise",
        "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause",
        "Gunshot"};
    p.InstrumentNames.clear();
    for (const char* name : names)
        p.InstrumentNames.append(QString::fromLatin1(name));
}

void StartUp(Program& p)
{
    SettingsStore& s = p.Settings();
    const QString midi = QStringLiteral("Midi");
    p.PlayBusy = 0;
    p.MidiHandle = quint32(NumberToInt32(s.Get(midi, QStringLiteral("LastHandle"), QStringLiteral("0"))));
    const qint16 count = MidiDeviceCount(p);
    if (count == 0)
        p.MidiHandle = 0;
    if (p.MidiHandle != 0)
        MidiClose(p);
    p.MidiDevice = MainModule::IntegerSetting(s, midi, QStringLiteral("MidiDev"), 0);
    p.GuitarPatch = MainModule::IntegerSetting(s, midi, QStringLiteral("GuitarPatch"), 24);
    p.PianoPatch = MainModule::IntegerSetting(s, midi, QStringLiteral("PianoPatch"), 0);
    if (count > 0)
        MidiOpen(p, p.MidiDevice);
    if (!p.MidiIsOpen)
        p.MidiHandle = 0;
    s.Save(midi, QStringLiteral("LastHandle"), QString::number(p.MidiHandle));
    LoadInstrumentNames(p);
}

void Exit(Program& p)
{
    if (p.MidiIsOpen)
        MidiClose(p);
    p.Settings().Save(QStringLiteral("Midi"), QStringLiteral("LastHandle"), QStringLiteral("0"));
}

} // namespace MidiLib
