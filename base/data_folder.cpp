#include "base/data_folder.h"

#include <string_view>
#include <system_error>

#include "base/install_folder.h"
#include "base/program_folder.h"

namespace tarvik {

std::filesystem::path InstalledProgramFolder() {
  return {std::string_view(kInstalledProgramFolder)};
}

std::filesystem::path ChooseDataFolder(const std::filesystem::path& programFolder,
                                       const std::filesystem::path& userFolder,
                                       const std::filesystem::path& installedFolder) {
  if (userFolder.empty()) {
    return programFolder;
  }
  std::error_code error;
  // Root owns /usr/bin and may write it, so ownership alone cannot tell an installed copy; its
  // files would outlive the package and lock every other user out.
  const bool installed = !installedFolder.empty() &&
                         std::filesystem::equivalent(programFolder, installedFolder, error);
  if (!programFolder.empty() && !installed &&
      (std::filesystem::exists(programFolder / kPortableMarker, error) ||
       FolderIsOwn(programFolder))) {
    return programFolder;
  }
  // A failure here shows later, when the first file in it cannot be written.
  std::filesystem::create_directories(userFolder, error);
  return userFolder;
}

std::filesystem::path DataFolder() { return ChooseDataFolder(ProgramFolder(), UserDataFolder()); }

}  // namespace tarvik
