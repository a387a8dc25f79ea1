// The rules every front end follows alike: the box text's cut, the file offered again, the send
// tick that needs no redraw, and the play timer's wait.

#include "panel/front_end_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "panel/main.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

using std::chrono::milliseconds;
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

TEST(BoxText, KeepsAShortTextAndBothEndsOfALongOne) {
  const std::string whole(kLongestBoxText, 'a');
  EXPECT_EQ(BoxText(whole), whole);
  const std::string longer = 'b' + std::string(kLongestBoxText, 'a') + 'e';
  const std::string shown = BoxText(longer);
  ASSERT_EQ(shown.size(), kLongestBoxText + 1);
  EXPECT_EQ(shown.front(), 'b');
  EXPECT_EQ(shown.back(), 'e');
  // The Windows-1251 ellipsis stands in the middle.
  EXPECT_EQ(shown[kLongestBoxText / 2], '\x85');
}

struct OfferedCase {
  const char* name;
  const char* previous;
  const char* offered;
};

class OfferedFile : public ::testing::TestWithParam<OfferedCase> {};

TEST_P(OfferedFile, IsTheLastChoiceOnlyInTheStartFolder) {
  EXPECT_EQ(OfferedFileName("/data/Models", GetParam().previous),
            std::filesystem::path(GetParam().offered));
}

INSTANTIATE_TEST_SUITE_P(Previous, OfferedFile,
                         ::testing::Values(OfferedCase{"NoneYet", "", ""},
                                           OfferedCase{"InTheFolder", "/data/Models/walk", "walk"},
                                           OfferedCase{"ElsewhereNot", "/data/walk", ""},
                                           OfferedCase{"BelowNot", "/data/Models/old/walk", ""}),
                         test::RowName());

class SendTick : public test::PanelTest {};

TEST_F(SendTick, NeedsARedrawOnlyWhenSomethingChangedOrTheRunEnded) {
  Start();
  EXPECT_FALSE(form().SendTick());
  Connect();
  ASSERT_TRUE(Do([&] { form().Joint(2).TrackBar.SetPosition(2000); }));
  // Sending the moved slider changes no control.
  EXPECT_FALSE(form().SendTick());
  EXPECT_EQ(line().Received().size(), 13U);
  ASSERT_TRUE(form().FormClose());
  EXPECT_TRUE(form().SendTick());
}

class PlayWait : public test::PanelTest {};

TEST_F(PlayWait, RoundsUpToTheDeadlineAndNeverWaitsBelowNothing) {
  Start();
  Connect();
  EXPECT_EQ(form().PlayWait(std::chrono::steady_clock::now()), std::nullopt);
  ASSERT_TRUE(Do([&] {
    form().ListBox1.SetLines(
        {"1000, 1000, 1000, 1000, 1000, 1000,", "2000, 2000, 2000, 2000, 2000, 2000,"});
    form().ListBox1.SetItemIndex(0);
    form().Play1Click();
  }));
  const std::optional<std::chrono::steady_clock::time_point> deadline = form().PlayDeadline();
  ASSERT_TRUE(deadline.has_value());
  // A timer fired early only finds nothing due; one fired late is no harm.
  EXPECT_EQ(form().PlayWait(*deadline - std::chrono::microseconds(1500)), milliseconds(2));
  EXPECT_EQ(form().PlayWait(*deadline), milliseconds(0));
  EXPECT_EQ(form().PlayWait(*deadline + milliseconds(5)), milliseconds(0));
  ASSERT_TRUE(Do([&] { form().Stop1Click(); }));
  EXPECT_EQ(form().PlayWait(std::chrono::steady_clock::now()), std::nullopt);
}

}  // namespace
}  // namespace tarvik
