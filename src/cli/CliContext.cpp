#include "cli/CliContext.h"

#include "midi/SystemMidiOutput.h"
#include "app/StartUp.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

CliContext::CliContext()
{
    midi_ = CreateSystemMidiOutput(settings_);
    program_ = std::make_unique<Program>(Program::Services{&messages_, &settings_, &clock_, midi_.get()});
    if (!settings_.Problem().isEmpty())
        messages_.Show(settings_.Problem());
    program_->ProgramFolder = StartUp::ResolveProgramFolder();
    StartUp::ReadStartUpSettings(*program_);
}

bool WriteCliOutput(const QString& outPath, const QByteArray& bytes)
{
    if (outPath.isEmpty()) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly))
            return false;
        return out.write(bytes) == bytes.size();
    }
    QSaveFile file(outPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(outPath),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}
