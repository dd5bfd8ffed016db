// The main of the window test programs.
#include <QApplication>
#include <QPointer>
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A modal window that nobody closes would block a test forever; after a while it fails the
// test and is closed, so the run goes on.
void WatchModalWindows()
{
    static QPointer<QWidget> seen;
    static int ticks = 0;
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal != seen) {
            seen = modal;
            ticks = 0;
            return;
        }
        if (++ticks < 60)
            return;
        ADD_FAILURE() << "a modal window stayed open for 30 seconds: " << modal->metaObject()->className() << " \""
                      << modal->windowTitle().toStdString() << "\"";
        modal->close();
        ticks = 0;
    });
    timer->start(500);
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    IsolateTestEnvironment(home);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MelvanoManager"));
    WatchModalWindows();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
