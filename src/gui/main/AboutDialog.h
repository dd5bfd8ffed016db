#pragma once

#include <QDialog>

class QLabel;

// The about box: the program's picture and its name with the version.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    static QString AboutText();
    QLabel* Label() const { return label_; }

private:
    QLabel* label_;
};
