#include "gui/song/SongWindow.h"

#include "gui/song/LineBox.h"
#include "gui/notepad/NotepadDialog.h"
#include "platform/Messages.h"
#include "app/Program.h"
#include "song/SongFile.h"

void SongWindow::ViewTextFormat()
{
    CopyTitleBoxesToSong();
    const QString text = WriteSongText(song_, program_.ChordTypes, WriterSwitches{true, false, false});

    TakeTextFormat(NotepadDialog::EditText(program_, text, this));
}

void SongWindow::TakeTextFormat(const std::optional<QString>& edited)
{
    if (!edited)
        return;
    TakeUndoSnapshot();
    // The text holds every chord definition of the song: read back, they would otherwise
    // stand twice. The reader starts as it does for a file.
    song_.ChordDefs.clear();
    song_.DefineOrderNew = false;
    ReadSongText(song_, *edited, program_.ChordTypes, program_.Msg());
    MarkModified();
    loading_ = true;
    tTitle_->setText(song_.SongTitle);
    tSubTitle_->setText(song_.SongSubTitle);
    loading_ = false;
    state_ = EditorState();
    state_.CollectChords = true;
    PaintPage();
}

void SongWindow::OfferConversion()
{
    // Once per window, however often it was activated before the question came up.
    if (song_.LooksLikeSong)
        return;
    song_.LooksLikeSong = true;
    const Messages::Answer answer =
        program_.Msg().Show(QStringLiteral("The file you are opening is not Melvano type.\r\n"
                                           "Do you prefer to use the Text to Melvano convert tools?"),
                            Messages::Buttons::YesNo, Messages::Icon::None, QStringLiteral("Warning"));
    if (answer != Messages::Answer::Yes)
        return;
    // The sheet as the file held it, converted whole; the notepad's Undo shows it unconverted.
    if (song_.SheetText.isEmpty()) {
        ViewTextFormat();
        return;
    }
    const QString sheet = std::exchange(song_.SheetText, QString());
    TakeTextFormat(NotepadDialog::EditConvertedSheet(program_, sheet, this));
}
