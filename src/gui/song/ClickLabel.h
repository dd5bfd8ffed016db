#pragma once

#include <QElapsedTimer>
#include <QLabel>

// A label that answers clicks and double clicks, as the chord window's letters and types do.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);
    // Red when chosen, black otherwise.
    void SetChosen(bool chosen);
    bool Chosen() const { return chosen_; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool chosen_ = false;
    // The release that ends a double click is not one more click.
    bool skipRelease_ = false;
    // A press not yet answered by a click: a double click then clicks first.
    bool clickPending_ = false;
    QElapsedTimer sinceClick_;
};
