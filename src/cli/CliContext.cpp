/*
 * Builds the program state every command runs in and keeps the outcome of writes to standard
 * output. A failed write is noted in file-level state that holds only the first errno. The message
 * on standard error is printed once, by whichever of WriteCliOutput or FinishStandardOutput
 * reports first. After FinishStandardOutput has closed stdout, WriteStandardOutput returns false
 * without touching it.
 */
#include "cli/CliContext.h"

#include "midi/SystemMidiOutput.h"
#include "app/StartUp.h"

#include "base/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

CliContext::CliContext()
{
    // The Program gets raw pointers to this object's members and to the MIDI output. program_ is
    // declared after midi_, so it is destroyed first.
    midi_ = CreateSystemMidiOutput(settings_);
    program_ = std::make_unique<Program>(Program::Services{&messages_, &settings_, &clock_, midi_.get()});
    if (!settings_.Problem().isEmpty())
        messages_.Show(settings_.Problem());
    program_->ProgramFolder = StartUp::ResolveProgramFolder();
    StartUp::ReadStartUpSettings(*program_);
}

namespace {
int stdoutErrno = 0; // the first failed write to standard output
bool stdoutReported = false;
bool stdoutClosed = false;

void NoteStdoutFailure()
{
    // A failure that left errno at zero is still recorded, as EIO.
    if (stdoutErrno == 0)
        stdoutErrno = errno ? errno : EIO;
}

bool ReportStdout()
{
    if (stdoutErrno == 0)
        return true;
    if (!std::exchange(stdoutReported, true))
        std::fprintf(stderr, "Cannot write standard output: %s\n", std::strerror(stdoutErrno));
    return false;
}
} // namespace

bool WriteStandardOutput(const QByteArray& bytes)
{
    if (stdoutClosed)
        return false;
    // errno is cleared so that a value left by an earlier call is not taken as the cause.
    errno = 0;
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    if (written != size_t(bytes.size()) || std::ferror(stdout))
        NoteStdoutFailure();
    return stdoutErrno == 0;
}

bool FinishStandardOutput()
{
    if (!stdoutClosed) {
        stdoutClosed = true;
        errno = 0;
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            NoteStdoutFailure();
        // Closing is where some file systems report a deferred write error.
        errno = 0;
        if (std::fclose(stdout) != 0)
            NoteStdoutFailure();
    }
    return ReportStdout();
}

bool WriteCliOutput(const QString& outPath, const QByteArray& bytes)
{
    if (outPath.isEmpty()) {
        // The output is flushed at once, so a failure is seen now, while the caller can still
        // return a non-zero status.
        if (WriteStandardOutput(bytes)) {
            errno = 0;
            if (std::fflush(stdout) != 0)
                NoteStdoutFailure();
        }
        return ReportStdout();
    }
    const QString error = WriteFileBytes(outPath, bytes);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(outPath), qPrintable(error));
        return false;
    }
    return true;
}
