#pragma once

#include "Application.h"

#include <QTest>

// Runs a test class under the program's own application object, so that its
// default error handler and message boxes are the ones under test.
#define DIVUVAD_TEST_MAIN(TestClass)                                  \
    int main(int argc, char* argv[])                                  \
    {                                                                 \
        Application app(argc, argv);                                 \
        QGuiApplication::setQuitOnLastWindowClosed(false);            \
        TestClass test;                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                    \
        return QTest::qExec(&test, argc, argv);                       \
    }
