#pragma once

#include <QObject>

// Alt with a letter is a menu or button key, never text: a text box that would take it (a
// key no mnemonic claimed, or one that reached the box because no window was active, as
// without a window manager) lets it go instead of typing the letter. AltGr and Ctrl+Alt,
// which type characters on many keyboards, still type. Watches the whole application.
class AltKeysNeverType : public QObject {
public:
    explicit AltKeysNeverType(QObject* parent);
    ~AltKeysNeverType() override;
    // Whether the key, sent to a text box, is one the box must not type.
    static bool Refused(const QObject* target, const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
