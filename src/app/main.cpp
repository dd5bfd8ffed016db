/*
 * Starts the desktop program. It names the application for Qt and builds the messages, settings,
 * clock and MIDI output that Program is handed. It warns about any settings problem, runs start-up
 * in two halves around loading the main window, then enters the event loop.
 */
#include "app/MessageBoxMessages.h"
#include "platform/Clock.h"
#include "midi/SystemMidiOutput.h"
#include "platform/SettingsStore.h"
#include "shell/MainModule.h"
#include "shell/Program.h"
#include "shell/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MelvanoManager"));
    QApplication::setApplicationDisplayName(QStringLiteral("Melvano Manager"));
    QApplication::setApplicationVersion(QStringLiteral(MELVANO_VERSION));

    MessageBoxMessages messages;
    IniSettingsStore settings;
    SystemClock clock;
    std::unique_ptr<MidiOutput> midi = CreateSystemMidiOutput(settings);
    // The services are declared before program, so they outlive it. midi stays owned by its
    // unique_ptr, and Program receives only the raw pointer.
    Program program({&messages, &settings, &clock, midi.get()});
    if (!settings.Problem().isEmpty())
        messages.Show(settings.Problem(), Messages::Buttons::OK, Messages::Icon::Exclamation);

    program.ProgramFolder = MainModule::ResolveProgramFolder();
    QStringList args = QApplication::arguments();
    args.removeFirst();
    MainModule::StartUpBeforeWindow(program, args.join(QLatin1Char(' ')));

    frmMain mainWindow(program);
    mainWindow.Load();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MainModule::StartUpAfterWindow(program);
    QApplication::restoreOverrideCursor();
    return QApplication::exec();
}
