// A folder only the running user may enter, made where every user makes folders.

#include "base/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/error.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_folder.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;  // NOLINT(misc-unused-using-decls)

// Stands for both owner and group in the chown below; it only has to differ from the effective
// user, which is root whenever that row runs.
constexpr uid_t kNobody = 65534;

struct TakenCase {
  const char* name;
  // Puts the row's obstacle at the path before MakePrivateFolder sees it; a plain function
  // pointer, so the lambdas in the table can capture nothing.
  void (*take)(const fs::path& folder);
  bool usable;
  bool needsRoot;
};

class PrivateFolder : public ::testing::TestWithParam<TakenCase> {
 protected:
  test::TempFolder temp_;
};

TEST_P(PrivateFolder, IsUsedOnlyWhenItIsTheUsersOwnAndThenClosedToOthers) {
  // Giving a folder to another user takes root's rights, so without them the row is skipped rather
  // than failed.
  if (GetParam().needsRoot && geteuid() != 0) {
    GTEST_SKIP() << "run as root: the case needs a folder of another user";
  }
  const fs::path folder = temp_ / "shared" / "tarvik-rescue-1";
  // Only the parent is made: the path itself stays free for `take`, and the Missing row leaves it
  // so.
  fs::create_directories(folder.parent_path());
  GetParam().take(folder);
  if (GetParam().usable) {
    EXPECT_NO_THROW(MakePrivateFolder(folder));
    // An exact match with 0700, so the row that starts at 0755 must have lost its 0055.
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
  } else {
    EXPECT_THROW(MakePrivateFolder(folder), Error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateFolder,
    ::testing::Values(TakenCase{"Missing", [](const fs::path&) {}, true, false},
                      TakenCase{"OursOpenToOthers",
                                [](const fs::path& folder) {
                                  fs::create_directory(folder);
                                  // Set explicitly because the umask may narrow the mode
                                  // create_directory gives.
                                  fs::permissions(folder, fs::perms(0755));
                                },
                                true, false},
                      TakenCase{"AFile",
                                [](const fs::path& folder) { std::ofstream(folder).put('x'); },
                                false, false},
                      TakenCase{"ALinkToAFolderOfOurs",
                                [](const fs::path& folder) {
                                  // The link's target is a real folder of the same user, so only
                                  // the link itself can be the ground for refusal.
                                  fs::create_directory(folder.string() + "-elsewhere");
                                  fs::create_directory_symlink(folder.string() + "-elsewhere",
                                                               folder);
                                },
                                false, false},
                      TakenCase{"AnotherUsersFolder",
                                [](const fs::path& folder) {
                                  fs::create_directory(folder);
                                  fs::permissions(folder, fs::perms(0777));
                                  // A failed ASSERT leaves only this lambda; the test body still
                                  // goes on to its own checks.
                                  ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
                                },
                                false, true}),
    test::RowName());

// The effective user id is the suffix: for user 1000 the name is tarvik-rescue-1000.
TEST(PerUserName, CarriesTheUsersNumber) {
  EXPECT_EQ(PerUserName("tarvik-rescue"), "tarvik-rescue-" + std::to_string(geteuid()));
}

}  // namespace
}  // namespace tarvik
