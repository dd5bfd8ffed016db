/*
 * Builds the main window around an MDI area and runs its close sequence: every song window is
 * asked to close first, and only when none is left are the settings saved and MIDI shut down.
 */
#include "shell/frmMain.h"

#include "midi/MidiLib.h"
#include "platform/SettingsStore.h"
#include "shell/Program.h"

#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMenuBar>

frmMain::frmMain(Program& program, QWidget* parent)
    : QMainWindow(parent), program_(program), area_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Melvano Manager"));
    setCentralWidget(area_);
    resize(1024, 768);
    CreateMenus();
}

void frmMain::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuFExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void frmMain::Load()
{
    show();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Each song window may refuse to close; one still open means a refusal, so the whole close is
    // ignored and nothing is saved.
    area_->closeAllSubWindows();
    if (!area_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    // Saving happens only after every song window is gone, so a cancelled close leaves the
    // settings and MIDI untouched.
    SaveOnExit();
    event->accept();
}

void frmMain::SaveOnExit()
{
    SettingsStore& s = program_.Settings();
    s.Save(QStringLiteral("Public"), QStringLiteral("DefDir"), QDir::currentPath());
    s.Save(QStringLiteral("Public"), QStringLiteral("Modo Acordes"), program_.ChordNotation);
    MidiLib::Exit(program_);
}
