// A robot that stops reading: the window goes on answering, and once the robot reads again it
// receives whole frames in the order they were sent, ending with the newest.

#include <QListView>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>

#include "link/port_unit.h"
#include "tests/e2e/live_line.h"
#include "tests/support/window/test_main.h"

namespace tarvik::e2e {
namespace {

// Every frame the port keeps is waiting, the oldest perhaps partly written.
bool BacklogFull(Harness& window) {
  return window.Form().PortUnit.BacklogBytes() >
         (PortUnit::kBacklogFrames - 1) * static_cast<std::size_t>(kFrameSize);
}

class StalledLineTest : public QObject {
  Q_OBJECT

 private slots:
  void backlogArrivesInOrderOnceTheRobotReadsAgain() {
    LiveSession live;
    LiveRobot& robot = live.Robot();
    Harness& window = live.Window();
    QVERIFY(robot.Listening());
    Press(window, window.Form().Modes.step);
    Press(window, Command::Connect);
    QVERIFY(robot.PauseReading());

    PoseWalker walker(window);
    for (int step = 0; step < kMostSteps && !BacklogFull(window); ++step) {
      walker.SendNext();
    }
    QVERIFY(BacklogFull(window));
    // As many again: now the oldest waiting frames make room for the newest.
    for (std::size_t step = 0; step < PortUnit::kBacklogFrames; ++step) {
      walker.SendNext();
    }
    // Still answering while the line is stuck: a command takes effect at once.
    Press(window, Command::Record);
    QCOMPARE(window.Form().ListBox1.Count(), 1);
    QCOMPARE(window.Find<QListView>("ListBox1")->model()->rowCount(), 1);
    QVERIFY(window.Form().PortUnit.WantsWrite());

    QVERIFY(robot.ResumeReading());
    const std::vector<Pose>& sent = walker.Sent();
    QVERIFY(robot.WaitForNewest(sent.back()));
    QTRY_VERIFY_WITH_TIMEOUT(!window.Form().PortUnit.WantsWrite(),
                             static_cast<int>(kPatience.count()));
    QCOMPARE(window.Form().PortUnit.BacklogBytes(), std::size_t{0});

    const std::vector<Pose> received = robot.Frames();
    std::map<Pose, std::size_t> order;
    for (std::size_t i = 0; i < sent.size(); ++i) {
      order.emplace(sent[i], i);
    }
    std::size_t previous = 0;
    for (std::size_t i = 0; i < received.size(); ++i) {
      const auto found = order.find(received[i]);
      QVERIFY2(found != order.end(), qPrintable(QStringLiteral("frame %1 was never sent").arg(i)));
      QVERIFY2(i == 0 || found->second > previous,
               qPrintable(QStringLiteral("frame %1 is out of order").arg(i)));
      previous = found->second;
    }
    // What the terminal took before it filled came through from the first frame on, some of the
    // waiting ones were dropped, and the newest all arrived.
    QCOMPARE(received.front(), sent.front());
    QVERIFY(received.size() < sent.size());
    const std::size_t newest = PortUnit::kBacklogFrames - 1;
    QVERIFY(received.size() >= newest);
    QVERIFY(std::equal(sent.end() - static_cast<std::ptrdiff_t>(newest), sent.end(),
                       received.end() - static_cast<std::ptrdiff_t>(newest)));

    const LiveRobot::Ending ending = robot.Stop();
    QCOMPARE(ending.status, 0);
    QCOMPARE(ending.summary,
             "summary: frames " + std::to_string(received.size()) + ", bad bytes 0");
  }
};

TARVIK_WINDOW_TEST(StalledLineTest);

}  // namespace
}  // namespace tarvik::e2e

#include "stalled_line_test.moc"
