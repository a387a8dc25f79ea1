#include "base/data_folder.h"

#include <system_error>

#include "base/program_folder.h"

namespace tarvik {

std::filesystem::path ChooseDataFolder(const std::filesystem::path& programFolder,
                                       const std::filesystem::path& userFolder) {
  if (userFolder.empty()) {
    return programFolder;
  }
  std::error_code error;
  if (!programFolder.empty() && (std::filesystem::exists(programFolder / kPortableMarker, error) ||
                                 FolderWritable(programFolder))) {
    return programFolder;
  }
  // A failure here shows later, when the first file in it cannot be written.
  std::filesystem::create_directories(userFolder, error);
  return userFolder;
}

std::filesystem::path DataFolder() { return ChooseDataFolder(ProgramFolder(), UserDataFolder()); }

}  // namespace tarvik
