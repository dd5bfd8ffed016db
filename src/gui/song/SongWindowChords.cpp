// Chords on the page of a song window: the chord window, the recent-chords popup, the chord
// labels that drag, play and edit, the Insert menu, transpose, replace and the undo history.
#include "gui/song/SongWindow.h"
#include "song/SongFile.h"

#include "app/Program.h"
#include "editing/ChordPlacement.h"
#include "editing/Transpose.h"
#include "gui/song/ChordDialog.h"
#include "gui/song/ChordLabel.h"
#include "gui/song/ChordPicture.h"
#include "gui/song/LineBox.h"
#include "gui/song/RecentChordsPopup.h"
#include "gui/song/ReplaceChordsDialog.h"
#include "gui/song/SongWindowHost.h"
#include "gui/song/TransposeDialog.h"
#include "app/ProgramPrint.h"
#include "platform/Messages.h"
#include "theory/ChordSymbol.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>

using namespace ChordPlacement;

// Adds Redo, Replace Chords, Transpose and the three caret-chord commands to the Edit menu it is
// given. It then builds the Insert menu: Chord, plus one entry per directive item. The Insert menu
// is created without a Qt parent, so the caller has to take it over.
QMenu* SongWindow::CreateChordMenus(QMenu* edit)
{
    redoAction_ = new QAction(QStringLiteral("&Redo"), edit);
    redoAction_->setObjectName(QStringLiteral("mnuERedo"));
    redoAction_->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    // With this context the shortcut only works while the focus is inside this window. The action
    // therefore also has to be added to the window itself, so that Ctrl+Shift+Z works in any line
    // box without opening the menu.
    redoAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(redoAction_);
    const QList<QAction*> actions = edit->actions();
    // Redo goes before the second entry, so it follows the first one. With fewer than two entries,
    // a null position appends it at the end.
    edit->insertAction(actions.size() > 1 ? actions[1] : nullptr, redoAction_);
    connect(redoAction_, &QAction::triggered, this, &SongWindow::EditRedo);
    edit->addSeparator();
    connect(AddAction(edit, QStringLiteral("mnuEReplaceChords"), QStringLiteral("Replace C&hords ...")),
            &QAction::triggered, this, &SongWindow::EditReplaceChords);
    connect(AddAction(edit, QStringLiteral("mnuETranspose"), QStringLiteral("Tr&anspose ...")), &QAction::triggered,
            this, &SongWindow::EditTranspose);
    edit->addSeparator();
    connect(AddAction(edit, QStringLiteral("mnuEDeleteChord"), QStringLiteral("Delete Chor&d at Caret"),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)),
            &QAction::triggered, this, &SongWindow::DeleteChordAtCaret);
    connect(AddAction(edit, QStringLiteral("mnuEChordLeft"), QStringLiteral("Move Chord Le&ft"),
                      QKeySequence(Qt::ALT | Qt::Key_Left)),
            &QAction::triggered, this, [this] { MoveChordAtCaret(-1); });
    connect(AddAction(edit, QStringLiteral("mnuEChordRight"), QStringLiteral("Move Chord Ri&ght"),
                      QKeySequence(Qt::ALT | Qt::Key_Right)),
            &QAction::triggered, this, [this] { MoveChordAtCaret(1); });

    auto* insert = new QMenu(QStringLiteral("&Insert"));
    insert->setObjectName(QStringLiteral("mnuInsert"));
    connect(AddAction(insert, QStringLiteral("mnuIChord"), QStringLiteral("C&hord"),
                      QKeySequence(QStringLiteral("Ctrl+K"))),
            &QAction::triggered, this, &SongWindow::InsertChordCommand);
    // Each item is captured by value, so every lambda keeps its own directive after the loop
    // variable is gone.
    for (const DirectiveItem& item : DirectiveItems())
        connect(AddAction(insert, item.Name, item.Caption), &QAction::triggered, this,
                [this, item] { InsertDirective(item); });
    return insert;
}

