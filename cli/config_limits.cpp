/*
 * Turns a settings record on disk into a Limits value, and supplies the values a Limits starts
 * with when no record was read. Bytes are read, checked for length and decoded before anything is
 * taken from them. Names, pose and ranges go through the same helpers for a decoded record as for
 * DefaultSettings(), so both come out in the same form.
 */
#include "cli/config_limits.h"

#include <algorithm>
#include <system_error>

#include "base/decimal.h"
#include "base/error.h"
#include "cli/text_path.h"
#include "motion/robot_body_settings.h"
#include "store/file_system.h"
#include "store/settings_file.h"
#include "store/settings_record.h"

namespace tarvik::cli {
namespace {

std::array<std::string, kJointCount> NamesOf(const TSettingsRecord& settings) {
  std::array<std::string, kJointCount> names;
  for (std::size_t k = 0; k < names.size(); ++k) {
    names[k] = JointNameText(settings.JointName[k]);
  }
  return names;
}

JointRanges RangesOf(const TSettingsRecord& settings) {
  JointRanges ranges;
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    ranges[k] = JointRange{settings.SliderMin[k], settings.SliderMax[k]};
  }
  return ranges;
}

}  // namespace

std::optional<Limits> ReadConfigLimits(const std::filesystem::path& path) {
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) {
    return std::nullopt;
  }
  std::string bytes;
  try {
    bytes = ReadFile(path, OpenFor::kReading, kSettingsRecordSize);
  } catch (const FileFailure& failure) {
    // Rethrown as Error, so an unreadable file and a short one reach the caller as the same type,
    // each naming the path.
    throw Error("cannot read \"" + TextOfPath(path) + "\": " + InOutErrorText(failure));
  }
  // Must come before the copy below, which takes record.size() bytes without looking at how many
  // were read.
  if (bytes.size() < kSettingsRecordSize) {
    throw Error("\"" + TextOfPath(path) + "\" holds " +
                IntToStr(static_cast<long long>(bytes.size())) +
                " bytes, not a whole settings record of " +
                IntToStr(static_cast<long long>(kSettingsRecordSize)));
  }
  SettingsBytes record{};
  std::copy_n(bytes.begin(), record.size(), record.begin());
  const TSettingsRecord settings = DecodeSettings(record);
  // Filled by position, in the order Limits declares its members; lower and upper are both int, so
  // swapping them would still compile.
  return Limits{settings.LowerLimit, settings.UpperLimit,    TextOfPath(path),
                NamesOf(settings),   StraightPose(settings), RangesOf(settings)};
}

std::array<std::string, kJointCount> Limits::DefaultNames() { return NamesOf(DefaultSettings()); }

Pose Limits::DefaultDefaults() { return StraightPose(DefaultSettings()); }

JointRanges Limits::DefaultRanges() { return RangesOf(DefaultSettings()); }

// An Error from a damaged file passes through; only an empty result becomes Limits{}, with 400,
// 2800 and "default" as its source.
Limits FolderLimits(const std::filesystem::path& folder) {
  return ReadConfigLimits(folder / kSettingsFileName).value_or(Limits{});
}

}  // namespace tarvik::cli
