/*
 * Installs one application-wide key filter that swallows printable Alt keypresses aimed at line
 * edits, plain and rich text edits and spin boxes. Refused makes the decision on its own, so it
 * can be called without the filter installed, and eventFilter drops the event whenever Refused
 * says yes.
 */
#include "gui/common/AltKeysNeverType.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

AltKeysNeverType::AltKeysNeverType(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

AltKeysNeverType::~AltKeysNeverType()
{
    qApp->removeEventFilter(this);
}

bool AltKeysNeverType::Refused(const QObject* target, const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    // Ctrl+Alt or Meta+Alt lets the key through, so layouts that report AltGr as Ctrl+Alt keep
    // typing.
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QString text = key->text();
    // Keys that carry no printable text, such as Alt with an arrow or a function key, are left
    // alone.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    // Text boxes only: elsewhere Alt keys go where they always went.
    return qobject_cast<const QLineEdit*>(target) || qobject_cast<const QPlainTextEdit*>(target) ||
           qobject_cast<const QTextEdit*>(target) || qobject_cast<const QAbstractSpinBox*>(target);
}

bool AltKeysNeverType::eventFilter(QObject* watched, QEvent* event)
{
    if (!Refused(watched, event))
        return false;
    // Returning true ends delivery, so the text box never receives the key.
    event->ignore();
    return true;
}
