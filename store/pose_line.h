#pragma once
// One recorded pose as a line of text: "664, 1428, 1414, 1407, 2070, 2178,".

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/joints.h"

namespace tarvik {

// The six value fields' texts, as they stand, each followed by ", " and the last by ",".
std::string FormatPoseLine(const std::array<std::string, kJointCount>& texts);

// Reads up to six values. Spaces are skipped, digits collected, anything else ends a number; a
// number not followed by a separator is dropped, values after the sixth ignored. An empty number
// or one beyond 32 bits throws Error "'<text>' is not a valid integer value".
std::vector<int> ParsePoseLine(std::string_view line);

// The same reading into `values`, at most kJointCount of them, without allocating: how many were
// read. Throws as ParsePoseLine does.
std::size_t ReadPoseValues(std::string_view line, std::array<int, kJointCount>& values);

// `line` with the digits of its position `k` (from 0) replaced by `value`, every other byte as
// it stands; a line without that position is returned unchanged.
std::string WithPosition(std::string_view line, std::size_t k, int value);

}  // namespace tarvik
