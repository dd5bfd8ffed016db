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

    const std::optional<QString> edited = NotepadDialog::EditText(program_, text, this);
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
    const Messages::Answer answer = program_.Msg().Show(
        QStringLiteral("The file you are opening is not Melvano type.\r\n"
                       "Do you prefer to use the Text to Melvano convert tools?"),
        Messages::Buttons::YesNo, Messages::Icon::None, QStringLiteral("Warning"));
    if (answer == Messages::Answer::Yes)
        ViewTextFormat();
}
