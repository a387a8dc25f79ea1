#include <string>
#include <system_error>

#include "base/error.h"
#include "base/private_folder.h"

namespace tarvik {

std::string PerUserName(std::string_view name) { return std::string(name); }

// The temporary and the per-user folders are the user's own, with access to match.
void MakePrivateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder, error)) {
    throw Error("Cannot use folder \"" + folder.string() + "\". " +
                (error ? error.message() : std::string("It is not a folder")));
  }
}

}  // namespace tarvik
