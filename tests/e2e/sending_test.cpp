// Sending on a live line: what the robot receives for what the user does in either mode.

#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "tests/e2e/live_line.h"
#include "tests/support/window/test_main.h"

namespace tarvik::e2e {
namespace {

constexpr Pose kStart = {1600, 1600, 1600, 1600, 1600, 1600};

Pose With(Pose pose, int joint, int position) {
  pose.at(static_cast<std::size_t>(joint - 1)) = position;
  return pose;
}

// Several ticks with nothing changed.
void IdleTicks(Harness& harness) { QTest::qWait(5 * harness.Form().Timer1.Interval()); }

class SendingTest : public QObject {
  Q_OBJECT

 private slots:
  void autoModeSendsAMovedSliderOnceOnTheNextTick() {
    LiveSession live;
    LiveRobot& robot = live.Robot();
    Harness& window = live.Window();
    QVERIFY(robot.Listening());

    // Nothing typed: the port field's "COM3" and the speed box's "9600" as they came up.
    Shortcut(window, "Ctrl+N");
    QVERIFY(window.Find("Image2")->isVisible());
    QVERIFY(robot.WaitForFrames(1));
    QCOMPARE(robot.Frames().front(), kStart);

    Press(window, "TrackBar3", Qt::Key_End);
    QCOMPARE(window.Find<QLineEdit>("Edit3")->text(), QStringLiteral("2800"));
    QVERIFY(robot.WaitForFrames(2));
    QCOMPARE(robot.Frames().back(), With(kStart, 3, 2800));

    IdleTicks(window);
    QCOMPARE(robot.Frames().size(), std::size_t{2});
    // A drag with the mouse is the next frame: nothing slipped in between, not even late.
    auto* slider = window.Find<QSlider>("TrackBar5");
    const QPoint grip(slider->width() / 2, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, grip);
    QTest::mouseMove(slider, grip - QPoint(slider->width() / 4, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, grip - QPoint(slider->width() / 4, 0));
    QVERIFY(slider->value() < 1600);
    QCOMPARE(window.Find<QLineEdit>("Edit5")->text(), QString::number(slider->value()));
    QVERIFY(robot.WaitForFrames(3));
    QCOMPARE(robot.Frames().size(), std::size_t{3});
    QCOMPARE(robot.Frames().back(), With(With(kStart, 3, 2800), 5, slider->value()));
  }

  void stepModeSendsOnlyOnCommandAndReplaysTheSelectedLine() {
    LiveSession live;
    LiveRobot& robot = live.Robot();
    Harness& window = live.Window();
    QVERIFY(robot.Listening());
    Press(window, window.Form().Modes.step);
    Press(window, Command::Connect);
    QVERIFY(window.Find("Image2")->isVisible());

    Press(window, "TrackBar1", Qt::Key_End);
    Press(window, "TrackBar6", Qt::Key_Home);
    IdleTicks(window);
    QCOMPARE(robot.Frames().size(), std::size_t{0});

    const Pose first = {2800, 1600, 1600, 1600, 1600, 400};
    Press(window, window.Form().Modes.send);
    QVERIFY(robot.WaitForFrames(1));
    QCOMPARE(robot.Frames().back(), first);
    Press(window, Command::Record);

    const Pose second = With(first, 2, 2800);
    Press(window, "TrackBar2", Qt::Key_End);
    Press(window, window.Form().Modes.send);
    QVERIFY(robot.WaitForFrames(2));
    QCOMPARE(robot.Frames().back(), second);
    Press(window, Command::Record);

    // Away from both lines, unsent, then back to the first line by ">".
    Press(window, "TrackBar4", Qt::Key_Home);
    ClickLine(window, 0);
    Press(window, window.Form().Modes.replay);
    QVERIFY(robot.WaitForFrames(3));
    QCOMPARE(robot.Frames().back(), first);
    QCOMPARE(ShownPose(window), first);
    QCOMPARE(window.Find<QLineEdit>("Edit4")->text(), QStringLiteral("1600"));

    // The same line again is the frame last sent: nothing goes out, so the next frame the robot
    // sees is the other line's.
    Press(window, window.Form().Modes.replay);
    IdleTicks(window);
    ClickLine(window, 1);
    Press(window, window.Form().Modes.replay);
    QVERIFY(robot.WaitForFrames(4));
    QCOMPARE(robot.Frames().size(), std::size_t{4});
    QCOMPARE(robot.Frames().back(), second);
    QCOMPARE(ShownPose(window), second);
  }

  void reconnectingWithAnUnchangedPoseSendsNothing() {
    LiveSession live;
    LiveRobot& robot = live.Robot();
    Harness& window = live.Window();
    QVERIFY(robot.Listening());
    Press(window, Command::Connect);
    QVERIFY(robot.WaitForFrames(1));

    Press(window, Command::Disconnect);
    QVERIFY(window.Find("Image1")->isVisible());
    // Moved while disconnected and back again: the pose equals the last one sent.
    Press(window, "TrackBar2", Qt::Key_Right);
    IdleTicks(window);
    Press(window, "TrackBar2", Qt::Key_Left);
    Shortcut(window, "Ctrl+N");
    QVERIFY(window.Find("Image2")->isVisible());
    IdleTicks(window);
    QCOMPARE(robot.Frames().size(), std::size_t{1});

    Press(window, "TrackBar2", Qt::Key_PageUp);
    QVERIFY(robot.WaitForFrames(2));
    QCOMPARE(robot.Frames().back(), With(kStart, 2, window.Find<QSlider>("TrackBar2")->value()));
    QVERIFY(robot.Frames().back() != kStart);

    // Closing and reopening the port cost the line nothing: no stray or cut bytes.
    const LiveRobot::Ending ending = robot.Stop();
    QCOMPARE(ending.status, 0);
    QCOMPARE(ending.summary, std::string("summary: frames 2, bad bytes 0"));
  }
};

TARVIK_WINDOW_TEST(SendingTest);

}  // namespace
}  // namespace tarvik::e2e

#include "sending_test.moc"
