#include "gui/song/ClickLabel.h"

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
    SetChosen(false);
}

void ClickLabel::SetChosen(bool chosen)
{
    chosen_ = chosen;
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, chosen ? QColor(255, 0, 0) : QColor(0, 0, 0));
    p.setColor(QPalette::Inactive, QPalette::WindowText, chosen ? QColor(255, 0, 0) : QColor(0, 0, 0));
    setPalette(p);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool skip = std::exchange(skipRelease_, false);
    if (!skip && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        skipRelease_ = true;
        emit doubleClicked();
    }
    QLabel::mouseDoubleClickEvent(event);
}
