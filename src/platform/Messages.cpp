/*
 * Gives answers for message boxes that no user sees. The console prints each message and input
 * prompt to standard error and takes the default. The recorder keeps every message and prompt for
 * a test, then returns the scripted answers and inputs in order, falling back to the default once
 * the script is used up. DefaultAnswer is shared by both, and a given default always wins over it.
 */
#include "platform/Messages.h"

#include <cstdio>

Messages::Answer Messages::DefaultAnswer(Buttons buttons, std::optional<Answer> given)
{
    if (given)
        return *given;
    // With no given default the first button answers: OK for OK and OKCancel, Yes for YesNo and
    // YesNoCancel.
    switch (buttons) {
    case Buttons::OK:
    case Buttons::OKCancel: return Answer::OK;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    }
    // Reached only by a Buttons value outside the four named ones.
    return Answer::OK;
}

Messages::Answer ConsoleMessages::ShowMessage(const QString& text, Buttons buttons, Icon, const QString& title,
                                              std::optional<Answer> defaultAnswer)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!title.isEmpty())
        line = title + QLatin1String(": ") + line;
    // The text goes out in the local 8-bit encoding, and the flush shows it before the program
    // goes on.
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    return DefaultAnswer(buttons, defaultAnswer);
}

std::optional<QString> ConsoleMessages::AskInput(const QString& prompt, const QString&, const QString& defaultText)
{
    std::fprintf(stderr, "%s %s\n", prompt.toLocal8Bit().constData(), defaultText.toLocal8Bit().constData());
    // A console input is never cancelled: it always returns the default text.
    return defaultText;
}

Messages::Answer RecordingMessages::ShowMessage(const QString& text, Buttons buttons, Icon icon, const QString& title,
                                                std::optional<Answer> defaultAnswer)
{
    // The message is recorded before any answer is chosen, so the list also holds messages
    // answered by default.
    shown_.append({text, buttons, icon, title});
    if (!answers_.isEmpty())
        return answers_.takeFirst();
    return DefaultAnswer(buttons, defaultAnswer);
}

std::optional<QString> RecordingMessages::AskInput(const QString& prompt, const QString&, const QString& defaultText)
{
    prompts_.append(prompt);
    // A scripted empty optional is returned as it is, as a cancelled input.
    if (!inputs_.isEmpty())
        return inputs_.takeFirst();
    return defaultText;
}

QStringList RecordingMessages::Texts() const
{
    QStringList texts;
    for (const Shown& s : shown_)
        texts.append(s.Text);
    return texts;
}
