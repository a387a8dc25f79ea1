// The Motion window: opened by its menu key beside the main window, it follows every change of
// the list and of the selection, a click on a pose selects that line, and its place is kept in
// config.txt.

#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "panel/main.h"
#include "store/side_settings.h"
#include "tests/support/window/harness.h"
#include "tests/support/window/test_main.h"
#include "window/motion_window.h"

namespace tarvik::window {
namespace {

using test::Harness;

namespace fs = std::filesystem;

// Three poses, the second with a time of its own: 0.5 s, 1.4 s, 1.9 s.
void WriteWalk(const fs::path& folder) {
  std::ofstream(folder / "TMP", std::ios::binary) << "1600, 1600, 1600, 1600, 1600, 1600,\r\n"
                                                  << "1900, 1600, 1600, 1600, 1600, 1300, 900,\r\n"
                                                  << "1600, 1600, 1600, 1600, 1600, 1600,\r\n";
}

// Keys belong to the active window: the main window is made active again first.
void Press(Harness& harness, const char* keys) {
  QApplication::setActiveWindow(&harness.Window());
  auto* field = harness.Find<QLineEdit>("Edit1");
  field->setFocus(Qt::OtherFocusReason);
  QTest::keySequence(field, QKeySequence(QString::fromLatin1(keys)));
}

MotionWindow* OpenMotion(Harness& harness) {
  Press(harness, "Ctrl+G");
  auto* motion = harness.Window().findChild<MotionWindow*>(QStringLiteral("MotionForm"));
  if (motion != nullptr) {
    (void)QTest::qWaitForWindowExposed(motion);
  }
  return motion;
}

// Some pixel of the window has the colour.
bool Shows(QWidget* widget, PlotColour colour) {
  const QImage image = widget->grab().toImage();
  const QRgb wanted = qRgb(colour.red, colour.green, colour.blue);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == wanted) {
        return true;
      }
    }
  }
  return false;
}

class MotionWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensBesideTheWindowAndFollowsTheListAndTheSelection() {
    Harness harness({}, WriteWalk);
    MotionWindow* motion = OpenMotion(harness);
    QVERIFY(motion != nullptr);
    QVERIFY(motion->isVisible());
    QCOMPARE(motion->windowTitle(), QStringLiteral("Motion"));
    QVERIFY(motion->geometry().left() > harness.Window().frameGeometry().right() ||
            !motion->geometry().intersects(harness.Window().frameGeometry()));
    QTRY_COMPARE(motion->LastPlot().totalMs, 1900);
    QCOMPARE(motion->LastPlot().curves[0].dots.size(), std::size_t{3});
    QCOMPARE(motion->LastPlot().timeTicks.back().text, std::string("1.9 s"));
    QVERIFY(Shows(motion, motion->LastPlot().curves[5].colour));

    // Record adds a pose at the default time: the plot has it within the refresh. The menu's keys
    // work in the Motion window too.
    QApplication::setActiveWindow(motion);
    QTest::keySequence(motion, QKeySequence(QStringLiteral("Ctrl+R")));
    QTRY_COMPARE(motion->LastPlot().curves[0].dots.size(), std::size_t{4});
    QCOMPARE(motion->LastPlot().totalMs, 2400);
    // Undo takes it away again.
    Press(harness, "Ctrl+Z");
    QTRY_COMPARE(motion->LastPlot().totalMs, 1900);

    // A line selected in the list is marked at its moment.
    auto* list = harness.Find<QListView>("ListBox1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(harness.Form().ListBox1.ItemIndex(), 1);
    QTRY_COMPARE(motion->LastPlot().selectedX, std::optional<int>(motion->LastPlot().TimeX(1400)));

    // A click on a pose selects its line, in the panel and in the list.
    QTest::mouseClick(motion, Qt::LeftButton, {},
                      QPoint(motion->LastPlot().TimeX(1900) - 2, motion->height() / 2));
    QCOMPARE(harness.Form().ListBox1.ItemIndex(), 2);
    QCOMPARE(list->selectionModel()->selectedRows().constFirst().row(), 2);
    QTRY_COMPARE(motion->LastPlot().selectedX, std::optional<int>(motion->LastPlot().TimeX(1900)));
  }

