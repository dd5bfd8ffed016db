#pragma once

#include <QLabel>
#include <QPoint>

class SongWindow;

// A chord label of the song page. The left button drags it sideways (the horizontal double
// arrow while held) or, barely moved, plays it; the right button (the arrow with question
// mark) edits it. Its tooltip shows the chord's diagram.
class ChordLabel : public QLabel {
    Q_OBJECT
public:
    ChordLabel(SongWindow* owner, int index, QWidget* parent);

    int Index() const { return index_; }
    // Where the left edge stood when the button went down, in pixels of the page.
    int StartLeft() const { return startLeft_; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SongWindow* owner_;
    int index_;
    Qt::MouseButton button_ = Qt::NoButton;
    QPoint pressAt_; // in the page's pixels
    int startLeft_ = 0;
};
