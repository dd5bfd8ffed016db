#include "gui/song/LineBox.h"

#include "gui/song/SongWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextLayout>
#include <algorithm>
#include <limits>

namespace {

// The Edit menu's shortcuts, with the platform's other keys for them (Shift+Ins, Ctrl+Ins,
// Shift+Del, ...): the box must not take them for its own editing, which knows nothing of
// the chords, the line clipboard or the undo snapshot.
bool IsEditShortcut(const QKeyEvent* key)
{
    for (QKeySequence::StandardKey standard : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut,
                                               QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Delete})
        if (key->matches(standard))
            return true;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // Ctrl+K inserts a chord rather than cutting the rest of the line.
    return mods == Qt::ControlModifier && (key->key() == Qt::Key_Y || key->key() == Qt::Key_K);
}

} // namespace

PageBox::PageBox(SongWindow* owner, int index, QWidget* parent) : QLineEdit(parent), owner_(owner), index_(index)
{
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    // A line is never cut to the default 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    // Files dropped on the page go to the main window; text is never dropped into a line.
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    unscrolledCaretX_ = cursorRect().x(); // empty: the caret at 0 stands where text starts
    // Whatever else edits the text (middle-click paste, input methods) is followed too.
    connect(this, &QLineEdit::textEdited, this, [this] { owner_->BoxEdited(this); });
}

bool PageBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && IsEditShortcut(static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    // Tab is a key of the line, not a move to the next control.
    if (event->type() == QEvent::KeyPress && index_ > 0) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void PageBox::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    const int scroll = ScrollNow();
    if (scroll != shownScroll_) {
        shownScroll_ = scroll;
        owner_->BoxScrolled(this);
    }
}

int PageBox::ScrollNow()
{
    // Qt keeps the scroll to itself; the caret's place on screen against its place in the
    // text tells it.
    QTextLayout layout(text(), font());
    QTextOption option = layout.textOption();
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const int caretX = qRound(line.cursorToX(cursorPosition()));
    if (line.naturalTextWidth() + 10 < contentsRect().width()) {
        unscrolledCaretX_ = cursorRect().x() - caretX; // a text that fits never scrolls
        return 0;
    }
    return std::max(0, unscrolledCaretX_ + caretX - cursorRect().x());
}

void PageBox::keyPressEvent(QKeyEvent* event)
{
    // The menu key and Shift+F10 offer the recent chords at the caret, as the right button
    // does under the mouse.
    const bool menuKey =
        event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier));
    if (menuKey && index_ > 0) {
        event->accept();
        owner_->ChordPopup(index_, mapToGlobal(cursorRect().bottomLeft()));
        return;
    }
    // Up and Down walk between the title, the subtitle and the first line, as between lines.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (index_ == 0 && plain &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down || event->key() == Qt::Key_Return ||
         event->key() == Qt::Key_Enter)) {
        event->accept();
        owner_->TitleBoxKey(this, event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    if (owner_->BoxKey(this, event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PageBox::mousePressEvent(QMouseEvent* event)
{
    // The right button on a line offers the chords used last.
    if (event->button() == Qt::RightButton && index_ > 0) {
        event->accept();
        // The chord goes where the user clicked, not where the caret stood.
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        owner_->ChordPopup(index_, event->globalPosition().toPoint());
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void PageBox::contextMenuEvent(QContextMenuEvent* event)
{
    // A line's menu is the recent chords, opened by the right button or the keyboard above.
    if (index_ > 0) {
        event->accept();
        if (event->reason() == QContextMenuEvent::Keyboard)
            owner_->ChordPopup(index_, mapToGlobal(cursorRect().bottomLeft()));
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

void PageBox::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    const bool chained = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (index_ == 0 && chained && owner_->State().LyricFocus) {
        // The line boxes swallow Tab, so this is Qt passing the focus along when the window
        // was restored or rearranged: the title is not selected and the line takes it back.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
        owner_->TakeBackLineFocus();
        return;
    }
    if (index_ > 0 && (chained || reason == Qt::ShortcutFocusReason)) {
        // A line is never selected whole just because the focus arrived.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
    } else {
        QLineEdit::focusInEvent(event);
    }
    owner_->BoxGotFocus(this);
}