// The caret is read from the current box on screen rather than from the song, so a snapshot taken
// mid-typing keeps where the user stands.
SongSnapshot SongWindow::SnapshotNow() const
{
    SongSnapshot s;
    s.Lines = song_.Lines;
    s.Title = song_.SongTitle;
    s.SubTitle = song_.SongSubTitle;
    s.TopLine = state_.TopLine;
    s.LastShownLine = state_.LastShownLine;
    s.CurrentBox = state_.CurrentBox;
    s.Caret = Caret(state_.CurrentBox);
    s.ActiveLine = song_.ActiveLine;
    s.ActiveChord = song_.ActiveChord;
    return s;
}

// The lines come first, and KeepALine right after them, so that even a snapshot without lines
// leaves the page a line to type in before the state and the boxes are set.
void SongWindow::Restore(const SongSnapshot& s)
{
    song_.Lines = s.Lines;
    KeepALine();
    state_.TopLine = s.TopLine;
    state_.LastShownLine = s.LastShownLine;
    state_.CurrentBox = s.CurrentBox;
    song_.ActiveLine = s.ActiveLine;
    song_.ActiveChord = s.ActiveChord;
    // The title boxes follow without counting as a change of their own.
    const bool wasLoading = std::exchange(loading_, true);
    // The box is only written when its text differs, so a title that did not change keeps its
    // caret and selection.
    if (tTitle_->text() != s.Title)
        tTitle_->setText(s.Title);
    if (tSubTitle_->text() != s.SubTitle)
        tSubTitle_->setText(s.SubTitle);
    // The song's titles are set directly, because edits made while loading_ is set are not copied
    // to the song by the boxes.
    song_.SongTitle = s.Title;
    song_.SongSubTitle = s.SubTitle;
    loading_ = wasLoading;
    // Back where the file stands (what saving would write is what was read or last saved),
    // the song is unchanged again, as in a text editor.
    document_.SetModified(savedText_.isNull() || SongFileTextOf(song_, program_.ChordTypes).Text != savedText_);
    setWindowModified(document_.Modified());
    RefreshUndoActions();
    // The page is painted before the focus is set, so the box for the restored CurrentBox exists
    // and shows its line.
    PaintPage();
    FocusBox(state_.CurrentBox, s.Caret);
}

// Restore compares against this: the file text of the song as it stands at load or save.
void SongWindow::NoteSavedPoint()
{
    savedText_ = SongFileTextOf(song_, program_.ChordTypes).Text;
}

// Undo goes through SetUndoEnabled; the Redo action is null until CreateChordMenus has run.
void SongWindow::RefreshUndoActions()
{
    SetUndoEnabled(history_.CanUndo());
    if (redoAction_)
        redoAction_->setEnabled(history_.CanRedo());
}

void SongWindow::EditRedo()
{
    SongSnapshot restore;
    // The present song is handed to the history along with the request. Nothing changes unless
    // Redo reports a step to take.
    if (history_.Redo(SnapshotNow(), restore))
        Restore(restore);
}

bool SongWindow::RedoEnabled() const
{
    // False before the menus exist, as well as when there is nothing to redo.
    return redoAction_ && redoAction_->isEnabled();
}

void SongWindow::EditTranspose()
{
    // Box, caret and lyric focus are taken before the modal dialog moves the focus, so they can be
    // given back after it.
    const int b = state_.CurrentBox;
    const int caret = Caret(b);
    const bool lyricFocus = state_.LyricFocus;
    TransposeDialog dialog(this, CapoChoicesForSong());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // A capo fret takes precedence over transposing. A zero amount with no target key leaves the
    // song as it is.
    if (ok && dialog.CapoFret() > 0)
        PutCapo(dialog.CapoFret());
    else if (ok && (dialog.Amount() != 0 || !dialog.TargetKey().isEmpty()))
        Transpose(dialog.Amount(), dialog.TargetKey());
    MarkModified();
    if (lyricFocus)
        ReturnFromDialog(state_.CurrentBox > 0 ? state_.CurrentBox : b, caret);
}

