#pragma once
// A model file read line by line as a replay would read it, keeping what made a line unusable.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/frame.h"
#include "store/pose_lines.h"
#include "store/pose_time.h"

namespace tarvik::cli {

struct ModelLine {
  int number = 0;  // counted from 1, as an editor shows it
  std::string text;
  std::vector<int> values;  // what the line yields; empty after a conversion error
  std::string problem;      // why a replay refuses the line; empty when it is a pose
  PoseTime time;            // a bad one leaves the line a pose, played in the default time

  [[nodiscard]] bool IsPose() const { return problem.empty(); }
  // The six values; only for a line that IsPose().
  [[nodiscard]] Pose ToPose() const;
};

// Each line of the file in order, read as a replay reads it. Only the file's bytes are held, not
// the lines: a file of a hundred million empty lines costs its size. Throws Error when the file
// cannot be read.
void ForEachModelLine(const std::filesystem::path& path,
                      const std::function<void(const ModelLine&)>& onLine);
// The same for bytes already read, such as standard input.
void ForEachModelLineIn(std::string_view bytes,
                        const std::function<void(const ModelLine&)>& onLine);

// A line that is a pose, by its number.
struct NumberedPose {
  int number = 0;
  Pose pose{};
  std::optional<int> timeMs;  // nothing when the line has no time it can use
};

// "FILE:LINE: problem", for a line that is not a pose.
std::string DescribeProblem(const std::string& fileName, const ModelLine& line);

}  // namespace tarvik::cli
