/*
 * A chord label that reports its mouse work to its song window. A press records the button, the
 * press point in the parent's pixels and the starting left edge. A left-button move slides the
 * label sideways, and the release passes the button and the sideways distance to
 * ChordLabelReleased. Only one button is tracked from its press to its own release.
 */
#include "gui/song/ChordLabel.h"

#include "gui/song/SongWindow.h"

#include <QHelpEvent>
#include <QMouseEvent>

ChordLabel::ChordLabel(SongWindow* owner, int index, QWidget* parent) : QLabel(parent), owner_(owner), index_(index)
{
    setObjectName(QStringLiteral("L%1").arg(index));
    setCursor(Qt::OpenHandCursor);
}

bool ChordLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // Returning true keeps QLabel from showing a tooltip of its own; the window shows the
        // chord's tip instead.
        owner_->ShowChordTip(index_, static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    if (event->type() == QEvent::Leave)
        owner_->HideChordTip();
    return QLabel::event(event);
}

void ChordLabel::mousePressEvent(QMouseEvent* event)
{
    owner_->HideChordTip();
    if (button_ != Qt::NoButton)
        return;
    button_ = event->button();
    // Parent coordinates do not shift when the label moves, so dx is the mouse's own travel.
    pressAt_ = mapToParent(event->position().toPoint());
    startLeft_ = x();
    setCursor(button_ == Qt::RightButton ? Qt::WhatsThisCursor : Qt::SizeHorCursor);
    event->accept();
}

void ChordLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (button_ != Qt::LeftButton)
        return;
    // The label follows the mouse sideways.
    const int dx = mapToParent(event->position().toPoint()).x() - pressAt_.x();
    move(startLeft_ + dx, y());
    raise();
}

void ChordLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A release of another button, pressed while one was held, is ignored and leaves button_ as it
    // was.
    if (event->button() != button_)
        return;
    const Qt::MouseButton button = button_;
    button_ = Qt::NoButton;
    const int dx = mapToParent(event->position().toPoint()).x() - pressAt_.x();
    setCursor(Qt::OpenHandCursor);
    owner_->ChordLabelReleased(index_, button, dx);
}
