#pragma once
// What every front end decides alike about what it shows, whatever its toolkit.

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvik {

// A message box lays out its whole text: a megabyte of digits read from a hand-edited line would
// take seconds to show and fill the screen, so the middle of a text longer than this gives way to
// an ellipsis, and the box keeps as many characters as this from either end.
inline constexpr std::size_t kLongestBoxText = 600;
// The text an error or information box shows for the panel's ANSI text.
std::string BoxText(std::string_view ansi);

// The name a file dialog starting in `startFolder` offers: the last file chosen, when it lies in
// that folder; empty otherwise.
std::filesystem::path OfferedFileName(const std::filesystem::path& startFolder,
                                      const std::filesystem::path& previous);
// Each file dialog's own title, as its menu item names it.
inline constexpr std::string_view kLoadModelsTitle = "Load Models";
inline constexpr std::string_view kSaveModelsTitle = "Save Models";

// A second copy in a folder would load "TMP" beside the first and overwrite its work at exit: it
// shows this in a box of that title and ends before it reads or writes any file.
inline constexpr std::string_view kSecondCopyTitle = "Tarvik Controller";
std::u8string SecondCopyText(const std::filesystem::path& folder);

}  // namespace tarvik
