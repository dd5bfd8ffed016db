/*
 * A popup list made once, with an insert button and a fixed set of hidden chord labels. Its layout
 * is set in twips and converted through the widget's logical vertical dpi. Callers clear it with
 * LabelReset, fill it with LabelAdd, then Paint it at a global mouse point. Paint widens it to the
 * widest text, places it through PopupPlacement and selects the first chord. Selection is 1-based,
 * with 0 on the button. Keys, the event filter and label releases all end in Select, Choose or
 * hide. Choosing or inserting hides the popup before emitting.
 */
#include "gui/song/RecentChordsPopup.h"

#include "editing/ChordPlacement.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cmath>

using namespace ChordPlacement;

namespace {

double PixelsPerTwip(const QWidget* w)
{
    // There are 1440 twips per inch: at 96 logical dpi one twip is 96/1440 = 0.0667 pixels, so
    // 1500 twips become 100 pixels.
    return w->logicalDpiY() / 1440.0;
}

} // namespace

RecentChordsPopup::RecentChordsPopup(QWidget* parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("RecentChordsPopup"));
    // Closing only hides the popup, so the same popup, labels and connections serve every use.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    const double k = PixelsPerTwip(this);
    cmdInsertChord_ = new QPushButton(QStringLiteral("Insert Chord ..."), this);
    cmdInsertChord_->setObjectName(QStringLiteral("cmdInsertChord"));
    // The button fills the space from its top down to the first label's top, less 4 pixels of gap.
    cmdInsertChord_->setGeometry(qRound(kPopupLabelLeft * k), qRound(kPopupButtonTop * k), qRound(kPopupLabelWidth * k),
                                 qRound((kPopupLabelTop - kPopupButtonTop) * k) - 4);
    // Filtered so that the arrows and Escape on the focused button reach the popup's own key
    // handling.
    cmdInsertChord_->installEventFilter(this);
    connect(cmdInsertChord_, &QPushButton::clicked, this, [this] {
        hide();
        emit insertChordRequested();
    });
    // Labels are numbered from 1, matching Selected and Choose, and each sits one step below the
    // one before.
    for (int i = 1; i <= kPopupChords; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        label->setGeometry(qRound(kPopupLabelLeft * k), qRound((kPopupLabelTop + kPopupLabelStep * (i - 1)) * k),
                           qRound(kPopupLabelWidth * k), qRound(kPopupLabelHeight * k));
        label->setTextFormat(Qt::PlainText);
        label->setAutoFillBackground(true);
        label->setCursor(Qt::PointingHandCursor);
        // Filtered so that a mouse release on a label chooses it.
        label->installEventFilter(this);
        label->hide();
        labels_ << label;
    }
}

void RecentChordsPopup::LabelReset()
{
    for (QLabel* label : labels_)
        label->hide();
    chords_.clear();
    selected_ = 0;
}

void RecentChordsPopup::LabelAdd(const QString& chord, const QString& caption)
{
    // Chords beyond the label count are dropped; chords_[i] pairs with labels_[i].
    if (chords_.size() >= labels_.size())
        return;
    chords_ << chord;
    labels_[chords_.size() - 1]->setText(caption);
}

void RecentChordsPopup::Paint(QPoint mouse)
{
    // Only the labels filled since LabelReset are shown; the rest stay hidden from the reset.
    for (int i = 0; i < chords_.size(); ++i)
        labels_[i]->show();
    const double k = PixelsPerTwip(this);
    QScreen* screen = QGuiApplication::screenAt(mouse);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, a 1024 by 768 area at the origin is used.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Placement works in twips, so the screen area is divided by k.
    const QRect areaTw(qRound(area.x() / k), qRound(area.y() / k), qRound(area.width() / k), qRound(area.height() / k));
    // The button and the chords are as wide as their widest text needs.
    int widest = cmdInsertChord_->sizeHint().width();
    for (int i = 0; i < chords_.size(); ++i)
        widest = std::max(widest, labels_[i]->sizeHint().width());
    // The width is never below the laid-out width. The widest text in pixels becomes twips rounded
    // up, for example 150 pixels at k 0.0667 give 2250 twips.
    const int labelWidth = std::max(int(kPopupLabelWidth), int(std::ceil(widest / k)));
    for (QWidget* w : QList<QWidget*>{cmdInsertChord_} + QList<QWidget*>(labels_.begin(), labels_.end()))
        w->resize(qRound(labelWidth * k), w->height());
    // The popup's rectangle in twips comes from the mouse point, the chord count, the screen area
    // and the width.
    const QRect placed = PopupPlacement(qRound(mouse.x() / k), qRound(mouse.y() / k), LabelCount(), areaTw, labelWidth);
    setGeometry(qRound(placed.x() * k), qRound(placed.y() * k), qRound(placed.width() * k),
                qRound(placed.height() * k));
    // An empty list selects the button, so Enter still inserts a chord.
    Select(chords_.isEmpty() ? 0 : 1);
    show();
    activateWindow();
    setFocus();
}

void RecentChordsPopup::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void RecentChordsPopup::Select(int i)
{
    selected_ = i;
    for (int j = 0; j < labels_.size(); ++j) {
        QPalette p = palette();
        const bool on = j + 1 == i;
        // Each label takes the popup's palette, with the highlight colours swapped in for the one
        // selected.
        p.setColor(QPalette::Window, on ? palette().color(QPalette::Highlight) : palette().color(QPalette::Window));
        p.setColor(QPalette::WindowText,
                   on ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::WindowText));
        labels_[j]->setPalette(p);
    }
    // On 0 the button holds the focus, so its own keys work. Otherwise the popup holds it and
    // keyPressEvent handles Enter.
    if (i == 0)
        cmdInsertChord_->setFocus();
    else
        setFocus();
}

void RecentChordsPopup::Choose(int i)
{
    // Indexes out of range, 0 for the button among them, do nothing.
    if (i < 1 || i > chords_.size())
        return;
    const QString chord = chords_[i - 1];
    // Hidden before the signal, so the receiver starts with the popup gone.
    hide();
    emit chordChosen(chord);
}

void RecentChordsPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Down stops at the last chord and Up stops at the button; with no chords both stay on 0.
    case Qt::Key_Down: Select(std::min(selected_ + 1, LabelCount())); return;
    case Qt::Key_Up: Select(std::max(selected_ - 1, 0)); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selected_ == 0)
            cmdInsertChord_->click();
        else
            Choose(selected_);
        return;
    case Qt::Key_Escape: hide(); return;
    default: QWidget::keyPressEvent(event);
    }
}

bool RecentChordsPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmdInsertChord_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up || key->key() == Qt::Key_Escape) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // indexOf gives -1 for the button or anything that is not a label, so i is 0 and the
        // release passes on.
        const int i = int(labels_.indexOf(qobject_cast<QLabel*>(watched))) + 1;
        if (i >= 1) {
            Choose(i);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
