// The Motion window dragged with the real pointer: X input events from xdotool on a display of
// the test's own, as a user's hand makes them. 40 pixels sideways change a line's time by 40
// columns' worth, 30 pixels up a joint's position by 30 rows' worth; Undo and Redo take each back
// and forth, and nothing else in the list changes.

#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "panel/main.h"
#include "tests/support/window/harness.h"
#include "tests/support/window/test_main.h"
#include "window/motion_window.h"

namespace tarvik::window {
namespace {

using test::Harness;

// Three poses, the second with a time of its own and a comment: 0.5 s, 1.4 s, 1.9 s.
void WriteWalk(const std::filesystem::path& folder) {
  std::ofstream(folder / "TMP", std::ios::binary)
      << "1600, 1600, 1600, 1600, 1600, 1600,\r\n"
      << "1900, 1600, 1600, 1600, 1600, 1300, 900, // lift\r\n"
      << "1600, 1600, 1600, 1600, 1600, 1600,\r\n";
}

void Press(Harness& harness, const char* keys) {
  QApplication::setActiveWindow(&harness.Window());
  auto* field = harness.Find<QLineEdit>("Edit1");
  field->setFocus(Qt::OtherFocusReason);
  QTest::keySequence(field, QKeySequence(QString::fromLatin1(keys)));
}

// Runs xdotool with `arguments`, serving the program's events meanwhile, and a little after, so
// the input it made has been taken.
bool Xdotool(const QStringList& arguments) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), arguments);
  if (!xdotool.waitForStarted(5000)) {
    return false;
  }
  while (xdotool.state() != QProcess::NotRunning) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  QTest::qWait(100);
  return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// Presses the left button on `from` of the window, moves in two steps to `to`, and lets go.
bool Drag(QWidget* window, QPoint from, QPoint to) {
  const QPoint start = window->mapToGlobal(from);
  const QPoint middle = window->mapToGlobal((from + to) / 2);
  const QPoint end = window->mapToGlobal(to);
  const auto at = [](QPoint point) {
    return QStringList{QStringLiteral("mousemove"), QString::number(point.x()),
                       QString::number(point.y()), QStringLiteral("sleep"), QStringLiteral("0.05")};
  };
  return Xdotool(at(start) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} +
                 at(middle) + at(end) +
                 QStringList{QStringLiteral("mouseup"), QStringLiteral("1")});
}

class MotionDragInputTest : public QObject {
  Q_OBJECT

 private slots:
  void dragsAPosesTimeAndPositionAsOneUndoStepEach() {
    Harness harness({}, WriteWalk);
    Press(harness, "Ctrl+G");
    auto* motion = harness.Window().findChild<MotionWindow*>(QStringLiteral("MotionForm"));
    QVERIFY(motion != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(motion));
    QTRY_COMPARE(motion->LastPlot().totalMs, 1900);
    const MotionPlot plot = motion->LastPlot();
    const double msPerColumn =
        static_cast<double>(plot.totalMs) / (plot.area.right - plot.area.left);
    const double perRow = static_cast<double>(plot.highPosition - plot.lowPosition) /
                          (plot.area.bottom - plot.area.top);
    const QPoint pose(plot.TimeX(1400), plot.PositionY(1300));
    const PoseLines before = harness.Form().ListBox1.Lines();

    QVERIFY(Drag(motion, pose, pose + QPoint(40, 0)));
    const long long ms = std::llround((900 + 40 * msPerColumn) / 10) * 10;
    const std::string timed =
        "1900, 1600, 1600, 1600, 1600, 1300, " + std::to_string(ms) + ", // lift";
    QTRY_COMPARE(std::string(harness.Form().ListBox1.Line(1)), timed);
    QCOMPARE(std::string(harness.Form().ListBox1.Line(0)), std::string(before[0]));
    QCOMPARE(std::string(harness.Form().ListBox1.Line(2)), std::string(before[2]));
    QTRY_COMPARE(motion->LastPlot().totalMs, 1000 + ms);
    Press(harness, "Ctrl+Z");
    QVERIFY(harness.Form().ListBox1.Lines() == before);
    Press(harness, "Ctrl+Y");
    QCOMPARE(std::string(harness.Form().ListBox1.Line(1)), timed);
    Press(harness, "Ctrl+Z");
    QTRY_COMPARE(motion->LastPlot().totalMs, 1900);

    QVERIFY(Drag(motion, pose, pose + QPoint(0, -30)));
    const long long position = std::llround(1300 + 30 * perRow);
    QTRY_COMPARE(std::string(harness.Form().ListBox1.Line(1)),
                 "1900, 1600, 1600, 1600, 1600, " + std::to_string(position) + ", 900, // lift");
    QCOMPARE(harness.Form().ListBox1.Count(), 3);
    Press(harness, "Ctrl+Z");
    QVERIFY(harness.Form().ListBox1.Lines() == before);
  }
};

TARVIK_WINDOW_TEST(MotionDragInputTest);

}  // namespace
}  // namespace tarvik::window

#include "motion_drag_input_test.moc"
