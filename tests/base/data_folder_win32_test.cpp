// The per-user folder and the write probe on Windows. A folder the user may not write needs an
// access rule that Wine does not enforce, so the refusing case is left to a Windows machine.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/data_folder.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// LOCALAPPDATA set to `value` (or removed) for one test, then put back.
class LocalAppData {
 public:
  explicit LocalAppData(const wchar_t* value) {
    std::wstring old(32768, L'\0');
    const DWORD length = GetEnvironmentVariableW(kName, old.data(), static_cast<DWORD>(old.size()));
    if (length > 0) {
      old.resize(length);
      saved_ = old;
    }
    SetEnvironmentVariableW(kName, value);
  }
  ~LocalAppData() { SetEnvironmentVariableW(kName, saved_ ? saved_->c_str() : nullptr); }
  LocalAppData(const LocalAppData&) = delete;
  LocalAppData& operator=(const LocalAppData&) = delete;
  LocalAppData(LocalAppData&&) = delete;
  LocalAppData& operator=(LocalAppData&&) = delete;

 private:
  static constexpr const wchar_t* kName = L"LOCALAPPDATA";
  std::optional<std::wstring> saved_;
};

// A fresh folder below the system's temporary one, removed afterwards.
class ScratchFolder : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / (L"tarvik-data-" + std::to_wstring(GetCurrentProcessId()) +
                                     L"-" + std::to_wstring(GetTickCount64()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path folder_;
};

TEST(UserDataFolder, IsTarvikInLocalAppData) {
  const LocalAppData set(L"C:\\Users\\ann\\AppData\\Local");
  EXPECT_EQ(UserDataFolder(), fs::path(L"C:\\Users\\ann\\AppData\\Local\\Tarvik"));
}

TEST(UserDataFolder, IsNoneWithoutLocalAppData) {
  const LocalAppData unset(nullptr);
  EXPECT_TRUE(UserDataFolder().empty());
}

TEST_F(ScratchFolder, AWritableFolderIsSeenAsOneAndTheProbeLeavesNothing) {
  EXPECT_TRUE(FolderWritable(folder_));
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(ScratchFolder, AMissingFolderCannotBeWritten) {
  EXPECT_FALSE(FolderWritable(folder_ / "missing"));
}

TEST_F(ScratchFolder, AWritableProgramFolderIsKeptAndNoUserFolderMade) {
  const fs::path user = folder_ / "Local" / "Tarvik";
  EXPECT_EQ(ChooseDataFolder(folder_, user), folder_);
  EXPECT_FALSE(fs::exists(user));
}

}  // namespace
}  // namespace tarvik
