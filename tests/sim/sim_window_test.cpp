#include "sim/sim_window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <string>
#include <vector>

#include "motion/robot_scene.h"
#include "sim/frame_decoder.h"
#include "sim/robot_view.h"

namespace tarvik::sim {
namespace {

// A missing label yields a text such as "<no badBytes>" instead of a null dereference, so the
// failed comparison names what was not found.
QString Text(const QWidget& window, const char* name) {
  const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
  return label == nullptr ? QStringLiteral("<no %1>").arg(QString::fromLatin1(name))
                          : label->text();
}

// A joint named in calibration shows its name beside its place on the body.
TEST(SimWindow, LabelsTheJointsWithTheirNames) {
  // Names go by position: the first entry is empty, so joint 1 shows only its place, while joint 2
  // gets its name in brackets.
  SimWindow window({std::nullopt, "\u041a\u043e\u043b\u0435\u043d\u043e R"});
  const auto label = [&](int k) {
    auto* field = window.findChild<QLabel*>(QStringLiteral("position%1").arg(k));
    const auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
    return qobject_cast<QLabel*>(form->labelForField(field))->text();
  };
  EXPECT_EQ(label(1), QStringLiteral("1 right thigh"));
  EXPECT_EQ(label(2), QStringLiteral("2 right knee (\u041a\u043e\u043b\u0435\u043d\u043e R)"));
}

TEST(SimWindow, ShowsTheLastPoseTheCountsAndTheRecentFrames) {
  SimWindow window;
  window.resize(720, 480);
  window.show();
  FrameDecoder decoder(400);
  // Twelve frames in one burst, then a default pose after some line noise.
  std::string burst;
  for (int i = 0; i < 12; ++i) {
    burst += "XEXEXEXEXEXE@";
  }
  // The window adds up frames over several calls, 12 + 1 = 13 here, while the bad-byte count comes
  // from the decoder.
  const auto feed = [&](std::string_view bytes) {
    const std::vector<DecodedFrame> frames = decoder.Feed(bytes);
    window.AddFrames(frames, decoder.BadByteCount());
  };
  feed(burst);
  feed("##FEToTaTTgGiK@");
  QApplication::processEvents();

  const std::array<const char*, 6> expected = {"664", "1428", "1414", "1407", "2070", "2178"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Text(window, ("position" + std::to_string(i + 1)).c_str()),
              QString::fromLatin1(expected.at(i)))
        << "joint " << i + 1;
  }
  EXPECT_EQ(Text(window, "frameCount"), QStringLiteral("13"));
  EXPECT_EQ(Text(window, "badBytes"), QStringLiteral("2"));
  const QStringList recent = Text(window, "recentFrames").split(QLatin1Char('\n'));
  // The list is newest first and cut to kRecentFrames lines. The size is asserted because front()
  // and back() need a list that is not empty.
  ASSERT_EQ(recent.size(), static_cast<qsizetype>(SimWindow::kRecentFrames));
  EXPECT_EQ(recent.front(), QStringLiteral("FEToTaTTgGiK@ -> 664 1428 1414 1407 2070 2178"));
  EXPECT_EQ(recent.back(), QStringLiteral("XEXEXEXEXEXE@ -> 1600 1600 1600 1600 1600 1600"));

  const auto* view = window.findChild<RobotView*>(QStringLiteral("robotView"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Positions(), (Pose{664, 1428, 1414, 1407, 2070, 2178}));
  const QPixmap shot = window.grab();
  EXPECT_FALSE(shot.isNull());
}

// The first frames leave the robot's drawing as large as it was: the list of them had its room.
TEST(SimWindow, KeepsTheDrawingsSizeAsFramesArrive) {
  SimWindow window;
  window.show();
  QApplication::processEvents();
  const auto* view = window.findChild<RobotView*>(QStringLiteral("robotView"));
  ASSERT_NE(view, nullptr);
  const QSize before = view->size();
  const QSize windowBefore = window.size();
  FrameDecoder decoder(400);
  window.AddFrames(decoder.Feed("FEToTaTTgGiK@FEToTaTTgGiK@"), decoder.BadByteCount());
  // The text is set on the next turn of the loop, the layout moved on the one after.
  for (int turn = 0; turn < 3; ++turn) {
    QApplication::processEvents();
  }
  ASSERT_TRUE(Text(window, "recentFrames").startsWith(QStringLiteral("FEToTaTTgGiK@ -> 664")));
  EXPECT_EQ(view->size(), before);
  EXPECT_EQ(window.size(), windowBefore);
}

TEST(RobotView, DrawingFollowsThePose) {
  RobotView view;
  view.resize(320, 360);
  // grab() renders the widget without it being shown, so each call gives the picture for exactly
  // the pose just set.
  const auto draw = [&view](const Pose& pose) {
    view.SetPositions(pose);
    return view.grab().toImage();
  };
  const QImage straight = draw({1600, 1600, 1600, 1600, 1600, 1600});
  ASSERT_FALSE(straight.isNull());
  // Each joint on its own changes the picture; back to straight gives the same picture again.
  for (std::size_t joint = 0; joint < 6; ++joint) {
    Pose bent = {1600, 1600, 1600, 1600, 1600, 1600};
    // Only this joint leaves 1600, so a joint the drawing ignored would give the straight picture
    // and fail.
    bent.at(joint) = 2200;
    EXPECT_NE(draw(bent), straight) << "joint " << joint + 1;
  }
  // Exact equality means the drawing depends on the current pose alone and keeps nothing from
  // earlier ones.
  EXPECT_EQ(draw({1600, 1600, 1600, 1600, 1600, 1600}), straight);
  // Ends of the range and positions no slider can reach still draw.
  for (const int position : {400, 2800, 3103, 0, -40000, 65535}) {
    EXPECT_FALSE(draw({position, position, position, position, position, position}).isNull());
  }
}

// The drawing is the scene every robot view draws: its weight's dot where the scene puts it, in
// the scene's colour, green standing and red tipping.
TEST(RobotView, DrawsTheRobotsScene) {
  RobotBody body = DefaultRobotBody();
  body.joints[1].straight = 1400;
  RobotView view(body);
  view.resize(400, 300);
  EXPECT_EQ(view.Positions(), (Pose{1600, 1400, 1600, 1600, 1600, 1600})) << "straight at first";
  const Pose standing = view.Positions();
  Pose onOneFoot = standing;
  onOneFoot[4] -= 800;
  onOneFoot[5] += 800;
  std::vector<QColor> weights;
  for (const Pose& pose : {standing, onOneFoot}) {
    view.SetPositions(pose);
    const QImage image = view.grab().toImage();
    const RobotScene scene = DescribeRobot(body, pose, 400, 300);
    const auto weight =
        std::ranges::find_if(scene.circles, [](const SceneCircle& c) { return c.joint == 0; });
    ASSERT_NE(weight, scene.circles.end());
    const QColor drawn = image.pixelColor(weight->centre.x, weight->centre.y);
    EXPECT_NEAR(drawn.red(), weight->fill.red, 40);
    EXPECT_NEAR(drawn.green(), weight->fill.green, 40);
    EXPECT_NEAR(drawn.blue(), weight->fill.blue, 40);
    weights.push_back(drawn);
  }
  EXPECT_GT(weights[0].green(), weights[0].red());
  EXPECT_GT(weights[1].red(), weights[1].green());
}

}  // namespace
}  // namespace tarvik::sim
