/*
 * Takes the parent of the running executable's path from /proc; a failed read gives an empty path.
 */
#include <system_error>

#include "base/program_folder.h"

namespace tarvik {

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace tarvik
