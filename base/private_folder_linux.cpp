#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "base/error.h"
#include "base/private_folder.h"

namespace tarvik {

std::string PerUserName(std::string_view name) {
  return std::string(name) + "-" + std::to_string(geteuid());
}

void MakePrivateFolder(const std::filesystem::path& folder) {
  const auto refuse = [&folder](const std::string& reason) {
    return Error("Cannot use folder \"" + folder.string() + "\". " + reason);
  };
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  if (::mkdir(folder.c_str(), 0700) == 0) {
    return;
  }
  if (errno != EEXIST) {
    throw refuse(std::generic_category().message(errno));
  }
  // Whoever made the name first must be this user, or a rescue would go where another can read
  // it, or fail for ever.
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) {
    throw refuse(std::generic_category().message(errno));
  }
  if (!S_ISDIR(status.st_mode)) {
    throw refuse("It is not a folder");
  }
  if (status.st_uid != geteuid()) {
    throw refuse("It belongs to another user");
  }
  if ((status.st_mode & 077U) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    throw refuse(std::generic_category().message(errno));
  }
}

}  // namespace tarvik
