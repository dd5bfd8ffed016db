#pragma once

#include <QLineEdit>

class SongWindow;

// A borderless one-line box of the song page: a line box (index 1, 2, ...) or one of the
// title boxes (index 0). Keys that change a line reach the song window first, so that the
// chord marks move with the text; the Edit shortcuts go to the window's menu.
class PageBox : public QLineEdit {
    Q_OBJECT
public:
    PageBox(SongWindow* owner, int index, QWidget* parent);

    int Index() const { return index_; }
    // The song line this box shows; 0 when it shows none.
    int LineNo = 0;
    // The style the box wears now, so that an unchanged style costs nothing.
    const void* StyleKey = nullptr;
    // How many pixels the text stood scrolled to the left at the last paint: a line longer
    // than its box scrolls to keep the caret in sight, and its chords must follow.
    int ShownScroll() const { return shownScroll_; }
    // Where the caret is drawn, in the box's pixels.
    QRect CaretRect() const { return cursorRect(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int ScrollNow();

    SongWindow* owner_;
    int index_;
    int unscrolledCaretX_ = 0; // where the caret stands on screen when the text is not scrolled
    int shownScroll_ = 0;
};
