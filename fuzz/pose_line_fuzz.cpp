// ParsePoseLine on any line. The conversion error is the reader's answer to a bad line; any other
// exception, a crash or undefined behaviour is a finding.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/error.h"
#include "fuzz/check.h"
#include "store/pose_line.h"

using tarvik::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  std::vector<int> values;
  try {
    values = tarvik::ParsePoseLine(line);
  } catch (const tarvik::Error&) {
    return 0;
  }
  Require(values.size() <= 6, "at most six values");
  for (const int v : values) {
    // A minus can only separate, so nothing negative can be read.
    Require(v >= 0, "no value below zero");
  }

  // What the program writes for these values must read back as the same values.
  std::array<std::string, 6> texts;
  for (std::size_t k = 0; k < values.size(); ++k) {
    texts.at(k) = tarvik::IntToStr(values[k]);
  }
  if (values.size() == texts.size()) {
    Require(tarvik::ParsePoseLine(tarvik::FormatPoseLine(texts)) == values,
            "a written line reads back");
  }
  return 0;
}