// Returns no capo choices for piano. For fretted instruments, isOpen decides per chord name and
// ChordOps::CapoChoices builds the list from it.
QList<ChordOps::CapoChoice> SongWindow::CapoChoicesForSong() const
{
    // A chord is open on the chosen instrument when its shape stands at the nut, within three
    // frets, with a string sounding open.
    const PrintContext context = PrintContextFor(program_).ForSong(song_);
    if (context.Options.Piano())
        return {};
    FingeringTables tables = context.Fingerings();
    // The song's own instrument definitions replace those of the printing context's tables.
    tables.InstrumentDefs = song_.InstrumentDefs;
    const auto isOpen = [&](const QString& name) {
        const DiagramDecision d = DecideDiagram(tables, ParseChord(name), song_.ChordDefs);
        // A chord with no diagram, a shape not based at the nut, or a barre is never open.
        if (d.Source == DiagramSource::NotFound || d.Shape.BaseFret != 0 || d.Shape.Barre)
            return false;
        bool open = false;
        for (int s = 1; s <= d.Shape.Strings; ++s) {
            // A negative fret is a string that does not sound, so it neither blocks nor counts.
            // Otherwise only the low four bits are read as the fret. For example, frets 0 2 2 1 0
            // 0 stay within 3 and have open strings, so the chord is open; any fret of 4 or more
            // rejects it.
            const int f = d.Shape.Frets[s] < 0 ? -1 : (d.Shape.Frets[s] & 15);
            if (f > 3)
                return false;
            open = open || f == 0;
        }
        return open;
    };
    return ChordOps::CapoChoices(song_, isOpen);
}

void SongWindow::PutCapo(int fret)
{
    // One undo step: the chords moved down and the capo line.
    TakeUndoSnapshot();
    ChordOps::PutCapo(song_, fret, program_.Msg());
    MarkModified();
    PaintPage();
}

// Returning before the snapshot means an empty request does not leave an undo step that changes
// nothing.
void SongWindow::Transpose(int n, const QString& targetKey)
{
    if (n == 0 && targetKey.isEmpty())
        return;
    TakeUndoSnapshot();
    // The wait cursor covers the whole transposition and is always restored afterwards.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ChordOps::Transpose(song_, qint16(n), program_.Msg(), targetKey);
    QApplication::restoreOverrideCursor();
    MarkModified();
    PaintPage();
}

