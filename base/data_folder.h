#pragma once
// Where "config.dt", "TMP", "Models" and the port links live. A copy whose own folder is its
// user's (it belongs to the user and can be written), or already holds "config.dt", keeps
// everything beside its program file, as a portable copy always has; an installed copy (in
// /usr/bin or Program Files) uses a per-user folder instead, for every user, root too.

#include <filesystem>
#include <string_view>

namespace tarvik {

// The settings file's name (store's kSettingsFileName): its presence marks a portable copy.
inline constexpr std::string_view kPortableMarker = "config.dt";

// $XDG_DATA_HOME/tarvik, by default ~/.local/share/tarvik, on Linux; %LOCALAPPDATA%\Tarvik on
// Windows. Empty when the system names no home for the user.
std::filesystem::path UserDataFolder();

// Whether this process may create files in `folder`.
bool FolderWritable(const std::filesystem::path& folder);

// Whether `folder` is the running user's own: it belongs to the user (on Windows, where folders
// have no one owner that tells, it is enough that the user may write it) and can be written.
bool FolderIsOwn(const std::filesystem::path& folder);

// The folder the installed programs go to (/usr/bin for the Debian package).
std::filesystem::path InstalledProgramFolder();

// The rule itself: `programFolder` when it is the user's own or holds config.dt, unless it is
// `installedFolder`; else `userFolder`, created when missing. A per-user folder that cannot be
// created or written is still the answer: storing then fails with the name of a file in it,
// which tells the user where to look.
std::filesystem::path ChooseDataFolder(
    const std::filesystem::path& programFolder, const std::filesystem::path& userFolder,
    const std::filesystem::path& installedFolder = InstalledProgramFolder());

// ChooseDataFolder(ProgramFolder(), UserDataFolder()): what tarvik, tarvik-sim and tarvik-cli use.
std::filesystem::path DataFolder();

}  // namespace tarvik
