// The song window's page setup, print preview and export commands.
#include "gui/song/SongWindow.h"

#include "app/PageSetup.h"
#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "base/SafeFile.h"
#include "gui/common/SystemPrinter.h"
#include "gui/print/PageSetupDialog.h"
#include "gui/print/PrintPreviewWindow.h"
#include "gui/print/SongPreviewWindow.h"
#include "gui/song/SongWindowHost.h"
#include "gui/stage/StageWindow.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"
#include "share/ChordProExport.h"
#include "share/HtmlExport.h"
#include "share/TextExport.h"

void SongWindow::FilePageSetup()
{
    // OnApply runs for every apply while the dialog is open. The song is marked modified only when
    // ApplyPageSetup reports a change. The colour flag is program-wide and is saved to the
    // settings at once, between ForgetSettingsProblems and ReportSettingsProblem, so only this
    // save's problems are reported.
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
    // Copies the title boxes first, so the preview shows the title text as it is being typed.
    CopyTitleBoxesToSong();
    PrintPreviewWindow::Show(program_, owner_, song_, this);
}

void SongWindow::ViewSongPreview()
{
    CopyTitleBoxesToSong();
    SongPreviewWindow::Show(program_, song_, this);
}

void SongWindow::FileExportHtml()
{
    ExportAs(QStringLiteral("Export Web Page"), QStringLiteral("Web Pages (*.html *.htm)"), QStringLiteral("html"),
             [this] { return SongsToHtml(PrintContextFor(program_), {song_}); });
}

void SongWindow::FileExportText()
{
    ExportAs(QStringLiteral("Export Text"), QStringLiteral("Text Files (*.txt)"), QStringLiteral("txt"),
             [this] { return SongToText(PrintContextFor(program_), song_); });
}

void SongWindow::FileExportChordPro()
{
    ExportAs(QStringLiteral("Export ChordPro"), QStringLiteral("ChordPro Files (*.cho *.chordpro *.chopro *.pro)"),
             QStringLiteral("cho"), [this] { return SongToChordPro(song_); });
}

// The export text is built only after a path is chosen and the title boxes are copied, so it
// carries the current titles. Without an owner, or when no path is chosen, nothing happens.
void SongWindow::ExportAs(const QString& title, const QString& filter, const QString& suffix,
                          const std::function<QString()>& text)
{
    if (!owner_)
        return;
    const QString path =
        owner_->AskExportFileName(title, ProposedExportName(QLatin1Char('.') + suffix), filter, suffix);
    if (path.isEmpty())
        return; // cancelled
    CopyTitleBoxesToSong();
    WriteExport(path, text());
}

// Refuses a path that OutputIsInputProblem flags against the song's own file. The text is written
// as UTF-8. Returns true only when the write succeeds; each failure is shown to the user.
bool SongWindow::WriteExport(const QString& path, const QString& text)
{
    // The song's own file would be replaced by a copy in another format.
    if (const QString problem = OutputIsInputProblem(path, {document_.HasFile() ? document_.Path() : QString()});
        !problem.isEmpty()) {
        program_.Msg().Show(problem, Messages::Buttons::OK, Messages::Icon::Exclamation);
        return false;
    }
    const QString reason = WriteFileBytes(path, text.toUtf8());
    if (reason.isEmpty())
        return true;
    program_.Msg().Show(QStringLiteral("The file ") + path + QStringLiteral(" cannot be written. ") + reason,
                        Messages::Buttons::OK, Messages::Icon::Exclamation);
    return false;
}

StageWindow* SongWindow::ViewStage()
{
    CopyTitleBoxesToSong();
    // An empty or blank title falls back to the window's caption.
    const QString title = song_.SongTitle.trimmed().isEmpty() ? Caption() : song_.SongTitle.trimmed();
    // The stage gets a single-song set, starting at index 0, and this window to return to.
    return StageWindow::Open(program_, {StageSong{title, song_, AlbumEntry()}}, 0, this);
}
