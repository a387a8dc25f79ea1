/*
 * Shapes texts and file names for display from the arguments alone, keeping no state and calling
 * no toolkit.
 */
#include "panel/front_end_rules.h"

namespace tarvik {

std::string BoxText(std::string_view ansi) {
  if (ansi.size() <= kLongestBoxText) {
    return std::string(ansi);
  }
  // A 1000-byte text becomes 601 bytes: 300 from each end and the ellipsis between.
  constexpr std::size_t keep = kLongestBoxText / 2;
  // "\x85" is the ellipsis in Windows-1251.
  return std::string(ansi.substr(0, keep)) + '\x85' + std::string(ansi.substr(ansi.size() - keep));
}

std::filesystem::path OfferedFileName(const std::filesystem::path& startFolder,
                                      const std::filesystem::path& previous) {
  // Folders are compared as spelled, without asking the disk.
  if (previous.empty() || previous.parent_path() != startFolder) {
    return {};
  }
  return previous.filename();
}

std::u8string SecondCopyText(const std::filesystem::path& folder) {
  return u8"Tarvik Controller is already running in this folder:\n" + folder.u8string() +
         u8"\n\nOnly one copy may run in a folder; use the window that is open, or end it first.";
}

}  // namespace tarvik
