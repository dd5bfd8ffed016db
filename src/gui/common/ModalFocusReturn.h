#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Hands the keyboard back to a window after a modal dialog over it has closed. A window
// manager does this by itself; without one the keyboard focus falls to the root window:
// letters still reach the line under the pointer, but no window is active, so shortcuts and
// menu keys do nothing until the next click. Watches the whole application.
class ModalFocusReturn : public QObject {
    Q_OBJECT
public:
    // home: the window that takes the keyboard when no other modal window is left.
    explicit ModalFocusReturn(QWidget* home);
    ~ModalFocusReturn() override;

signals:
    // The last modal dialog closed and home is active again; before is the widget of home
    // that had the focus when the first dialog opened (null when it is gone).
    void Returned(QWidget* before);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GiveBack();

    QPointer<QWidget> home_;
    QPointer<QWidget> before_;
    bool pending_ = false;
};
