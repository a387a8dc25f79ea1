// One holder per folder, within one process as between processes (a second lock is another
// open of the folder, which is what a second copy of the program makes).

#include "base/folder_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace tarvik {
namespace {

namespace fs = std::filesystem;

class FolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock's count makes a new name for each test. Should the folder exist already,
    // create_directory returns false and the assertion stops the test before it shares a folder.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    folder_ = fs::temp_directory_path() / ("tarvik-lock-" + std::to_string(stamp));
    ASSERT_TRUE(fs::create_directory(folder_));
  }
  void TearDown() override {
    // With an error code passed in, a failed removal does not throw out of TearDown.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
};

TEST_F(FolderLockTest, ASecondHolderOfTheSameFolderIsBusy) {
  const FolderLock first(folder_);
  ASSERT_TRUE(first.Held());
  EXPECT_FALSE(first.Busy());
  // The first lock is still in scope here, so the second must report the conflict through Busy()
  // instead of waiting for it.
  const FolderLock second(folder_);
  EXPECT_TRUE(second.Busy());
  EXPECT_FALSE(second.Held());
}

TEST_F(FolderLockTest, ReleasingLeavesTheFolderFreeAndAsItWas) {
  { const FolderLock first(folder_); }
  const FolderLock next(folder_);
  EXPECT_TRUE(next.Held());
  EXPECT_FALSE(next.Busy());
}

TEST_F(FolderLockTest, LeavesNothingInTheFolderOnceReleased) {
  { const FolderLock lock(folder_); }
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(FolderLockTest, OtherFoldersAreFree) {
  // This folder lies inside the first one, so the case also shows that holding a parent does not
  // hold its child.
  const fs::path other = folder_ / "other";
  ASSERT_TRUE(fs::create_directory(other));
  const FolderLock first(folder_);
  const FolderLock second(other);
  EXPECT_TRUE(first.Held());
  EXPECT_TRUE(second.Held());
}

// As in a folder the user cannot write: the entry a lock file would take is a folder, so no lock
// file can be made there. One copy still holds the folder and a second one is kept out.
TEST_F(FolderLockTest, AFolderThatTakesNoLockFileIsStillHeldOnce) {
  ASSERT_TRUE(fs::create_directory(folder_ / "tarvik.lock"));
  const FolderLock first(folder_);
  EXPECT_TRUE(first.Held());
  const FolderLock second(folder_);
  EXPECT_TRUE(second.Busy());
  EXPECT_FALSE(second.Held());
}

TEST_F(FolderLockTest, AFolderThatIsNotThereIsNeitherHeldNorBusy) {
  // Both answers are false here, so a caller cannot take "not busy" to mean "held".
  const FolderLock lock(folder_ / "missing");
  EXPECT_FALSE(lock.Held());
  EXPECT_FALSE(lock.Busy());
}

}  // namespace
}  // namespace tarvik
