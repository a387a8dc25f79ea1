#pragma once
// Names each row of a case table after its `name` member, so a failure says which row it was.

#include <string>

#include <gtest/gtest.h>

namespace tarvik::test_support {

struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

}  // namespace tarvik::test_support
