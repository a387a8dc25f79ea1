#pragma once
// A model file's poses with their frames and times as a C header, CSV or JSON text.

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/joints.h"
#include "link/frame.h"
#include "motion/easing.h"

namespace tarvik::cli {

enum class ExportFormat { kCHeader, kCPlayer, kCsv, kJson };

// "c-header", "c-player", "csv" or "json"; nothing for any other text.
std::optional<ExportFormat> ParseExportFormat(std::string_view text);

struct ExportPose {
  int line = 0;
  Pose positions{};  // as played: for c-player, within the sliders' ranges
  Pose written{};    // as the line holds them
  TPositionFrame frame{};
  std::optional<int> timeMs;  // the line's own time; nothing when it has none
};

struct ExportSource {
  std::string fileName;  // shown in the header's comment
  std::string name;      // the C identifier of the header's arrays
  int base = 0;
  int defaultTimeMs = 0;  // what the C header gives a line without a time of its own
  // The names calibration gave the joints (store/joint_names.h), UTF-8; where one is set, it names
  // its joint's column, the CSV's and the JSON's, and the C header's comment.
  std::array<std::optional<std::string>, kJointCount> jointNames{};
  // How c-player plays the poses, as tarvik-cli play would with the same settings.
  bool inBetween = true;
  Easing easing = Easing::kLinear;
  int baud = 9600;      // the line the frames are spaced for
  int frameGapMs = 14;  // FrameGap(baud)
};

// Letters, digits and "_", not starting with a digit, neither a keyword of C or C++ (sketches are
// compiled as either) nor a name the header's arrays cannot take: one <stdint.h> declares or
// keeps, one the compiler keeps ("__" anywhere, "_" and a capital first), a macro compilers
// define ("linux"), or one ending in "_".
bool IsCIdentifier(std::string_view name);
// The file's stem with every run of characters an identifier cannot hold made one "_" (none at
// either end), and prefixed when that still does not make an identifier ("7walk" gives
// "poses_7walk").
std::string NameFromFileName(const std::filesystem::path& file);

std::string JsonQuoted(std::string_view text);

// What the C formats share: a text made safe inside a C comment, the header's opening comment
// lines of the joints' names (empty when calibration named none), NAME_build_frame, and C text
// written once for any array name, with each "NAME" in it made `name`.
std::string CommentSafe(std::string_view text);
std::string JointNamesComment(const ExportSource& source);
std::string CFrameFunction(const std::string& name);
std::string Named(std::string_view text, const std::string& name);
// The six positions with `separator` between them.
std::string JoinedPositions(const Pose& pose, std::string_view separator);

// Calls `onPose` for each pose, in order. A format may go through the poses more than once.
using ExportPoses = std::function<void(const std::function<void(const ExportPose&)>& onPose)>;

// The text for the `count` poses of `poses`, written to `out` as it is made, so that no more than
// one pose's text is held.
void WriteExport(std::ostream& out, ExportFormat format, std::size_t count,
                 const ExportPoses& poses, const ExportSource& source);
// The same text whole, for poses already held.
std::string ExportText(ExportFormat format, std::span<const ExportPose> poses,
                       const ExportSource& source);

}  // namespace tarvik::cli
