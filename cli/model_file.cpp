/*
 * Walks a model file's bytes and hands each line to a callback with its number, text, values, time
 * and any problem. A conversion error becomes the line's problem instead of ending the walk, so
 * later lines are still reported. ProblemOf decides what counts as a pose: its empty result is
 * what IsPose tests.
 */
#include "cli/model_file.h"

#include <algorithm>

#include "base/decimal.h"
#include "base/error.h"
#include "store/list_file.h"
#include "store/pose_line.h"

namespace tarvik::cli {
namespace {

bool EndsWithDigit(const std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last != std::string::npos && text[last] >= '0' && text[last] <= '9';
}

// The reader's own message, with the likely slip behind it for the cases that puzzle people.
std::string ProblemOf(const ModelLine& line, const std::string& conversionError) {
  if (!conversionError.empty()) {
    if (conversionError == InvalidIntegerMessage("")) {
      return conversionError + " (two separators in a row, or one at the start of the line)";
    }
    return conversionError;
  }
  if (line.values.size() >= static_cast<std::size_t>(kJointCount)) {
    return {};
  }
  if (line.text.find_first_not_of(' ') == std::string::npos) {
    return "empty line; a pose needs " + IntToStr(kJointCount) + " positions";
  }
  std::string problem = "holds " + IntToStr(static_cast<long long>(line.values.size())) +
                        (line.values.size() == 1 ? " position" : " positions") + "; a pose needs " +
                        IntToStr(kJointCount);
  // With six positions needed, "1,2,3,4,5,6" yields five, as nothing ends the 6, so the count
  // alone would puzzle the reader. Spaces after the digit don't hide the slip.
  if (EndsWithDigit(line.text)) {
    problem += " (a number counts only when a separator follows it: end the line with ',')";
  }
  return problem;
}

}  // namespace

// Copies a full pose without looking at the size, so a line with fewer values would be read past
// its end.
Pose ModelLine::ToPose() const {
  Pose pose{};
  std::copy_n(values.begin(), pose.size(), pose.begin());
  return pose;
}

void ForEachModelLine(const std::filesystem::path& path,
                      const std::function<void(const ModelLine&)>& onLine) {
  ForEachModelLineIn(ReadListText(path), onLine);
}

void ForEachModelLineIn(std::string_view bytes,
                        const std::function<void(const ModelLine&)>& onLine) {
  // One object serves all lines: a callback must copy what it wants to keep.
  ModelLine line;
  ForEachListLine(bytes, [&](std::string_view text) {
    ++line.number;
    line.text = text;
    // When the parse throws, the assignment below never happens, and the previous line's values
    // would remain.
    line.values.clear();
    std::string conversionError;
    try {
      line.values = ParsePoseLine(text);
    } catch (const Error& error) {
      conversionError = error.what();
    }
    line.problem = ProblemOf(line, conversionError);
    line.time = ReadPoseTime(text);
    onLine(line);
  });
}

std::string DescribeProblem(const std::string& fileName, const ModelLine& line) {
  return fileName + ":" + IntToStr(line.number) + ": " + line.problem;
}

}  // namespace tarvik::cli
