/*
 * Checks StrToInt from both sides: one table pairs texts with the int they must give, the other
 * lists texts that must throw Error with the text quoted in an exact message.
 */
#include "base/decimal.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace tarvik {
namespace {

struct GoodCase {
  const char* text;
  int value;
};

class StrToIntGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(StrToIntGood, ReadsTheNumber) { EXPECT_EQ(StrToInt(GetParam().text), GetParam().value); }

// The last value is written as a subtraction because 2147483648 by itself does not fit a 32-bit
// int.
INSTANTIATE_TEST_SUITE_P(Decimal, StrToIntGood,
                         ::testing::Values(GoodCase{"0", 0}, GoodCase{"9600", 9600},
                                           GoodCase{"-12", -12}, GoodCase{"+7", 7},
                                           GoodCase{"007", 7}, GoodCase{"2147483647", 2147483647},
                                           GoodCase{"-2147483648", -2147483647 - 1}));

class StrToIntBad : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToIntBad, RaisesTheConversionErrorWithTheText) {
  const std::string text = GetParam();
  try {
    StrToInt(text);
    FAIL() << "no error for '" << text << "'";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
  }
}

// 2147483648 and -2147483649 lie one past each end of int; the twenty nines overflow 64 bits too.
INSTANTIATE_TEST_SUITE_P(Decimal, StrToIntBad,
                         ::testing::Values("", "-", "+", "12a", " 12", "12 ", "1.5", "2147483648",
                                           "-2147483649", "99999999999999999999"));

}  // namespace
}  // namespace tarvik
