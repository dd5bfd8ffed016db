#pragma once

#include <QMainWindow>

class QMdiArea;
class Program;

// The main window: a frame that holds the song windows.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(Program& program, QWidget* parent = nullptr);

    // The load handler: shows the window; the song windows and the dictionary come with
    // the document.
    void Load();
    QMdiArea* Area() const { return area_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    // The exit sequence after every song window has agreed to close.
    void SaveOnExit();

    Program& program_;
    QMdiArea* area_;
};
