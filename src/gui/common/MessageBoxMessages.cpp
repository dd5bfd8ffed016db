#include "gui/common/MessageBoxMessages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <algorithm>

namespace {

QMessageBox::StandardButton ToButton(Messages::Answer a)
{
    switch (a) {
    case Messages::Answer::OK: return QMessageBox::Ok;
    case Messages::Answer::Cancel: return QMessageBox::Cancel;
    case Messages::Answer::Yes: return QMessageBox::Yes;
    case Messages::Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// The width a dialog needs for its caption and the title bar's buttons, within reason.
int CaptionWidth(const QString& title)
{
    const int wanted = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + 140;
    return std::min(wanted, 900);
}

} // namespace

void MessageBoxMessages::WideEnoughForTitle(QMessageBox& box)
{
    // A message box is as wide as its text: a short text under a long caption would cut the
    // caption. The grid gets a strut as wide as the caption and the title bar's buttons.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

Messages::Answer MessageBoxMessages::ShowMessage(const QString& text, Buttons buttons, Icon icon, const QString& title,
                                                 std::optional<Answer> defaultAnswer)
{
    QMessageBox box(QApplication::activeWindow());
    box.setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Melvano Manager") : title);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    case Buttons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    }
    box.setDefaultButton(ToButton(DefaultAnswer(buttons, defaultAnswer)));
    WideEnoughForTitle(box);
    switch (box.exec()) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::OK;
    default:
        // Closing the box with Escape or its title bar.
        return buttons == Buttons::YesNo ? Answer::No : buttons == Buttons::OK ? Answer::OK : Answer::Cancel;
    }
}

std::optional<QString> MessageBoxMessages::AskInput(const QString& prompt, const QString& title,
                                                    const QString& defaultText)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setMinimumWidth(CaptionWidth(title)); // as a message box
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
