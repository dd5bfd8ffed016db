/*
 * Builds the test program: the MIDI output follows the manual clock, the program folder is the
 * temporary folder, and startup settings are read only after that folder is set.
 */
#include "TestProgram.h"

#include "app/StartUp.h"

TestProgram::TestProgram(int midiDevices) : Midi(midiDevices)
{
    Midi.SetTimeSource(&Time);
    P = std::make_unique<Program>(Program::Services{&Msg, &Settings, &Time, &Midi});
    P->ProgramFolder = Folder.path();
    StartUp::ReadStartUpSettings(*P);
}
