/*
 * Gives each test function a fresh window; if that fails, QVERIFY ends init and Qt Test skips the
 * function.
 */
#include "ShownWindowTest.h"

#include "ShownWindow.h"

#include <QTest>

void ShownWindowTest::init()
{
    QVERIFY(ShownWindow::In(folder_.path(), introWindow_));
    watcher_.Clear();
}

void ShownWindowTest::cleanup()
{
    introWindow_.reset();
}
