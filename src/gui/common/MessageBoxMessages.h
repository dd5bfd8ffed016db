#pragma once

#include "platform/Messages.h"

// Message boxes and input boxes of the desktop program.
class MessageBoxMessages : public Messages {
protected:
    Answer ShowMessage(const QString& text, Buttons buttons, Icon icon, const QString& title,
                       std::optional<Answer> defaultAnswer) override;
    std::optional<QString> AskInput(const QString& prompt, const QString& title, const QString& defaultText) override;
};
