#pragma once
// Case tables: each row is named after its `name` member, in the test's name and when GoogleTest
// prints the row, so a failure says which row it was.

#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace tarvik::test {

struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

// Prints a row as its name rather than as bytes; each test file takes it in with a
// using-declaration so that the test framework finds it.
template <typename Row>
requires requires(const Row& row) { std::string_view(row.name); }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

}  // namespace tarvik::test
