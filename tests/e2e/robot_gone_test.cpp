// The robot's end of the line goes away while the program is connected: the program lets the
// port go and shows it disconnected, and its exit still stores everything.

#include <QLabel>
#include <QTest>

#include <cstdint>

#include "tests/e2e/live_line.h"
#include "tests/support/file_bytes.h"
#include "tests/support/window/test_main.h"

namespace tarvik::e2e {
namespace {

using test::ReadBytes;

class RobotGoneTest : public QObject {
  Q_OBJECT

 private slots:
  void programCarriesOnAndExitsWithItsFiles_data() {
    QTest::addColumn<bool>("framesWaiting");
    QTest::addColumn<QString>("exit");
    QTest::newRow("idle line, Ctrl+X") << false << "Ctrl+X";
    QTest::newRow("frames waiting, Exit") << true << "Button1";
  }
  void programCarriesOnAndExitsWithItsFiles() {
    QFETCH(bool, framesWaiting);
    QFETCH(QString, exit);
    LiveSession live;
    LiveRobot& robot = live.Robot();
    Harness& window = live.Window();
    QVERIFY(robot.Listening());
    Press(window, Command::Connect);
    QVERIFY(robot.WaitForFrames(1));
    std::string recorded;
    Press(window, Command::Record);
    recorded += ShownLine(window) + "\r\n";

    if (framesWaiting) {
      // The robot stops reading until frames wait in the port: the line then dies with frames
      // still to write, and only the port's watch on the event loop can find that out.
      QVERIFY(robot.PauseReading());
      Press(window, window.Form().Modes.step);
      PoseWalker walker(window);
      for (int step = 0; step < kMostSteps && !window.Form().PortUnit.WantsWrite(); ++step) {
        walker.SendNext();
      }
      QVERIFY(window.Form().PortUnit.WantsWrite());
    }
    QCOMPARE(robot.Stop().status, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!window.Form().PortUnit.WantsWrite(),
                             static_cast<int>(kPatience.count()));

    // The next pose handed to the port finds the device gone: the port is let go, the red square
    // shows, and the window says why beside it.
    if (framesWaiting) {
      Press(window, window.Form().Modes.automatic);
    }
    for (const int key : {Qt::Key_Home, Qt::Key_End}) {
      Press(window, "TrackBar6", key);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!window.Form().PortUnit.PortConnected,
                             static_cast<int>(kPatience.count()));
    QVERIFY(window.Find("Image1")->isVisible());
    QVERIFY(!window.Find("Image2")->isVisible());
    QVERIFY(!window.Form().PortUnit.WantsWrite());

    // The buttons work: a Connect that finds no robot any more.
    Press(window, Command::Connect);
    QVERIFY(!window.Form().PortUnit.PortConnected);
    QVERIFY(window.Find("Image1")->isVisible());
    QVERIFY(!window.Find("Image2")->isVisible());
    QVERIFY(!window.Find<QLabel>("Image1")->toolTip().isEmpty());
    Press(window, Command::Record);
    recorded += ShownLine(window) + "\r\n";

    if (exit.startsWith(QStringLiteral("Ctrl"))) {
      Shortcut(window, exit);
    } else {
      Click(window, exit);
    }
    QCOMPARE(window.FrontEnd().ended, std::optional<int>(0));
    const std::string settings = ReadBytes(window.Folder() / "config.dt");
    QCOMPARE(settings.size(), std::size_t{121});
    // Joint 6's position at exit, little-endian: the file was written at the end of this run.
    const int joint6 =
        static_cast<std::uint8_t>(settings[46]) | (static_cast<std::uint8_t>(settings[47]) << 8);
    QCOMPARE(joint6, 2800);
    QCOMPARE(ReadBytes(window.Folder() / "TMP"), recorded);
  }
};

TARVIK_WINDOW_TEST(RobotGoneTest);

}  // namespace
}  // namespace tarvik::e2e

#include "robot_gone_test.moc"
