// The joints' names outside the window: which ones count as set, and their text as UTF-8.

#include "store/joint_names.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace tarvik {
namespace {

using Names = std::array<std::string, kJointCount>;
using SetNames = std::array<std::optional<std::string>, kJointCount>;

TEST(SetJointNames, OnlyNamesGivenInCalibrationAndEachOnce) {
  const Names fresh = {"SERVO 1", "SERVO 2", "SERVO 3", "SERVO 4", "SERVO 5", "SERVO 6"};
  EXPECT_EQ(SetJointNames(fresh), SetNames{});
  // "SERVO 1" on joint 2 is a name given; an empty or blank one, or a repeated one, is not.
  const Names given = {"\xC1\xE5\xE4\xF0\xEE R", "SERVO 1", "", "  ", "knee", "knee"};
  EXPECT_EQ(SetJointNames(given), (SetNames{"\u0411\u0435\u0434\u0440\u043e R", "SERVO 1",
                                            std::nullopt, std::nullopt, "knee", std::nullopt}));
}

TEST(Utf8FromWindows1251, KeepsAsciiAndTheUndefinedByteShowsAsReplacement) {
  EXPECT_EQ(Utf8FromWindows1251("A z"), "A z");
  EXPECT_EQ(Utf8FromWindows1251("\x98\xB9\x88\xFF"), "\uFFFD\u2116\u20AC\u044F");
}

}  // namespace
}  // namespace tarvik
