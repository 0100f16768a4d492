#include "WindowLayout.h"
#include "ModalBoxWatcher.h"
#include "ShownWindowTest.h"
#include "Application.h"
#include "IntroWindow.h"
#include "WestonSession.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdio>

// The program's boxes on Wayland, on a headless Weston, with the Qt plugins
// that the release ships and no others: each box has a title bar, which
// shows its caption.
class WaylandBoxesTest : public ShownWindowTest {
    Q_OBJECT

private slots:
    void boxHasATitleBar_data()
    {
        QTest::addColumn<bool>("about");
        QTest::addColumn<QString>("caption");
        QTest::newRow("About, from F1") << true << "About";
        QTest::newRow("Error, from install") << false << "Error";
    }
    void boxHasATitleBar()
    {
        QFETCH(bool, about);
        QFETCH(QString, caption);
        QMargins frame;
        bool exposed = false;
        watcher_.WhileOpen([&](QMessageBox* box) {
            exposed = QTest::qWaitForWindowExposed(box);
            frame = box->windowHandle()->frameMargins();
        });
        QWindow* window = introWindow_->windowHandle();
        if (about) {
            QTest::keyClick(window, Qt::Key_F1);
        } else {
            // No archive lies beside the program.
            QTest::mouseMove(window, WindowLayout::InstallButton.center());
            QTest::mouseClick(window, Qt::LeftButton, {}, WindowLayout::InstallButton.center());
        }
        QTRY_COMPARE_WITH_TIMEOUT(int(watcher_.Boxes().size()), 1, 30000);
        QCOMPARE(watcher_.Boxes().front().caption, caption);
        QVERIFY(exposed);
        // A title bar is the frame's top, well above its sides.
        QVERIFY2(frame.top() > frame.left() + 10,
                 qPrintable(QStringLiteral("frame %1 %2 %3 %4").arg(frame.left()).arg(frame.top()).arg(frame.right()).arg(frame.bottom())));
    }
};

int main(int argc, char* argv[])
{
    WestonSession weston;
    if (!weston.Start()) {
        std::printf("SKIP   : no headless Weston to run on\n");
        return 0;
    }
    qputenv("XDG_RUNTIME_DIR", weston.RuntimeDir().toLocal8Bit());
    qputenv("WAYLAND_DISPLAY", weston.Socket().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "wayland");
    qunsetenv("DISPLAY");
    QCoreApplication::setLibraryPaths({QStringLiteral(DIVUVAD_RELEASE_PLUGINS)});
    Application app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    WaylandBoxesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland_boxes.moc"
