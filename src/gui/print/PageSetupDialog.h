#pragma once

#include "app/PageSetup.h"

#include <QDialog>
#include <functional>

class Messages;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Page Setup": the active song's four margins and print orientation, and the program's
// colour printing. Margins show in inches; "mm" and "cm" may be typed too.
class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    PageSetupDialog(const PageSetupValues& initial, Messages& msg, QWidget* parent = nullptr);

    // Called by "Apply" and "OK" with the values shown.
    std::function<void(const PageSetupValues&)> OnApply;

    // Checks every margin box; on the first invalid one says "Invalid Value" naming it, puts the focus
    // there and returns false. Otherwise hands the values to OnApply.
    bool Apply();
    PageSetupValues Values() const;

    QLineEdit* MarginBox(int k) const { return margins_[k]; }
    QRadioButton* Portrait() const { return portrait_; }
    QRadioButton* Landscape() const { return landscape_; }
    QCheckBox* ColorPrinting() const { return color_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QPushButton* ApplyButton() const { return apply_; }
    QTabWidget* Tabs() const { return tabs_; }

private:
    // Leaving a margin box: rewrite it in inches, or say the value is invalid.
    void MarginLeft(int k);
    // "Invalid Value", naming the margin and what it takes.
    static QString InvalidMarginText(int k);
    // The twips a box stands for: exact while it shows the text it was given, so that
    // "0.56 inch." stays 800 twips and "20 mm" stays 1134, and not the rounded inches.
    TypedMargin Margin(int k) const;
    void ShowMargin(int k, qint16 twips);

    Messages& msg_;
    QTabWidget* tabs_;
    QLineEdit* margins_[4];
    QString shownText_[4];
    qint16 shownTwips_[4] = {};
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    QCheckBox* color_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* apply_;
    bool checking_ = false;
};
