#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/data_folder.h"

namespace tarvik {

namespace {

// The home of the user in the password database, for a process started without HOME.
std::string PasswordHome() {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || entry.pw_dir == nullptr) {
    return {};
  }
  return entry.pw_dir;
}

}  // namespace

// The environment is read on the one thread, which nothing changes it on.
std::filesystem::path UserDataFolder() {
  // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
  // NOLINTNEXTLINE(concurrency-mt-unsafe)
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "tarvik";
  }
  // NOLINTNEXTLINE(concurrency-mt-unsafe)
  const char* variable = std::getenv("HOME");
  std::string home = variable != nullptr ? variable : "";
  if (!home.starts_with('/')) {
    home = PasswordHome();
  }
  if (!home.starts_with('/')) {
    return {};
  }
  return std::filesystem::path(home) / ".local" / "share" / "tarvik";
}

bool FolderWritable(const std::filesystem::path& folder) {
  // The effective ids, as opening a file will use them; a read-only mount answers EROFS.
  return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool FolderIsOwn(const std::filesystem::path& folder) {
  struct stat status {};
  return ::stat(folder.c_str(), &status) == 0 && status.st_uid == geteuid() &&
         FolderWritable(folder);
}

}  // namespace tarvik
