#pragma once
// A fresh folder per test for real files, and a way to make a folder read-only even for root.

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/error.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace tarvik::test {

class ScratchFolder : public ::testing::Test {
 protected:
  void TearDown() override {
    // A test may leave the folder read-only; the folder's own removal needs it writable.
    std::error_code ignored;
    std::filesystem::permissions(folder(), std::filesystem::perms::owner_all, ignored);
  }

  [[nodiscard]] const std::filesystem::path& folder() const { return folder_.Path(); }

  [[nodiscard]] std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  TempFolder folder_;
};

// The text of the Error `action` raises, or "(no error)".
inline std::string ErrorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

// Takes write permission away from a folder or a file for as long as it lives. Root passes
// permission checks through CAP_DAC_OVERRIDE, so that capability is left out of the effective set
// meanwhile (it stays permitted, so it comes back). binds() is false when writes still succeed.
class WriteProtected {
 public:
  explicit WriteProtected(std::filesystem::path path)
      : path_(std::move(path)), folder_(std::filesystem::is_directory(path_)) {
    ::chmod(path_.c_str(), folder_ ? 0555 : 0444);
    binds_ = Refuses();
    if (!binds_ && ::syscall(SYS_capget, &header_, saved_.data()) == 0) {
      auto reduced = saved_;
      reduced[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
      dropped_ = ::syscall(SYS_capset, &header_, reduced.data()) == 0;
      binds_ = dropped_ && Refuses();
    }
  }
  WriteProtected(const WriteProtected&) = delete;
  WriteProtected& operator=(const WriteProtected&) = delete;
  ~WriteProtected() {
    if (dropped_) {
      ::syscall(SYS_capset, &header_, saved_.data());
    }
    ::chmod(path_.c_str(), folder_ ? 0700 : 0600);
  }

  [[nodiscard]] bool binds() const { return binds_; }

 private:
  [[nodiscard]] bool Refuses() const {
    const std::filesystem::path probe = folder_ ? path_ / "probe" : path_;
    std::ofstream out(probe, std::ios::app);
    if (!out.is_open()) {
      return true;
    }
    out.close();
    if (folder_) {
      std::filesystem::remove(probe);
    }
    return false;
  }

  std::filesystem::path path_;
  bool folder_;
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  std::array<__user_cap_data_struct, 2> saved_{};
  bool dropped_ = false;
  bool binds_ = false;
};

inline constexpr const char* kWritesIgnorePermissions =
    "this process writes where it has no write permission and cannot give that up";

}  // namespace tarvik::test
