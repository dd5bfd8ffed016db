#include "gui/common/ModalFocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <utility>

ModalFocusReturn::ModalFocusReturn(QWidget* home) : QObject(home), home_(home)
{
    qApp->installEventFilter(this);
}

ModalFocusReturn::~ModalFocusReturn()
{
    qApp->removeEventFilter(this);
}

bool ModalFocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // The first dialog over home notes where the keyboard was.
        QWidget* focus = QApplication::focusWidget();
        if (widget->isWindow() && widget->isModal() && widget != home_ && focus && focus->window() == home_)
            before_ = focus;
    }
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal() && widget != home_ && !pending_) {
            // Once the dialog's own hiding has run (Qt gives the focus back to the widget
            // that had it before) and before the next input arrives.
            pending_ = true;
            QTimer::singleShot(0, this, &ModalFocusReturn::GiveBack);
        }
    }
    return QObject::eventFilter(watched, event);
}

void ModalFocusReturn::GiveBack()
{
    pending_ = false;
    if (!home_ || !home_->isVisible() || home_->isMinimized())
        return;
    // A dialog still open (the question over a file dialog) keeps the keyboard.
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* target = modal && modal->isVisible() ? modal : home_.data();
    // Asked even when Qt still counts the window as active: the X focus may be elsewhere.
    target->raise();
    target->activateWindow();
    if (target == home_)
        emit Returned(std::exchange(before_, nullptr));
}
