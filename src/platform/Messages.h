#pragma once

#include <QList>
#include <QString>
#include <optional>

// How the program tells the user something or asks a question. The desktop program shows
// message boxes, the command line prints to standard error, tests record and script.
class Messages {
public:
    enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };
    enum class Icon { None, Information, Question, Exclamation, Critical };
    enum class Answer { OK, Cancel, Yes, No };

    virtual ~Messages() = default;

    // Shows text and returns the button chosen. Without a given default the first button
    // is the default answer.
    Answer Show(const QString& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
                const QString& title = QString(), std::optional<Answer> defaultAnswer = std::nullopt)
    {
        return ShowMessage(text, buttons, icon, title, defaultAnswer);
    }
    // Asks for one line of text; nothing when cancelled.
    std::optional<QString> Input(const QString& prompt, const QString& title, const QString& defaultText = QString())
    {
        return AskInput(prompt, title, defaultText);
    }

    static Answer DefaultAnswer(Buttons buttons, std::optional<Answer> given);

protected:
    virtual Answer ShowMessage(const QString& text, Buttons buttons, Icon icon, const QString& title,
                               std::optional<Answer> defaultAnswer) = 0;
    virtual std::optional<QString> AskInput(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
};

// Prints every message to standard error and takes the default answers.
class ConsoleMessages : public Messages {
protected:
    Answer ShowMessage(const QString& text, Buttons buttons, Icon icon, const QString& title,
                       std::optional<Answer> defaultAnswer) override;
    std::optional<QString> AskInput(const QString& prompt, const QString& title, const QString& defaultText) override;
};

// Shows nothing and takes the default answers: for a second reading, whose messages the first
// one showed.
class SilentMessages : public Messages {
protected:
    Answer ShowMessage(const QString&, Buttons buttons, Icon, const QString&,
                       std::optional<Answer> defaultAnswer) override
    {
        return DefaultAnswer(buttons, defaultAnswer);
    }
    std::optional<QString> AskInput(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

// Records every message; answers come from a script, else the default answer.
class RecordingMessages : public Messages {
public:
    struct Shown {
        QString Text;
        Buttons ButtonSet;
        Icon IconKind;
        QString Title;
    };

protected:
    Answer ShowMessage(const QString& text, Buttons buttons, Icon icon, const QString& title,
                       std::optional<Answer> defaultAnswer) override;
    std::optional<QString> AskInput(const QString& prompt, const QString& title, const QString& defaultText) override;

public:
    void ScriptAnswer(Answer answer) { answers_.append(answer); }
    // An empty optional scripts a cancelled input box.
    void ScriptInput(std::optional<QString> text) { inputs_.append(text); }

    const QList<Shown>& All() const { return shown_; }
    QStringList Texts() const;
    QStringList Prompts() const { return prompts_; }
    void Clear()
    {
        shown_.clear();
        prompts_.clear();
    }

private:
    QList<Shown> shown_;
    QStringList prompts_;
    QList<Answer> answers_;
    QList<std::optional<QString>> inputs_;
};
