#pragma once

#include "platform/Messages.h"

class QMessageBox;

// Message boxes and input boxes of the desktop program.
class MessageBoxMessages : public Messages {
public:
    // Makes the box at least as wide as its caption needs.
    static void WideEnoughForTitle(QMessageBox& box);

protected:
    Answer ShowMessage(const QString& text, Buttons buttons, Icon icon, const QString& title,
                       std::optional<Answer> defaultAnswer) override;
    std::optional<QString> AskInput(const QString& prompt, const QString& title, const QString& defaultText) override;
};