  // Standing on the right foot with the body over neither, out of the box: the pose is marked
  // red over its column; the standing default pose around it is not.
  void marksAPoseThatTipsOver() {
    Harness harness({}, [](const fs::path& folder) {
      std::ofstream(folder / "TMP", std::ios::binary) << "664, 1428, 1414, 1407, 2070, 2178,\r\n"
                                                      << "664, 1428, 1414, 1407, 1470, 2778,\r\n"
                                                      << "664, 1428, 1414, 1407, 2070, 2178,\r\n";
    });
    MotionWindow* motion = OpenMotion(harness);
    QVERIFY(motion != nullptr);
    QTRY_COMPARE(motion->LastPlot().tipping, std::vector<int>{motion->LastPlot().TimeX(1000)});
    const MotionPlot& plot = motion->LastPlot();
    const QImage image = motion->grab().toImage();
    QCOMPARE(image.pixel(plot.TimeX(1000), plot.area.top + 2), qRgb(0xd0, 0, 0));
    QVERIFY(image.pixel(plot.TimeX(500), plot.area.top + 2) != qRgb(0xd0, 0, 0));
  }

  // The left knee goes at most 600 positions a second, and the default 500 ms of line 2 and 3
  // asks 600 of it: both moves are marked orange at the bottom edge and named.
  void namesAMoveFasterThanAJointsTopSpeed() {
    Harness harness({}, [](const fs::path& folder) {
      std::ofstream(folder / "config.txt", std::ios::binary) << "robot.joint5.speed=600\n";
      std::ofstream(folder / "TMP", std::ios::binary) << "664, 1428, 1414, 1407, 2070, 2178,\r\n"
                                                      << "664, 1428, 1414, 1407, 1470, 2178,\r\n"
                                                      << "664, 1428, 1414, 1407, 2070, 2178,\r\n";
    });
    MotionWindow* motion = OpenMotion(harness);
    QVERIFY(motion != nullptr);
    QTRY_COMPARE(motion->LastPlot().tooFast, (std::vector<int>{motion->LastPlot().TimeX(1000),
                                                               motion->LastPlot().TimeX(1500)}));
    const MotionPlot& plot = motion->LastPlot();
    QCOMPARE(plot.speedNotes.size(), std::size_t{2});
    QVERIFY(plot.speedNotes[0].text.starts_with("line 2: joint 5 ("));
    QVERIFY(plot.speedNotes[0].text.ends_with(") needs 1000 ms at its top speed, has 500 ms"));
    const QImage image = motion->grab().toImage();
    QCOMPARE(image.pixel(plot.TimeX(1000), plot.area.bottom - 2), qRgb(0xe0, 0x70, 0));
    QVERIFY(image.pixel(plot.TimeX(500), plot.area.bottom - 2) != qRgb(0xe0, 0x70, 0));
  }

  void keepsItsPlaceInConfigTxt() {
    fs::path folder;
    {
      Harness harness({}, WriteWalk);
      folder = harness.Folder();
      MotionWindow* motion = OpenMotion(harness);
      QVERIFY(motion != nullptr);
      motion->setGeometry(30, 40, 400, 250);
      QTRY_COMPARE(harness.Form().MotionPlace, std::optional<WindowPlace>({30, 40, 400, 250}));
      QVERIFY(harness.Form().FormClose());
      const SideSettings side = LoadSideSettings(folder);
      QCOMPARE(side.Get("motion.width"), std::optional<std::string>("400"));

      // The next run opens it where it was.
      const std::string kept = side.Text();
      Harness again({}, [&](const fs::path& next) {
        WriteWalk(next);
        std::ofstream(next / kSideSettingsName, std::ios::binary) << kept;
      });
      MotionWindow* reopened = OpenMotion(again);
      QVERIFY(reopened != nullptr);
      QCOMPARE(reopened->geometry(), QRect(30, 40, 400, 250));
    }
  }

