#include "gui/common/MessageBoxMessages.h"
#include "platform/Clock.h"
#include "midi/SystemMidiOutput.h"
#include "platform/SettingsStore.h"
#include "app/StartUp.h"
#include "app/Program.h"
#include "gui/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MelvanoManager"));
    // No display name: the platform would append it to every caption, which already says
    // "Melvano Manager" where it should ("Melvano Manager - [song] — Melvano Manager").
    QApplication::setApplicationVersion(QStringLiteral(MELVANO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("melvano"));
    // The program's icon; without the SVG plug-in the main window keeps its drawn one.
    const QIcon icon(QDir(StartUp::InstalledDataFolder()).filePath(QStringLiteral("melvano.svg")));
    if (!icon.pixmap(64).isNull())
        QApplication::setWindowIcon(icon);

    MessageBoxMessages messages;
    IniSettingsStore settings;
    SystemClock clock;
    std::unique_ptr<MidiOutput> midi = CreateSystemMidiOutput(settings);
    Program program({&messages, &settings, &clock, midi.get()});
    if (!settings.Problem().isEmpty())
        messages.Show(settings.Problem(), Messages::Buttons::OK, Messages::Icon::Exclamation);

    program.ProgramFolder = StartUp::ResolveProgramFolder();
    QStringList args = QApplication::arguments();
    args.removeFirst();
    const QString firstFile = StartUp::StartUpBeforeWindow(program, args.join(QLatin1Char(' ')));

    MainWindow mainWindow(program);
    mainWindow.Load(firstFile);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StartUp::StartUpAfterWindow(program);
    QApplication::restoreOverrideCursor();
    return QApplication::exec();
}
