// The song window's page setup and print preview commands.
#include "gui/song/SongWindow.h"

#include "app/PageSetup.h"
#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "gui/common/SystemPrinter.h"
#include "gui/print/PageSetupDialog.h"
#include "gui/print/PrintPreviewWindow.h"
#include "gui/print/SongPreviewWindow.h"
#include "gui/song/SongWindowHost.h"
#include "platform/SettingsStore.h"

void SongWindow::FilePageSetup()
{
    PageSetupDialog dialog(PageSetupOf(song_, program_.ColorPrintingFlag), program_.Msg(), this);
    dialog.OnApply = [this](const PageSetupValues& v) {
        if (ApplyPageSetup(song_, v))
            MarkModified();
        if (SystemPrinter* printer = owner_ ? owner_->Printer() : nullptr)
            printer->SetOrientation(song_.PrintOrientation);
        program_.ColorPrintingFlag = v.ColorPrinting;
        program_.ForgetSettingsProblems();
        program_.Settings().Save(QStringLiteral("Printer"), QStringLiteral("ColorPrintingFlag"),
                                 v.ColorPrinting ? QStringLiteral("true") : QStringLiteral("false"));
        update();
        program_.ReportSettingsProblem();
    };
    dialog.exec();
}

void SongWindow::FilePrintPreview()
{
    CopyTitleBoxesToSong();
    PrintPreviewWindow::Show(program_, owner_, song_, this);
}

void SongWindow::ViewSongPreview()
{
    CopyTitleBoxesToSong();
    SongPreviewWindow::Show(program_, song_, this);
}
