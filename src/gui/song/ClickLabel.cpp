/*
 * Makes a bold, centred label act like a button. A left press arms a click, and a release inside
 * an enabled label emits clicked. A double click emits clicked first only when no recent click
 * already stands for it, then doubleClicked. Two flags and a timer since the last click sort out
 * Qt's order of press, release, double click and release.
 */
#include "gui/song/ClickLabel.h"

#include <QApplication>
#include <QMouseEvent>
#include <utility>

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(28);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // Sets the black text colour from the start, rather than leaving the style's default.
    SetChosen(false);
}

void ClickLabel::SetChosen(bool chosen)
{
    chosen_ = chosen;
    QPalette p = palette();
    // Both the Active and the Inactive groups are set, so the colour holds when the window loses
    // focus.
    p.setColor(QPalette::Active, QPalette::WindowText, chosen ? QColor(255, 0, 0) : QColor(0, 0, 0));
    p.setColor(QPalette::Inactive, QPalette::WindowText, chosen ? QColor(255, 0, 0) : QColor(0, 0, 0));
    setPalette(p);
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        clickPending_ = true;
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool skip = std::exchange(skipRelease_, false);
    const bool pending = std::exchange(clickPending_, false);
    // A release dragged outside the label, or one on a disabled label, is no click.
    if (!skip && pending && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        isEnabled()) {
        sinceClick_.start();
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        skipRelease_ = true;
        // The click of the gesture comes first, once.
        const bool clickedNow = sinceClick_.isValid() && sinceClick_.elapsed() <= QApplication::doubleClickInterval();
        if (std::exchange(clickPending_, false) || !clickedNow)
            emit clicked();
        sinceClick_.invalidate();
        emit doubleClicked();
    }
    QLabel::mouseDoubleClickEvent(event);
}
