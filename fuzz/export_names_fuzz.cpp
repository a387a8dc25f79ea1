// tarvik-cli's exports with any joint names and any --name: the input is split at zero bytes
// into six names (Windows-1251, as calibration keeps them) and a name for the header's arrays.
// A comment that ends early or nests, a trigraph or a line splice in the header, two CSV columns
// alike, an SVG that is no UTF-8 or holds a control character, or a name taken that the header
// cannot use is a finding.

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/export_format.h"
#include "cli/plot_svg.h"
#include "fuzz/check.h"
#include "link/frame.h"
#include "motion/motion_plot.h"
#include "motion/motion_timeline.h"
#include "store/joint_names.h"

using tarvik::fuzz::Require;

namespace {

// Comments open and close in turn, none inside another, and the last is closed; nothing splices
// lines or could be read as a trigraph.
void CheckHeader(std::string_view header) {
  bool inComment = false;
  for (std::size_t i = 0; i + 1 < header.size(); ++i) {
    const std::string_view two = header.substr(i, 2);
    Require(two != "??", "no trigraph can start");
    Require(two != "\\\n", "no line is spliced");
    if (two == "/*") {
      Require(!inComment, "no comment inside a comment");
      inComment = true;
      ++i;
    } else if (two == "*/") {
      Require(inComment, "no comment ends that did not start");
      inComment = false;
      ++i;
    }
  }
  Require(!inComment, "every comment is closed");
  for (const char c : header) {
    const auto byte = static_cast<unsigned char>(c);
    Require(byte >= 0x20 || c == '\n', "no control character but the line end");
  }
}

// The first record, up to the first line end outside quotes.
void CheckCsvHeader(std::string_view csv) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  char before = 0;
  for (const char c : csv) {
    const bool previousQuote = before == '"';
    before = c;
    if (c == '\n' && !quoted) {
      break;
    }
    if (c == '"') {
      // A quote inside quotes is written twice: the second reopens, and one is kept.
      if (!quoted && previousQuote) {
        fields.back() += '"';
      }
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  Require(!quoted, "every quoted field is closed");
  Require(fields.size() == 9, "line, six joints, frame, time_ms");
  Require(std::set<std::string>(fields.begin(), fields.end()).size() == fields.size(),
          "no two columns alike");
}

// Well-formed UTF-8 without the control characters XML 1.0 cannot hold.
void CheckSvgText(std::string_view svg) {
  std::size_t i = 0;
  while (i < svg.size()) {
    const auto byte = static_cast<unsigned char>(svg[i]);
    Require(byte >= 0x20 || byte == '\n', "no control character");
    const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    Require(byte < 0x80 || byte >= 0xC2, "a lead byte");
    Require(i + length <= svg.size(), "a whole character");
    for (std::size_t k = 1; k < length; ++k) {
      Require((static_cast<unsigned char>(svg[i + k]) & 0xC0) == 0x80, "a continuation byte");
    }
    i += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::array<std::string, 7> parts;
  std::size_t part = 0;
  for (const char c : input) {
    if (c == '\0' && part + 1 < parts.size()) {
      ++part;
    } else {
      parts.at(part) += c;
    }
  }

  tarvik::cli::ExportSource source;
  source.fileName = parts[6];
  source.name =
      tarvik::cli::IsCIdentifier(parts[6]) ? parts[6] : tarvik::cli::NameFromFileName(parts[6]);
  Require(tarvik::cli::IsCIdentifier(source.name), "a name made from a file is one taken");
  Require(source.name.find("__") == std::string::npos, "no name with \"__\"");
  Require(!(source.name.size() > 1 && source.name[0] == '_' && source.name[1] >= 'A' &&
            source.name[1] <= 'Z'),
          "no name the compiler keeps");
  std::array<std::string, tarvik::kJointCount> stored{};
  for (std::size_t k = 0; k < stored.size(); ++k) {
    stored.at(k) = parts.at(k).substr(0, 10);
  }
  source.jointNames = tarvik::SetJointNames(stored);
  source.base = 400;
  source.defaultTimeMs = 500;

  const tarvik::Pose pose = {664, 1428, 1414, 1407, 2070, 2178};
  const std::array<tarvik::cli::ExportPose, 1> poses = {
      tarvik::cli::ExportPose{1, pose, pose, tarvik::BuildFrame(pose, 400), 900}};
  CheckHeader(tarvik::cli::ExportText(tarvik::cli::ExportFormat::kCHeader, poses, source));
  CheckHeader(tarvik::cli::ExportText(tarvik::cli::ExportFormat::kCPlayer, poses, source));
  CheckCsvHeader(tarvik::cli::ExportText(tarvik::cli::ExportFormat::kCsv, poses, source));

  tarvik::PlotFrame frame;
  frame.names = stored;
  tarvik::MotionTimeline timeline;
  timeline.Add("664, 1428, 1414, 1407, 2070, 2178, 900,", 500);
  timeline.Add("400, 400, 400, 400, 400, 400,", 500);
  CheckSvgText(tarvik::cli::PlotSvg(tarvik::DescribeMotion(timeline, frame)));
  return 0;
}