  // The window holds nothing but its plot: at a client area of W x H it puts every dot where
  // tarvik-cli plot --width W --height H puts it for the same list, and draws it there.
  void putsEveryDotWhereThePlotCommandPutsIt() {
    Harness harness({}, WriteWalk);
    MotionWindow* motion = OpenMotion(harness);
    QVERIFY(motion != nullptr);
    motion->resize(640, 360);
    QTRY_COMPARE(motion->LastPlot().width, 640);
    QTRY_COMPARE(motion->LastPlot().height, 360);

    QProcess cli;
    cli.setWorkingDirectory(QString::fromStdString(harness.Folder().string()));
    cli.start(QStringLiteral(TARVIK_CLI_PATH),
              {QStringLiteral("plot"), QString::fromStdString((harness.Folder() / "TMP").string()),
               QStringLiteral("--width"), QStringLiteral("640"), QStringLiteral("--height"),
               QStringLiteral("360")});
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitCode(), 0);
    const QString svg = QString::fromUtf8(cli.readAllStandardOutput());
    using Dot = std::tuple<int, int, int, int>;  // x, y, line, joint
    std::vector<Dot> drawn;
    const QRegularExpression circle(
        QStringLiteral("<circle cx=\"(\\d+)\" cy=\"(\\d+)\" r=\"[^\"]*\" "
                       "data-line=\"(\\d+)\" data-joint=\"(\\d+)\""));
    for (const QRegularExpressionMatch& match : circle.globalMatch(svg)) {
      drawn.emplace_back(match.captured(1).toInt(), match.captured(2).toInt(),
                         match.captured(3).toInt(), match.captured(4).toInt());
    }
    std::vector<Dot> shown;
    const QImage image = motion->grab().toImage();
    for (std::size_t k = 0; k < motion->LastPlot().curves.size(); ++k) {
      const PlotCurve& curve = motion->LastPlot().curves[k];
      for (const PlotDot& dot : curve.dots) {
        shown.emplace_back(dot.x, dot.y, static_cast<int>(dot.line) + 1, static_cast<int>(k) + 1);
      }
    }
    QCOMPARE(drawn.size(), std::size_t{18});  // three poses of six joints
    QVERIFY(drawn == shown);
    // The last joint is drawn over the others: its dots have its colour at their pixel.
    const PlotCurve& top = motion->LastPlot().curves.back();
    for (const PlotDot& dot : top.dots) {
      QCOMPARE(image.pixel(dot.x, dot.y), qRgb(top.colour.red, top.colour.green, top.colour.blue));
    }
  }

  // A place written by hand far beyond the screen opens on it, no larger than it.
  void aKeptPlaceLargerThanTheScreenIsTakenAsTheScreen() {
    SideSettings side;
    WriteMotionPlace(WindowPlace{0, 0, 100000, 100000}, side);
    Harness harness({}, [&](const fs::path& folder) {
      WriteWalk(folder);
      std::ofstream(folder / kSideSettingsName, std::ios::binary) << side.Text();
    });
    MotionWindow* motion = OpenMotion(harness);
    QVERIFY(motion != nullptr);
    const QRect screen = harness.Window().screen()->availableGeometry();
    QVERIFY(screen.contains(motion->frameGeometry()));
    QVERIFY(motion->width() > screen.width() / 2);
    QTRY_VERIFY(motion->LastPlot().width == motion->width());
  }
};

TARVIK_WINDOW_TEST(MotionWindowTest);

}  // namespace
}  // namespace tarvik::window

#include "motion_window_test.moc"
