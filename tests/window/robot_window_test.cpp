// The Robot window: opened by Ctrl+B beside the main window, it draws the robot's scene in the
// pose shown, follows the sliders and the selected line, and comes back where and as it was left.

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "panel/main.h"
#include "store/side_settings.h"
#include "tests/support/window/harness.h"
#include "tests/support/window/test_main.h"
#include "window/motion_window.h"
#include "window/robot_window.h"

namespace tarvik::window {
namespace {

using test::Harness;
using test::ModalAnswerer;

namespace fs = std::filesystem;

void WriteTwoPoses(const fs::path& folder) {
  std::ofstream(folder / "TMP", std::ios::binary) << "1600, 1600, 1600, 1600, 1600, 1600,\r\n"
                                                  << "1900, 1300, 1600, 1600, 1600, 1600,\r\n";
}

// Keys belong to the active window: the main window is made active again first.
void Press(Harness& harness, const char* keys) {
  QApplication::setActiveWindow(&harness.Window());
  auto* field = harness.Find<QLineEdit>("Edit1");
  field->setFocus(Qt::OtherFocusReason);
  QTest::keySequence(field, QKeySequence(QString::fromLatin1(keys)));
}

RobotWindow* FindRobot(Harness& harness) {
  auto* robot = harness.Window().findChild<RobotWindow*>(QStringLiteral("RobotForm"));
  if (robot != nullptr && robot->isVisible()) {
    (void)QTest::qWaitForWindowExposed(robot);
  }
  return robot;
}

bool SameColour(QRgb pixel, PlotColour colour) {
  return pixel == qRgb(colour.red, colour.green, colour.blue);
}

// Within a smoothed edge's blend of the colour.
bool Near(QRgb pixel, PlotColour colour) {
  constexpr int kLeeway = 0x50;
  return std::abs(qRed(pixel) - colour.red) <= kLeeway &&
         std::abs(qGreen(pixel) - colour.green) <= kLeeway &&
         std::abs(qBlue(pixel) - colour.blue) <= kLeeway;
}

// Some pixel of the image has the colour.
bool Shows(const QImage& image, PlotColour colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (SameColour(image.pixel(x, y), colour)) {
        return true;
      }
    }
  }
  return false;
}

// How far apart the front view draws the two hips, joints 1 and 6.
int HipsApart(const RobotScene& scene) {
  std::optional<int> right;
  std::optional<int> left;
  for (const SceneCircle& circle : scene.circles) {
    if (circle.view == RobotViewName::kFront && circle.joint == 1) {
      right = circle.centre.x;
    } else if (circle.view == RobotViewName::kFront && circle.joint == 6) {
      left = circle.centre.x;
    }
  }
  return right && left ? std::abs(*left - *right) : 0;
}

class RobotWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Each kind of mark where the scene puts it, in its colours, later kinds over earlier ones.
  void drawsEveryKindOfMarkInItsPlace() {
    RobotScene scene;
    scene.width = 200;
    scene.height = 150;
    const PlotColour grey{0x90, 0x90, 0x90};
    const PlotColour blue{0, 0, 0xc0};
    const PlotColour red{0xd0, 0, 0};
    const PlotColour yellow{0xf0, 0xd0, 0};
    scene.polygons.push_back({{{10, 100}, {90, 100}, {90, 140}, {10, 140}}, grey, grey});
    scene.lines.push_back({{20, 20}, {20, 120}, blue, 4});
    scene.circles.push_back({{150, 50}, 10, yellow, red, RobotViewName::kSide, 3});
    scene.texts.push_back({{100, 120}, "Tips over", red});
    QImage image(scene.width, scene.height, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      DrawRobotScene(painter, scene);
    }
    QVERIFY(SameColour(image.pixel(5, 5), {0xff, 0xff, 0xff}));
    QVERIFY(SameColour(image.pixel(60, 130), grey));
    // The line over the polygon.
    QVERIFY(SameColour(image.pixel(20, 110), blue));
    QVERIFY(SameColour(image.pixel(20, 60), blue));
    QVERIFY(SameColour(image.pixel(150, 50), yellow));
    // The outline, smoothed into its neighbours.
    bool outline = false;
    for (int y = 38; y <= 42; ++y) {
      outline = outline || Near(image.pixel(150, y), red);
    }
    QVERIFY(outline);
    QVERIFY(SameColour(image.pixel(150, 25), {0xff, 0xff, 0xff}));
    // Some of the text's pixels are red, around its middle line and right of its left end.
    bool text = false;
    for (int y = 112; y <= 128; ++y) {
      for (int x = 100; x < 160; ++x) {
        text = text || Near(image.pixel(x, y), red);
      }
    }
    QVERIFY(text);
    for (int x = 80; x < 99; ++x) {
      QVERIFY(!SameColour(image.pixel(x, 120), red));
    }
  }

  void ctrlBOpensTheRobotBesideTheWindowAndDrawsTheScene() {
    Harness harness({}, WriteTwoPoses);
    // Not made before it is first asked for.
    QVERIFY(FindRobot(harness) == nullptr);
    Press(harness, "Ctrl+B");
    RobotWindow* robot = FindRobot(harness);
    QVERIFY(robot != nullptr);
    QVERIFY(robot->isVisible());
    QCOMPARE(robot->windowTitle(), QStringLiteral("Robot"));
    QVERIFY(!robot->geometry().intersects(harness.Window().frameGeometry()));
    QCOMPARE(robot->size(), QSize(kRobotWindowWidth, kRobotWindowHeight));

    const QImage image = robot->grab().toImage();
    const RobotScene& scene = robot->LastScene();
    QCOMPARE(scene.width, robot->width());
    QCOMPARE(scene.height, robot->height());
    // Both views' twelve joints, and every colour of the soles, the body, the bones and the joint
    // outlines shows somewhere.
    int joints = 0;
    std::vector<PlotColour> colours;
    for (const SceneCircle& circle : scene.circles) {
      joints += circle.joint != 0 ? 1 : 0;
      colours.push_back(circle.outline);
    }
    QCOMPARE(joints, 12);
    for (const ScenePolygon& polygon : scene.polygons) {
      colours.push_back(polygon.fill);
    }
    for (const SceneLine& line : scene.lines) {
      if (line.width >= 3) {
        colours.push_back(line.colour);
      }
    }
    for (const PlotColour colour : colours) {
      QVERIFY2(Shows(image, colour), "a colour of the scene is nowhere drawn");
    }
  }

  void followsTheSlidersAndTheSelectedLine() {
    Harness harness({}, WriteTwoPoses);
    Press(harness, "Ctrl+B");
    RobotWindow* robot = FindRobot(harness);
    QVERIFY(robot != nullptr);
    QTRY_COMPARE(robot->LastPose(), (Pose{1600, 1600, 1600, 1600, 1600, 1600}));

    // A line clicked in the list shows its pose; a slider moved after it shows the sliders.
    auto* list = harness.Find<QListView>("ListBox1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    QTRY_COMPARE(robot->LastPose(), (Pose{1900, 1300, 1600, 1600, 1600, 1600}));
    harness.Find<QSlider>("TrackBar6")->setValue(2000);
    QTRY_COMPARE(robot->LastPose(), (Pose{1600, 1600, 1600, 1600, 1600, 2000}));

    // The menu's keys work in the Robot window too.
    QApplication::setActiveWindow(robot);
    QTest::keySequence(robot, QKeySequence(QStringLiteral("Ctrl+G")));
    auto* motion = harness.Window().findChild<MotionWindow*>(QStringLiteral("MotionForm"));
    QVERIFY(motion != nullptr);
    QVERIFY(motion->isVisible());
  }

  // Robot Setup's OK redraws the robot at once as the body now is; it sits in the Port menu
  // after Robot....
  void robotSetupRedrawsAtOnce() {
    Harness harness({}, WriteTwoPoses);
    Press(harness, "Ctrl+B");
    RobotWindow* robot = FindRobot(harness);
    QVERIFY(robot != nullptr);
    QTRY_VERIFY(robot->LastScene().width > 0);
    const int hipsBefore = HipsApart(robot->LastScene());
    {
      ModalAnswerer answerer([](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Robot Setup"));
        auto* hips = dialog->findChild<QSpinBox*>(QStringLiteral("HipWidth"));
        QCOMPARE(hips->value(), 60);
        hips->setValue(120);
        static_cast<QDialog*>(dialog)->accept();
      });
      harness.Window().findChild<QAction*>(QStringLiteral("RobotSetup1"))->trigger();
      QCOMPARE(answerer.others, 1);
    }
    QCOMPARE(harness.Form().Body.hipWidthMm, 120);
    QTRY_VERIFY(HipsApart(robot->LastScene()) > hipsBefore);

    const QList<QAction*> port =
        harness.Window().findChild<QMenu*>(QStringLiteral("Port1"))->actions();
    const auto at = [&](const char* name) {
      return port.indexOf(harness.Window().findChild<QAction*>(QString::fromLatin1(name)));
    };
    QCOMPARE(at("Robot1"), at("Motion1") + 1);
    QCOMPARE(at("RobotSetup1"), at("Robot1") + 1);
  }

  void comesBackWhereAndAsItWasLeft() {
    std::string kept;
    {
      Harness harness({}, WriteTwoPoses);
      Press(harness, "Ctrl+B");
      Press(harness, "Ctrl+G");
      RobotWindow* robot = FindRobot(harness);
      QVERIFY(robot != nullptr);
      robot->setGeometry(640, 60, 300, 220);
      QTRY_COMPARE(harness.Form().RobotPlace, std::optional<WindowPlace>({640, 60, 300, 220}));
      QVERIFY(harness.Form().FormClose());
      const SideSettings side = LoadSideSettings(harness.Folder());
      QCOMPARE(side.Get("robotview.open"), std::optional<std::string>("1"));
      QCOMPARE(side.Get("motion.open"), std::optional<std::string>("1"));
      kept = side.Text();
    }
    const auto restore = [&](const fs::path& next) {
      WriteTwoPoses(next);
      std::ofstream(next / kSideSettingsName, std::ios::binary) << kept;
    };
    {
      // Both open again at the start, where they were, the main window still the one active.
      Harness again({}, restore);
      RobotWindow* robot = FindRobot(again);
      QVERIFY(robot != nullptr);
      QVERIFY(robot->isVisible());
      QCOMPARE(robot->geometry(), QRect(640, 60, 300, 220));
      auto* motion = again.Window().findChild<MotionWindow*>(QStringLiteral("MotionForm"));
      QVERIFY(motion != nullptr);
      QVERIFY(motion->isVisible());

      // Closed by the user, it stays closed at the next start.
      robot->close();
      QVERIFY(!again.Form().RobotOpen);
      QVERIFY(again.Form().FormClose());
      kept = LoadSideSettings(again.Folder()).Text();
    }
    Harness third({}, restore);
    QVERIFY(FindRobot(third) == nullptr);
  }
};

TARVIK_WINDOW_TEST(RobotWindowTest);

}  // namespace
}  // namespace tarvik::window

#include "robot_window_test.moc"