// The dialog does not block and stays open. Each replace acts on whichever song window the host
// reports as active when the user asks. If the host has none, it falls back to this window,
// through a QPointer that is null once this window is gone.
void SongWindow::EditReplaceChords()
{
    QPointer<SongWindow> self(this);
    SongWindowHost* host = owner_;
    auto* dialog = new ReplaceChordsDialog(
        program_.Msg(),
        [self, host](const QString& find, const QString& replacement) {
            SongWindow* target = host ? host->ActiveSongWindow() : nullptr;
            if (!target)
                target = self.data();
            if (target)
                target->ReplaceChords(find, replacement);
        },
        this);
    // The Window flag makes the dialog a top-level window of its own, while it is still deleted
    // with this song window.
    dialog->setWindowFlag(Qt::Window);
    dialog->setModal(false);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void SongWindow::ReplaceChords(const QString& find, const QString& replacement)
{
    TakeUndoSnapshot();
    ChordOps::ReplaceChords(song_, find, replacement, program_.ChordNotation, program_.Msg());
    MarkModified();
    PaintPage();
}

void SongWindow::InsertChordCommand()
{
    // Only a line box showing a song line can take a chord; BoxLine gives 0 for any other box.
    if (!state_.LyricFocus || BoxLine(state_.CurrentBox) == 0)
        return;
    const int b = state_.CurrentBox;
    const int caret = Caret(b);
    // A chord already on this syllable is edited rather than another stacked on it.
    if (const int m = ChordAtCaret()) {
        EditChordOfLabel(BoxLine(b), m);
        return;
    }
    ChordDialog dialog(program_, song_, this);
    dialog.Init(QString());
    const ChordDialog::Outcome outcome = dialog.Run();
    // CurrentBox is set back because the focus moved while the dialog was open. The caret is
    // restored before InsertChord, which reads the caret from the box.
    state_.CurrentBox = b;
    ReturnFromDialog(b, caret);
    if (outcome == ChordDialog::Chosen)
        InsertChord(dialog.Text());
}

// Returns the 1-based number of the first chord mark whose position equals the caret. With marks
// at 0 and 5 and the caret at 5, the result is 2.
int SongWindow::ChordAtCaret() const
{
    if (!state_.LyricFocus)
        return 0;
    const int n = BoxLine(state_.CurrentBox);
    if (n == 0)
        return 0;
    const int caret = Caret(state_.CurrentBox);
    const QList<ChordMark>& marks = song_.Lines[n - 1].Chords;
    for (int m = 1; m <= marks.size(); ++m)
        if (marks[m - 1].Position == caret)
            return m;
    return 0;
}

// Beeps when no chord stands at the caret. Otherwise the chord is removed in one undo step and the
// caret returns to where it was after the repaint.
void SongWindow::DeleteChordAtCaret()
{
    const int m = ChordAtCaret();
    if (m == 0) {
        QApplication::beep();
        return;
    }
    const int b = state_.CurrentBox;
    const int caret = Caret(b);
    TakeUndoSnapshot();
    song_.RemoveChord(BoxLine(b), m);
    MarkModified();
    PaintPage();
    FocusBox(b, caret);
}

void SongWindow::MoveChordAtCaret(int step)
{
    const int m = ChordAtCaret();
    const int b = state_.CurrentBox;
    const int n = BoxLine(b);
    // With no chord at the caret, to becomes -1 and the command beeps, so Lines[n - 1] is only
    // read when ChordAtCaret found a line. The upper bound keeps positions within a 16-bit
    // integer. For example, a chord at 0 moved left gives -1, which is refused.
    const int to = m ? song_.Lines[n - 1].Chords[m - 1].Position + step : -1;
    if (to < 0 || to > 32767) {
        QApplication::beep();
        return;
    }
    TakeUndoSnapshot();
    // Past the end of the lyric the line gets the one blank the chord needs.
    ChordPlacement::DropChord(song_, n, m, to);
    MarkModified();
    PaintPage();
    // The caret goes with the chord, so that the same key moves it on.
    FocusBox(b, to);
}

// Does nothing on a box without a song line. The chord goes in at the box's caret, and the caret
// stays there afterwards.
void SongWindow::InsertChord(const QString& text)
{
    const int b = state_.CurrentBox;
    const int n = BoxLine(b);
    if (n == 0)
        return;
    const int caret = Caret(b);
    TakeUndoSnapshot();
    ChordPlacement::InsertChord(song_, n, caret, text);
    MarkModified();
    PaintPage();
    FocusBox(state_.CurrentBox, caret);
}

void SongWindow::InsertDirective(const DirectiveItem& item)
{
    const int b = std::max(state_.CurrentBox, 1);
    int n = BoxLine(b);
    if (n == 0)
        n = 1;
    // Every line inserted can be taken back, page and column breaks too.
    TakeUndoSnapshot();
    ChordPlacement::InsertDirective(song_, n, item);
    MarkModified();
    PaintPage();
    // The caret goes to the start of the current line only when a lyric had the focus, so a title
    // box keeps its own.
    if (state_.LyricFocus)
        FocusBox(state_.CurrentBox, 0);
}

// The popup and its two connections are created once, so later right clicks do not connect twice.
// Each handler returns the focus to the line before inserting, since the popup took it. The chord
// list is rebuilt on every call from the song's last chords, each shown in the program's notation.
void SongWindow::ChordPopup(int b, QPoint globalPos)
{
    if (BoxLine(b) == 0)
        return;
    state_.CurrentBox = b;
    state_.LyricFocus = true;
    if (!popup_) {
        popup_ = new RecentChordsPopup(this);
        connect(popup_, &RecentChordsPopup::chordChosen, this, [this](const QString& chord) {
            FocusBox(state_.CurrentBox, Caret(state_.CurrentBox));
            InsertChord(chord);
        });
        connect(popup_, &RecentChordsPopup::insertChordRequested, this, [this] {
            FocusBox(state_.CurrentBox, Caret(state_.CurrentBox));
            InsertChordCommand();
        });
    }
    popup_->LabelReset();
    for (const QString& chord : PopupChords(song_.LastChords))
        popup_->LabelAdd(chord, ShownChord(chord, program_.ChordNotation));
    popup_->Paint(globalPos);
}

LabelMark SongWindow::LabelMarkOf(int k) const
{
    if (k < 1 || k > int(labelMarks_.size()) || k > labelsUsed_)
        return {};
    const LabelMark mark = labelMarks_[k - 1];
    if (mark.Line < 1 || mark.Line > song_.Lines.size() || mark.Mark < 1 ||
        mark.Mark > song_.Lines[mark.Line - 1].Chords.size())
        return {};
    return mark;
}

// Searches only the boxes in use; 0 when line n is not on the page.
int SongWindow::BoxOfLine(int n) const
{
    for (int b = 1; b <= boxesUsed_; ++b)
        if (T(b)->LineNo == n)
            return b;
    return 0;
}

// labelBusy_ is raised for the length of the handling and lowered at the end.
void SongWindow::ChordLabelReleased(int k, Qt::MouseButton button, int dx)
{
    const LabelMark mark = LabelMarkOf(k);
    if (mark.Line == 0)
        return;
    ++labelBusy_;
    song_.ActiveLine = qint16(mark.Line);
    song_.ActiveChord = qint16(mark.Mark);
    const SongLine& line = song_.Lines[mark.Line - 1];
    if (const int b = BoxOfLine(mark.Line)) {
        state_.CurrentBox = b;
        state_.LyricFocus = true;
        // The caret is limited to the lyric's length, because a chord can stand past the end of
        // the text.
        FocusBox(b, std::min<int>(int(line.Text.size()), line.Chords[mark.Mark - 1].Position));
    }
    // A right click edits the chord. A left release moved by at least 30 twips drags it: at 15
    // twips per pixel, dx = 2 gives 30 and drags, while dx = 1 gives 15, which plays the chord
    // instead.
    if (button == Qt::RightButton)
        EditChordOfLabel(mark.Line, mark.Mark);
    else if (button == Qt::LeftButton && std::abs(ToTwips(dx)) >= 30)
        DragChordOfLabel(k, mark.Line, mark.Mark, dx);
    else if (button == Qt::LeftButton) {
        PaintPage(); // a label nudged by less than the threshold goes back
        PlayChordOfLabel(mark.Line, mark.Mark);
    }
    --labelBusy_;
}

// The dialog starts from the chord's present text. Choosing a chord replaces its text; DeleteChord
// removes it; each change is its own undo step. The caret taken before the dialog is given back
// afterwards.
void SongWindow::EditChordOfLabel(int n, int m)
{
    const int b = state_.CurrentBox;
    const int caret = Caret(b);
    ChordDialog dialog(program_, song_, this);
    dialog.Init(song_.Lines[n - 1].Chords[m - 1].Chord, true);
    const ChordDialog::Outcome outcome = dialog.Run();
    MarkModified();
    if (outcome == ChordDialog::Chosen) {
        TakeUndoSnapshot();
        song_.SetChordText(n, m, dialog.Text());
        MarkModified();
        PaintPage();
    } else if (outcome == ChordDialog::DeleteChord) {
        TakeUndoSnapshot();
        song_.RemoveChord(n, m);
        MarkModified();
        PaintPage();
    }
    ReturnFromDialog(state_.CurrentBox > 0 ? state_.CurrentBox : b, caret);
}

void SongWindow::ReturnFromDialog(int b, int caret)
{
    // The window that opened the dialog is the active one again, with the line's caret.
    if (QWidget* top = window(); top && !top->isActiveWindow())
        top->activateWindow();
    FocusBox(b, caret);
}

// Builds a text layout in the box's font to find which character the label was dropped on. If the
// line is not in a box on the page, the repaint only puts the label back.
void SongWindow::DragChordOfLabel(int k, int n, int m, int dx)
{
    auto* label = static_cast<ChordLabel*>(labels_[k - 1]);
    const int b = BoxOfLine(n);
    PageBox* box = T(b);
    if (!box) {
        PaintPage();
        return;
    }
    const SongLine& line = song_.Lines[n - 1];
    // StartLeft plus the pixel offset gives where the label was let go, converted to twips like
    // every other page coordinate.
    const double labelLeft = ToTwips(label->StartLeft() + dx);
    // Widths as the box draws its text, the blanks after it included.
    QTextLayout layout(line.Text + QString(kDropBlanks, QLatin1Char(' ')), box->font());
    QTextOption option = layout.textOption();
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    // The box's scroll is subtracted, so that character 0 is measured from where the text really
    // starts on screen.
    const double boxLeft = ToTwips(box->x() - box->ShownScroll());
    const int j = DropPosition(
        int(line.Text.size()), [&](int chars) { return ToTwips(textLine.cursorToX(chars)); }, boxLeft, labelLeft);
    TakeUndoSnapshot();
    // DropChord returns the chord's number after the move, which can change as the line's marks
    // are reordered. That number becomes the active chord.
    const int moved = DropChord(song_, n, m, j);
    song_.ActiveChord = qint16(moved);
    MarkModified();
    PaintPage();
    FocusBox(state_.CurrentBox, std::min<int>(j, int(song_.Lines[n - 1].Text.size())));
}

void SongWindow::PlayChordOfLabel(int n, int m)
{
    // A chord text beginning with an apostrophe is not played. A text that does not parse shows a
    // message instead.
    const QString text = song_.Lines[n - 1].Chords[m - 1].Chord;
    if (text.startsWith(QLatin1Char('\'')))
        return;
    const ChordSymbol chord = ParseChord(text);
    if (!chord.IsValid()) {
        program_.Msg().Show(QStringLiteral("Inválid Chord"));
        return;
    }
    // Plays the diagram that drawing the chord picture decided on, with the song's own chord
    // definitions.
    PlayDiagram(program_, DrawChordPicture(program_, chord, song_.ChordDefs, &song_).Decision);
}

void SongWindow::ShowChordTip(int k, QPoint globalPos)
{
    const LabelMark mark = LabelMarkOf(k);
    if (mark.Line == 0)
        return;
    const QString text = song_.Lines[mark.Line - 1].Chords[mark.Mark - 1].Chord;
    // The tip is built once: a picture and a caption inside a tooltip-flagged label. Both children
    // are found again by object name on every call.
    if (!chordTip_) {
        chordTip_ = new QLabel(this, Qt::ToolTip);
        chordTip_->setObjectName(QStringLiteral("chordTip"));
        auto* layout = new QVBoxLayout(chordTip_);
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("tipPicture"));
        auto* caption = new QLabel;
        caption->setObjectName(QStringLiteral("tipText"));
        layout->addWidget(picture);
        layout->addWidget(caption);
        chordTip_->setStyleSheet(QStringLiteral("QLabel#chordTip { background: #ffffe1; border: 1px solid #777; }"));
    }
    auto* picture = chordTip_->findChild<QLabel*>(QStringLiteral("tipPicture"));
    auto* caption = chordTip_->findChild<QLabel*>(QStringLiteral("tipText"));
    const QString hint = QStringLiteral("Click for Sound, Drag for Move or Right Mouse Button for Edit");
    // A text label gets only the hint. A chord gets its diagram, then the fingering source line
    // above the hint.
    if (IsTextLabel(text)) {
        picture->hide();
        caption->setText(hint);
    } else {
        const ChordPicture drawn = DrawChordPicture(program_, ParseChord(text), song_.ChordDefs, &song_);
        picture->setPixmap(QPixmap::fromImage(drawn.Image));
        picture->show();
        caption->setText(FingeringSourceText(drawn.Decision.Source) + QStringLiteral("\n") + hint);
    }
    chordTip_->adjustSize();
    // The offset keeps the tip clear of the mouse pointer.
    chordTip_->move(globalPos + QPoint(12, 16));
    chordTip_->show();
}

void SongWindow::HideChordTip()
{
    // Before the first tip was shown there is nothing to hide.
    if (chordTip_)
        chordTip_->hide();
}
