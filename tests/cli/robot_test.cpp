// robot: the pose of one line drawn as SVG, each joint's circle named by view and joint; and
// check naming a pose that tips over.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "tests/cli/cli_test_support.h"

namespace tarvik::cli {
namespace {

constexpr const char* kStanding = "664, 1428, 1414, 1407, 2070, 2178,\n";
// The left foot lifted level: the weight stays over the middle, beside the right sole.
constexpr const char* kOnTheRightFoot = "664, 1428, 1414, 1407, 1270, 2978,\n";

using Attributes = std::map<std::string, std::string>;

// The attributes of every <circle> that names a joint, in order.
std::vector<Attributes> JointCircles(const std::string& svg) {
  std::vector<Attributes> circles;
  const std::regex tag(R"(<circle ([^>]*)/>)");
  const std::regex attribute(R"(([a-z-]+)="([^"]*)\")");
  for (auto t = std::sregex_iterator(svg.begin(), svg.end(), tag); t != std::sregex_iterator();
       ++t) {
    Attributes attributes;
    const std::string inside = (*t)[1];
    for (auto a = std::sregex_iterator(inside.begin(), inside.end(), attribute);
         a != std::sregex_iterator(); ++a) {
      attributes[(*a)[1]] = (*a)[2];
    }
    if (attributes.contains("data-joint")) {
      circles.push_back(attributes);
    }
  }
  return circles;
}

TEST(RobotCommand, DrawsTheLinesPoseWithEveryJointOnceInEachView) {
  const TempFolder folder;
  const std::string model = folder / "walk.txt";
  WriteBytes(model, std::string(kStanding) + kOnTheRightFoot);
  const CliRun run =
      RunCliIn(folder.Path(), {"robot", model, "--line", "2", "-o", folder / "pose.svg", "--width",
                               "600", "--height", "400"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string svg = ReadBytes(folder / "pose.svg");
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << svg;
  EXPECT_NE(svg.find(R"(width="600" height="400")"), std::string::npos);
  EXPECT_NE(svg.find("Tips over"), std::string::npos);
  EXPECT_NE(svg.find("<desc>tips over: the weight is 8 mm outside the right sole</desc>"),
            std::string::npos);
  for (const char c : svg) {
    EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "plain ASCII, so UTF-8 whatever it holds";
  }

  std::set<std::pair<std::string, std::string>> seen;
  for (const Attributes& circle : JointCircles(svg)) {
    EXPECT_TRUE(seen.emplace(circle.at("data-view"), circle.at("data-joint")).second);
  }
  std::set<std::pair<std::string, std::string>> all;
  for (const char* view : {"front", "side"}) {
    for (const char* joint : {"1", "2", "3", "4", "5", "6"}) {
      all.emplace(view, joint);
    }
  }
  EXPECT_EQ(seen, all);
}

TEST(RobotCommand, DrawsTheBodyTheFolderKeeps) {
  const TempFolder folder;
  const std::string model = folder / "walk.txt";
  WriteBytes(model, kStanding);
  // The thigh against the shin, as drawn (the picture's scale fits the robot).
  const auto thighToShin = [&] {
    const CliRun run = RunCliIn(folder.Path(), {"robot", model});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    std::map<std::string, int> y;
    for (const Attributes& circle : JointCircles(run.out)) {
      if (circle.at("data-view") == "front") {
        y[circle.at("data-joint")] = std::stoi(circle.at("cy"));
      }
    }
    EXPECT_EQ(run.out.find("Tips over"), std::string::npos);
    return static_cast<double>(y["2"] - y["1"]) / (y["3"] - y["2"]);
  };
  EXPECT_NEAR(thighToShin(), 1.0, 0.05);
  WriteBytes(folder / "config.txt", "robot.thigh=100\n");
  EXPECT_NEAR(thighToShin(), 2.0, 0.1);
}

TEST(RobotCommand, RefusesALineThatIsNoPoseOrIsNotThere) {
  const TempFolder folder;
  const std::string model = folder / "walk.txt";
  WriteBytes(model, std::string(kStanding) + "1600, 1600,\n");
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"robot", model, "--line", "2"}, model + ":2: holds 2 positions"},
      {{"robot", model, "--line", "3"}, model + " has 2 lines, no line 3; nothing written"},
      {{"robot", model, "--line", "0"}, "--line"},
      {{"robot", model, "--width", "199"}, "--width"},
      {{"robot", model, "-o", model}, ""},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCliIn(folder.Path(), c.args);
    EXPECT_EQ(run.status, kExitBadInput) << c.says;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  EXPECT_EQ(ReadBytes(model), std::string(kStanding) + "1600, 1600,\n");
}

// Standing on one foot with the body over neither: a warning that names it, which, as every
// warning, leaves the exit status as it is.
TEST(CheckCommand, NamesAPoseThatTipsOver) {
  const TempFolder folder;
  const std::string model = folder / "walk.txt";
  WriteBytes(model, std::string(kStanding) + kOnTheRightFoot + kStanding);
  const CliRun run = RunCliIn(folder.Path(), {"check", model});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_NE(run.out.find(model + ":1: ok: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(model +
                         ":2: warning: 664 1428 1414 1407 1270 2978; joint 6 (left thigh) 2978 is "
                         "above the upper limit 2800 (sent as 2978); tips over: the weight is 8 mm "
                         "outside the right sole\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(model + ":3: ok: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(", 1 pose tips over; "), std::string::npos) << run.out;
}

// The example walk shipped with the program is made for the robot as it comes: out of the box,
// every one of its poses stands.
TEST(CheckCommand, TheExampleWalkStands) {
  const TempFolder folder;
  const CliRun run = RunCliIn(folder.Path(), {"check", TARVIK_EXAMPLE_WALK});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_NE(run.out.find("summary: 11 lines, 11 would be sent"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("tip"), std::string::npos) << run.out;
}

// The plot marks the same pose, as the Motion window does.
TEST(PlotCommand, MarksAPoseThatTipsOver) {
  const TempFolder folder;
  const std::string model = folder / "walk.txt";
  WriteBytes(model, std::string(kStanding) + kOnTheRightFoot + kStanding);
  const CliRun run = RunCliIn(folder.Path(), {"plot", model});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const std::size_t marks = run.out.find("<g fill=\"#d00000\"><title>tips over</title>\n");
  ASSERT_NE(marks, std::string::npos) << run.out;
  const std::string group = run.out.substr(marks, run.out.find("</g>", marks) - marks);
  EXPECT_EQ(std::ranges::count(group, '\n'), 2) << "one mark: " << group;
}

}  // namespace
}  // namespace tarvik::cli
