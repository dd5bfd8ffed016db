// The main of the core test programs: no widgets, so QtWidgets is never loaded.
#include <QGuiApplication>
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    IsolateTestEnvironment(home);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("MelvanoManager"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
