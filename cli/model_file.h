#pragma once
// A model file read line by line as a replay would read it, keeping what made a line unusable.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "link/frame.h"
#include "store/pose_lines.h"

namespace tarvik::cli {

struct ModelLine {
  int number = 0;  // counted from 1, as an editor shows it
  std::string text;
  std::vector<int> values;  // what the line yields; empty after a conversion error
  std::string problem;      // why a replay refuses the line; empty when it is a pose

  [[nodiscard]] bool IsPose() const { return problem.empty(); }
  // The six values; only for a line that IsPose().
  [[nodiscard]] Pose ToPose() const;
};

// Throws Error when the file cannot be read.
std::vector<ModelLine> ReadModelFile(const std::filesystem::path& path);
// The same for a text already read, such as standard input.
std::vector<ModelLine> ReadModelText(std::string_view text);
std::vector<ModelLine> ModelLinesOf(const PoseLines& texts);

// Every line that is not a pose, each as "FILE:LINE: problem" and a newline.
std::string DescribeProblems(const std::string& fileName, const std::vector<ModelLine>& lines);
std::size_t CountProblems(const std::vector<ModelLine>& lines);

}  // namespace tarvik::cli
