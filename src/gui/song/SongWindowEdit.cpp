// Keys and Edit commands of a song window, mapped onto the line operations.
#include "gui/song/SongWindow.h"

#include "editing/PageView.h"

#include "editing/LineOps.h"
#include "gui/song/LineBox.h"
#include "app/Program.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

// Number of selected characters, or 0 with no selection; callers pass it to LineOps as the length
// removed before text goes in or is deleted.
int SelectionLength(const PageBox* box)
{
    return box->hasSelectedText() ? int(box->selectedText().size()) : 0;
}

// Text typed or pasted into a one-line box: line ends become blanks.
QString OneLine(QString text)
{
    // The pair "\r\n" is replaced first so that it becomes one blank, not two; any lone '\r' or
    // '\n' left then becomes a blank of its own.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

// Boxes are numbered from 1; an index out of range, 0 included, gives null, so every caller has to
// check the result.
PageBox* SongWindow::T(int b) const
{
    return b >= 1 && b <= int(boxes_.size()) ? boxes_[b - 1] : nullptr;
}

QLabel* SongWindow::L(int k) const
{
    return k >= 1 && k <= int(labels_.size()) ? labels_[k - 1] : nullptr;
}

// Gives 0 when there is no box or when its LineNo is outside the song, so callers can treat 0 as
// "no line here".
int SongWindow::BoxLine(int b) const
{
    const PageBox* box = T(b);
    return box && box->LineNo >= 1 && box->LineNo <= song_.Lines.size() ? box->LineNo : 0;
}

// With a selection the caret counts as its start, so typed or deleted text replaces the selection
// from there.
int SongWindow::Caret(int b) const
{
    const PageBox* box = T(b);
    if (!box)
        return 0;
    return box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
}

void SongWindow::ShowLine(PageBox* box, int caret)
{
    // A line that has a section caption shows the caption instead of its text. The text is only
    // set when it differs, and the caret is placed in every case, even for a box with no valid
    // line.
    if (box->LineNo >= 1 && box->LineNo <= song_.Lines.size()) {
        const SongLine& line = song_.Lines[box->LineNo - 1];
        const QString caption = PageView::SectionCaption(line);
        const QString& text = caption.isEmpty() ? line.Text : caption;
        if (box->text() != text)
            box->setText(text);
    }
    box->setCursorPosition(caret);
}

void SongWindow::FocusFirstLine()
{
    // The state is recorded before FocusBox, so it holds even when MayTakeFocus refuses the focus.
    state_.CurrentBox = 1;
    state_.LyricFocus = true;
    FocusBox(1, 0);
}

void SongWindow::FocusBox(int b, int caret)
{
    PageBox* box = T(b);
    // A hidden box, or one without a line, gets neither the focus nor a caret.
    if (!box || box->isHidden() || box->LineNo == 0)
        return;
    if (MayTakeFocus())
        box->setFocus(Qt::OtherFocusReason);
    // The caret is moved even when the focus was not taken.
    box->setCursorPosition(caret);
}

SongWindow::FocusMemo SongWindow::SaveFocus() const
{
    FocusMemo memo;
    memo.CurrentBox = state_.CurrentBox;
    memo.LyricFocus = state_.LyricFocus;
    // With the lyrics focused the memo keeps the current line box; otherwise it keeps the subtitle
    // if it has the focus, else the title. A caret is stored only when the widget is a PageBox.
    memo.Widget = state_.LyricFocus ? static_cast<QWidget*>(T(state_.CurrentBox)) : ActiveTitleBox();
    if (auto* box = qobject_cast<PageBox*>(memo.Widget))
        memo.Caret = box->cursorPosition();
    return memo;
}

void SongWindow::RestoreFocus(const FocusMemo& memo)
{
    if (!memo.LyricFocus) {
        if (auto* title = qobject_cast<PageBox*>(memo.Widget); title && MayTakeFocus()) {
            title->setFocus(Qt::OtherFocusReason);
            title->setCursorPosition(memo.Caret);
        }
        return;
    }
    // A line that no longer fits hands the focus to the last line shown, as a paint does.
    const int b = std::min(memo.CurrentBox, boxesUsed_);
    state_.CurrentBox = b;
    FocusBox(b, b == memo.CurrentBox ? memo.Caret : Caret(b));
}

void SongWindow::TakeBackLineFocus()
{
    // A zero timer runs after the current event is done. If the lyrics should have the focus but a
    // title box took it, the focus goes back to the current box, clamped to the boxes used.
    QTimer::singleShot(0, this, [this] {
        if (!state_.LyricFocus || !(tTitle_->hasFocus() || tSubTitle_->hasFocus()))
            return;
        state_.CurrentBox = std::min(state_.CurrentBox, boxesUsed_);
        FocusBox(state_.CurrentBox, Caret(state_.CurrentBox));
    });
}

bool SongWindow::BoxKey(PageBox* box, QKeyEvent* event)
{
    // The marker is synced after every key, since the handler may have marked the document
    // modified.
    const bool handled = HandleBoxKey(box, event);
    SyncModifiedMarker();
    return handled;
}

void SongWindow::MarkModified()
{
    document_.SetModified(true);
    setWindowModified(true);
}

void SongWindow::SyncModifiedMarker()
{
    if (isWindowModified() != document_.Modified())
        setWindowModified(document_.Modified());
}

bool SongWindow::HandleBoxKey(PageBox* box, QKeyEvent* event)
{
    // Only line boxes (index 1 and up) showing a line of the song are handled; any other key is
    // returned unhandled.
    const int b = box->Index();
    const int n = box->LineNo;
    if (b < 1 || n < 1 || n > song_.Lines.size())
        return false;
    const bool textLine = LineOps::IsTextLine(song_.Lines[n - 1]);
    // The keypad flag is masked out, so keypad Enter and keypad digits count as the plain keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Only Ctrl alone reaches this branch; Ctrl+Shift and other mixes go on to the checks below.
    // Any other Ctrl key marks the window modified and is left unhandled here.
    if (mods == Qt::ControlModifier) {
        // Ctrl by itself changes nothing: it is how Ctrl+O, Ctrl+P ... begin, and a window
        // only looked at must not ask to be saved.
        if (event->key() == Qt::Key_Control)
            return true;
        MarkModified();
        return false;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: InsertCR(b); return true;
    case Qt::Key_Up: UpKey(b); return true;
    case Qt::Key_Down: DownKey(b); return true;
    case Qt::Key_PageUp: PageUp(); return true;
    case Qt::Key_PageDown: PageDown(); return true;
    // On a line that is not a text line, Backspace is swallowed without changing anything.
    case Qt::Key_Backspace:
        if (textLine) {
            MarkModified();
            BackSpace(b);
        }
        return true;
    // Tab keys are always swallowed, so they never leave the box; they mark the window modified
    // only on text lines.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (textLine)
            MarkModified();
        return true;
    default: break;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    // Meta, or Alt without Ctrl, leaves the key unhandled. Ctrl+Alt goes on, so the text it
    // produces is typed.
    if (mods & Qt::MetaModifier || (mods & Qt::AltModifier && !(mods & Qt::ControlModifier)))
        return false;
    // Control characters and DEL are swallowed and not inserted.
    if (text.at(0).unicode() < 32 || text.at(0).unicode() == 127) {
        if (textLine)
            MarkModified();
        return true;
    }
    // Printable text on a line that is not a text line is swallowed and the line stays as it is.
    if (!textLine)
        return true;
    // The snapshot is tagged with the line's group, so keystrokes on one line go together until a
    // command ends the group.
    TakeUndoSnapshot(QStringLiteral("line %1").arg(n));
    const LineOps::EditResult r = LineOps::TypeText(song_, n, Caret(b), SelectionLength(box), text);
    // Only an in-line result updates the box here; other results change nothing on screen.
    if (r.What == LineOps::EditResult::InLine) {
        state_.CurrentBox = b;
        ShowLine(box, r.Caret);
        DelayPaintPage(100);
    }
    return true;
}

void SongWindow::BoxGotFocus(PageBox* box)
{
    // A negative index is the focus holder, 0 a title box, and 1 and up a line box.
    const int index = box->Index();
    if (index < 0)
        return; // the focus holder
    if (index == 0) {
        // Focus moves caused by a paint leave the lyric/title state alone.
        if (!painting_)
            state_.LyricFocus = false;
        return;
    }
    // While painting, only the box that is already current may claim the focus.
    if (painting_ && index != state_.CurrentBox)
        return;
    state_.CurrentBox = index;
    state_.LyricFocus = true;
}

void SongWindow::BoxEdited(PageBox* box)
{
    const int n = box->LineNo;
    if (box->Index() < 1 || n < 1 || n > song_.Lines.size())
        return;
    SongLine& line = song_.Lines[n - 1];
    const QString before = line.Text;
    const QString after = box->text();
    if (before == after)
        return;
    TakeUndoSnapshot(QStringLiteral("line %1").arg(n));
    // The change as one replacement. The caret, which stands after what was inserted or
    // where text was removed, tells which of several equal letters went.
    const qsizetype delta = after.size() - before.size();
    const qsizetype caret = box->cursorPosition();
    // Example: "abc" becomes "abXc" with caret 3, so delta is 1 and start is 2. The prefix "ab"
    // matches and "c" matches "c", which gives ReplaceText(line, 2, 0, "X"). For "aab" becoming
    // "ab" with caret 1, start is 1 and one letter is removed at 1.
    const qsizetype start = delta > 0 ? caret - delta : caret;
    if (start >= 0 && start <= std::min(before.size(), after.size()) &&
        QStringView(before).left(start) == QStringView(after).left(start) &&
        QStringView(before).mid(start + std::max<qsizetype>(-delta, 0)) ==
            QStringView(after).mid(start + std::max<qsizetype>(delta, 0))) {
        LineOps::ReplaceText(line, int(start), int(std::max<qsizetype>(-delta, 0)),
                             after.mid(start, std::max<qsizetype>(delta, 0)));
    } else {
        // Fallback: the longest common prefix, then a common suffix that never overlaps it in the
        // shorter string. "abcd" becoming "aXd" gives prefix 1 and suffix 1, so two letters at 1
        // are replaced by "X".
        qsizetype prefix = 0;
        const qsizetype shorter = std::min(before.size(), after.size());
        while (prefix < shorter && before[prefix] == after[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
            ++suffix;
        LineOps::ReplaceText(line, int(prefix), int(before.size() - prefix - suffix),
                             after.mid(prefix, after.size() - prefix - suffix));
    }
    MarkModified();
    state_.CurrentBox = box->Index();
    DelayPaintPage(100);
}

void SongWindow::BoxScrolled(PageBox* box)
{
    // The chords of the line move with its text; a repaint already asked for will do.
    if (box->Index() >= 1 && !painting_ && !timer_->isActive())
        DelayPaintPage(0);
}

void SongWindow::BackSpace(int b)
{
    PageBox* box = T(b);
    const int n = BoxLine(b);
    if (!box || n == 0)
        return;
    const bool inLine = box->cursorPosition() > 0 || box->hasSelectedText();
    if (inLine || n > 1)
        TakeUndoSnapshot(inLine ? QStringLiteral("line %1").arg(n) : QString());
    const LineOps::EditResult r = LineOps::BackSpace(song_, n, box->cursorPosition(), Caret(b), SelectionLength(box));
    if (r.What == LineOps::EditResult::InLine) {
        state_.CurrentBox = b;
        ShowLine(box, r.Caret);
        DelayPaintPage(100);
    } else if (r.What == LineOps::EditResult::Joined) {
        // When the join goes into a line above box 1, the page first scrolls up one line so that
        // the joined line lands in box 1.
        if (b == 1) {
            UpKey(1);
            state_.CurrentBox = 1;
        } else {
            state_.CurrentBox = b - 1;
        }
        PaintPage();
        FocusBox(state_.CurrentBox, r.Caret);
    }
}

void SongWindow::Delete(int b)
{
    PageBox* box = T(b);
    const int n = BoxLine(b);
    if (!box || n == 0)
        return;
    // A Joined result means the next line was pulled into this one; the box stays current and gets
    // the returned caret after the repaint.
    const LineOps::EditResult r = LineOps::Delete(song_, n, box->cursorPosition());
    if (r.What == LineOps::EditResult::InLine) {
        state_.CurrentBox = b;
        ShowLine(box, r.Caret);
        DelayPaintPage(100);
    } else if (r.What == LineOps::EditResult::Joined) {
        state_.CurrentBox = b;
        PaintPage();
        FocusBox(b, r.Caret);
    }
}

void SongWindow::InsertCR(int b)
{
    const int n = BoxLine(b);
    if (n == 0)
        return;
    // The page is repainted before DownKey, so the new line has a box to move into; the caret goes
    // to its start.
    TakeUndoSnapshot();
    LineOps::InsertCR(song_, n, Caret(b));
    PaintPage();
    DownKey(b);
    FocusBox(state_.CurrentBox, 0);
}

void SongWindow::TitleBoxKey(PageBox* box, int step)
{
    if (!MayTakeFocus())
        return;
    // Up from the subtitle goes to the title; down goes from title to subtitle to the first line;
    // any other case does nothing.
    if (step < 0 && box == tSubTitle_)
        tTitle_->setFocus(Qt::OtherFocusReason);
    else if (step > 0 && box == tTitle_)
        tSubTitle_->setFocus(Qt::OtherFocusReason);
    else if (step > 0 && box == tSubTitle_)
        FocusFirstLine();
}

void SongWindow::UpKey(int b)
{
    const int n = BoxLine(b);
    if (n <= 1) {
        // Above the first line stand the titles.
        if (n == 1 && MayTakeFocus())
            tSubTitle_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // In the top box, Up scrolls one line. With the scroll bar at 0 or 1 the page is repainted
    // directly instead of being moved.
    if (b == 1) {
        state_.CurrentBox = 1;
        if (state_.TopLine > 1)
            --state_.TopLine;
        if (vs_->value() < 2)
            PaintPage();
        else
            vs_->setValue(vs_->value() - 1);
        return;
    }
    state_.CurrentBox = b - 1;
    if (PageBox* box = T(b - 1); box && MayTakeFocus())
        box->setFocus(Qt::OtherFocusReason);
}

void SongWindow::DownKey(int b)
{
    const PageBox* next = T(b + 1);
    // If the next box is used and holds a line, the focus moves there when that line is fully
    // shown; otherwise the page scrolls one step.
    if (next && b + 1 <= boxesUsed_ && next->LineNo != 0) {
        if (next->LineNo <= state_.LastShownLine) {
            state_.CurrentBox = b + 1;
            if (MayTakeFocus())
                T(b + 1)->setFocus(Qt::OtherFocusReason);
        } else if (vs_->value() < vs_->maximum()) {
            vs_->setValue(vs_->value() + 1);
        }
        return;
    }
    // From the last box, the page scrolls if it can, else it repaints; nothing happens past the
    // song's last line.
    const int n = BoxLine(b);
    if (n == 0 || n >= song_.Lines.size())
        return;
    state_.CurrentBox = b;
    if (vs_->value() < vs_->maximum())
        vs_->setValue(vs_->value() + 1);
    else
        PaintPage();
}

void SongWindow::PageDown()
{
    // Example: value 8, page step 5, maximum 10 gives 10, not 13.
    if (vs_->maximum() < vs_->value() + vs_->pageStep())
        vs_->setValue(vs_->maximum());
    else
        vs_->setValue(vs_->value() + vs_->pageStep());
}

void SongWindow::PageUp()
{
    // When already at the top, PageUp puts the focus in the first box instead of scrolling.
    if (vs_->value() != vs_->minimum()) {
        const int target = vs_->value() - vs_->pageStep();
        vs_->setValue(target < vs_->minimum() ? vs_->minimum() : target);
    } else if (!song_.Lines.isEmpty()) {
        state_.CurrentBox = 1;
        FocusBox(1, Caret(1));
    }
}

void SongWindow::DeleteLine(int b)
{
    // The window is marked modified even when the box holds no line.
    MarkModified();
    const int n = BoxLine(b);
    if (n == 0)
        return;
    const bool wasLast = n == song_.Lines.size();
    LineOps::DeleteLine(song_, n);
    KeepALine();
    // After the last line is deleted, the box above becomes current.
    state_.CurrentBox = wasLast ? b - 1 : b;
}

void SongWindow::TakeUndoSnapshot(const QString& group)
{
    // The snapshot holds the state before the change; the undo actions are then brought up to
    // date.
    history_.Take(SnapshotNow(), group);
    RefreshUndoActions();
}

void SongWindow::SetUndoEnabled(bool enabled)
{
    undoAction_->setEnabled(enabled);
    emit UndoEnabledChanged(enabled);
}

bool SongWindow::UndoEnabled() const
{
    return undoAction_->isEnabled();
}

PageBox* SongWindow::ActiveTitleBox() const
{
    return tSubTitle_->hasFocus() ? tSubTitle_ : tTitle_;
}

void SongWindow::EditUndo()
{
    SongSnapshot restore;
    // The current state is handed to the history, and a snapshot is restored only when Undo
    // reports one.
    if (history_.Undo(SnapshotNow(), restore))
        Restore(restore);
}

void SongWindow::EditCopy()
{
    // Titles copy only to the system clipboard. A lyric line also fills the program's line
    // clipboard with its selected part, which EditPaste reads.
    if (!state_.LyricFocus) {
        QGuiApplication::clipboard()->setText(ActiveTitleBox()->selectedText());
        return;
    }
    PageBox* box = T(state_.CurrentBox);
    const int n = BoxLine(state_.CurrentBox);
    if (n == 0)
        return;
    program_.LineClipboard =
        LineOps::CopyToLineClipboard(song_.Lines[n - 1], Caret(state_.CurrentBox), SelectionLength(box));
    QGuiApplication::clipboard()->setText(box->selectedText());
}

void SongWindow::EditCut()
{
    if (!state_.LyricFocus) {
        TitleCut(ActiveTitleBox(), true);
        return;
    }
    const int b = state_.CurrentBox;
    PageBox* box = T(b);
    if (BoxLine(b) == 0)
        return;
    TakeUndoSnapshot();
    EditCopy();
    // The caret goes to the selection start and one Delete runs per selected character; with no
    // selection nothing is removed, yet the window is still marked modified.
    const int start = Caret(b);
    const int length = SelectionLength(box);
    box->setCursorPosition(start);
    for (int k = 0; k < length; ++k)
        Delete(b);
    MarkModified();
}

void SongWindow::EditPaste()
{
    if (!state_.LyricFocus) {
        PasteIntoTitle(ActiveTitleBox());
        return;
    }
    const int b = state_.CurrentBox;
    const int n = BoxLine(b);
    if (n == 0)
        return;
    TakeUndoSnapshot();
    const SongLine& clip = program_.LineClipboard;
    SongLine& line = song_.Lines[n - 1];
    int caret = Caret(b);
    // A lyric clip that can join this line is merged at the caret, and the caret moves past it.
    // Other clips of non-zero type go in as a line above. A type 0 clip pastes nothing, but the
    // page is still repainted.
    if (clip.LineType == LtLyric && LineOps::CanJoin(line, clip)) {
        LineOps::PasteLineClipboard(line, clip, caret);
        caret += int(clip.Text.size());
    } else if (clip.LineType != 0) {
        // A whole line, or lyrics that this line could not keep, go in above it.
        LineOps::InsertLine(song_, n, clip);
        caret = 0;
    }
    MarkModified();
    PaintPage();
    FocusBox(state_.CurrentBox, caret);
}

void SongWindow::EditDelete()
{
    if (!state_.LyricFocus) {
        TitleCut(ActiveTitleBox(), false);
        return;
    }
    const int b = state_.CurrentBox;
    PageBox* box = T(b);
    if (BoxLine(b) == 0)
        return;
    TakeUndoSnapshot();
    // At least one character is deleted; with a selection, one character per selected character.
    const int times = std::max(SelectionLength(box), 1);
    box->setCursorPosition(Caret(b));
    for (int k = 0; k < times; ++k)
        Delete(state_.CurrentBox);
    MarkModified();
}

void SongWindow::EditDeleteLine()
{
    if (!state_.LyricFocus) {
        history_.EndGroup(); // a command is a step of its own, not part of the typing
        ActiveTitleBox()->clear();
        history_.EndGroup();
        return;
    }
    if (BoxLine(state_.CurrentBox) == 0)
        return;
    TakeUndoSnapshot();
    DeleteLine(state_.CurrentBox);
    ResizePage();
    FocusBox(state_.CurrentBox, 0);
}

void SongWindow::TitleCut(PageBox* box, bool toClipboard)
{
    history_.EndGroup();
    if (toClipboard)
        QGuiApplication::clipboard()->setText(box->selectedText());
    // With no selection, one character after the cursor is removed. Example: "abc" with cursor 1
    // becomes "ac". At the end of the text nothing changes.
    const int s = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const int length = std::max(SelectionLength(box), 1);
    const QString text = box->text();
    if (s != text.size()) {
        box->setText(text.left(s) + text.mid(s + length));
        box->setCursorPosition(s);
    }
    history_.EndGroup();
    MarkModified();
}

void SongWindow::PasteIntoTitle(PageBox* box)
{
    history_.EndGroup();
    const QString pasted = OneLine(QGuiApplication::clipboard()->text());
    const int s = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const QString text = box->text();
    // The pasted text replaces the selection, and the caret is put back at its start, not after
    // the pasted text.
    box->setText(text.left(s) + pasted + text.mid(s + SelectionLength(box)));
    box->setCursorPosition(s);
    history_.EndGroup();
    MarkModified();
}
