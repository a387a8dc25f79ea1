// The rule that picks the data folder, run as an ordinary user: root may write anywhere, so a
// test run as root asks a child that has given its privileges up.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "base/data_folder.h"
#include "tests/support/temp_folder.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Runs `rule` as the user nobody when this process is root, else as this user, and returns what
// it printed; nothing when the child could not give its privileges up.
std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& rule) {
  if (geteuid() != 0) {
    return rule();
  }
  std::array<int, 2> ends{};
  if (pipe(ends.data()) != 0) {
    return std::nullopt;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
      _exit(3);
    }
    const std::string answer = rule();
    const bool written =
        write(ends[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    _exit(written ? 0 : 4);
  }
  close(ends[1]);
  std::string answer;
  std::array<char, 256> buffer{};
  for (ssize_t n = 0; (n = read(ends[0], buffer.data(), buffer.size())) > 0;) {
    answer.append(buffer.data(), static_cast<std::size_t>(n));
  }
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return answer;
}

// Who owns a folder the test makes: the ordinary user, or someone else (root, when the test runs
// as root; a folder made read-only otherwise), who may let everyone write it.
enum class Owner { kUser, kOther, kOtherWritableByAll };

struct FolderCase {
  const char* name;
  Owner programFolder;
  bool portableMarker;          // config.dt in the program folder
  const char* userFolder;       // below the temporary folder; only its first part is made
  std::optional<Owner> exists;  // the per-user folder is there already, owned so
  Owner userParent;             // who owns that first part
  bool choosesProgramFolder;
  bool userFolderAfter;  // the per-user folder exists afterwards
};

class DataFolderRule : public testing::TestWithParam<FolderCase> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) {
      GTEST_SKIP() << "run as root: the test needs to own folders the rule may not write";
    }
    // nobody must be able to reach every folder below.
    fs::permissions(temp_.Path(), fs::perms(0755));
  }

  // A folder that `owner` may write, or only read.
  static void MakeFolder(const fs::path& path, Owner owner) {
    fs::create_directories(path);
    fs::permissions(path, fs::perms(owner == Owner::kOtherWritableByAll ? 0777 : 0755));
    if (owner == Owner::kUser) {
      ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
  }

  test::TempFolder temp_;
};

TEST_P(DataFolderRule, PicksTheFolderAnOrdinaryUserCanUse) {
  const FolderCase& c = GetParam();
  const fs::path program = temp_ / "bin";
  MakeFolder(program, c.programFolder);
  if (c.portableMarker) {
    std::ofstream(program / "config.dt").put('\0');
  }
  const fs::path user = temp_.Path() / c.userFolder;
  MakeFolder(temp_.Path() / *fs::path(c.userFolder).begin(), c.userParent);
  if (c.exists) {
    MakeFolder(user, *c.exists);
  }

  const std::optional<std::string> chosen =
      AsOrdinaryUser([&] { return ChooseDataFolder(program, user).string(); });
  ASSERT_TRUE(chosen) << "the child could not become an ordinary user";
  EXPECT_EQ(*chosen, (c.choosesProgramFolder ? program : user).string());
  EXPECT_EQ(fs::is_directory(user), c.userFolderAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderRule,
    testing::Values(FolderCase{"WritableProgramFolder", Owner::kUser, false, "share/tarvik",
                               std::nullopt, Owner::kUser, true, false},
                    // Writing it is not enough: the folder must be the user's.
                    FolderCase{"WritableByAllButAnothers", Owner::kOtherWritableByAll, false,
                               "share/tarvik", std::nullopt, Owner::kUser, false, true},
                    FolderCase{"ReadOnlyWithConfig", Owner::kOther, true, "share/tarvik",
                               std::nullopt, Owner::kUser, true, false},
                    FolderCase{"ReadOnlyWithoutConfig", Owner::kOther, false, "share/tarvik",
                               Owner::kUser, Owner::kUser, false, true},
                    FolderCase{"UserFolderMissing", Owner::kOther, false, "share/tarvik",
                               std::nullopt, Owner::kUser, false, true},
                    FolderCase{"UserFolderAndParentsMissing", Owner::kOther, false,
                               "home/.local/share/tarvik", std::nullopt, Owner::kUser, false, true},
                    FolderCase{"UserFolderCannotBeMade", Owner::kOther, false, "share/tarvik",
                               std::nullopt, Owner::kOther, false, false},
                    FolderCase{"UserFolderNotWritable", Owner::kOther, false, "share/tarvik",
                               Owner::kOther, Owner::kOther, false, true}),
    [](const testing::TestParamInfo<FolderCase>& row) { return std::string(row.param.name); });

// Root owns /usr/bin and may write it; the installed copy still keeps its files per user, even
// where an earlier run left a config.dt beside it.
TEST(DataFolderRuleEdges, TheInstalledFolderIsNeverTheDataFolder) {
  test::TempFolder temp;
  const fs::path program = temp / "bin";
  fs::create_directories(program);
  std::ofstream(program / "config.dt").put('\0');
  const fs::path user = temp / "share" / "tarvik";
  EXPECT_EQ(ChooseDataFolder(program, user, program), user);
  EXPECT_TRUE(fs::is_directory(user));
  EXPECT_EQ(ChooseDataFolder(program, user, temp / "elsewhere"), program);
}

TEST(DataFolderRuleEdges, NoPerUserFolderKeepsTheProgramFolder) {
  test::TempFolder temp;
  EXPECT_EQ(ChooseDataFolder(temp.Path(), {}), temp.Path());
}

// The environment of this process, put back after each case.
class UserFolderEnvironment : public testing::Test {
 protected:
  void SetUp() override {
    Save("HOME", home_);
    Save("XDG_DATA_HOME", xdg_);
  }
  void TearDown() override {
    Restore("HOME", home_);
    Restore("XDG_DATA_HOME", xdg_);
  }
  // The tests run on one thread.
  static void Set(const char* name, const char* value) {
    if (value == nullptr) {
      // NOLINTNEXTLINE(concurrency-mt-unsafe)
      unsetenv(name);
    } else {
      // NOLINTNEXTLINE(concurrency-mt-unsafe)
      setenv(name, value, 1);
    }
  }

 private:
  static void Save(const char* name, std::optional<std::string>& into) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe)
    if (const char* value = std::getenv(name)) {
      into = value;
    }
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    Set(name, value ? value->c_str() : nullptr);
  }
  std::optional<std::string> home_;
  std::optional<std::string> xdg_;
};

TEST_F(UserFolderEnvironment, XdgDataHomeWins) {
  Set("HOME", "/home/ann");
  Set("XDG_DATA_HOME", "/data/ann");
  EXPECT_EQ(UserDataFolder(), fs::path("/data/ann/tarvik"));
}

TEST_F(UserFolderEnvironment, WithoutXdgDataHomeTheFolderIsBelowHome) {
  Set("HOME", "/home/ann");
  Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(UserDataFolder(), fs::path("/home/ann/.local/share/tarvik"));
}

TEST_F(UserFolderEnvironment, EmptyOrRelativeXdgDataHomeIsIgnored) {
  Set("HOME", "/home/ann");
  for (const char* value : {"", "relative/share"}) {
    Set("XDG_DATA_HOME", value);
    EXPECT_EQ(UserDataFolder(), fs::path("/home/ann/.local/share/tarvik")) << value;
  }
}

}  // namespace
}  // namespace tarvik
