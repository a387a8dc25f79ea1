// What the file layer reads and what it replaces: only regular files, links followed to their
// target, no temporary left behind by a writer that was killed, any name the folder takes.

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "scratch.h"
#include "store/file_system.h"
#include "store/list_file.h"
#include "store/settings_file.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using test::ErrorText;
using test::ReadBytes;
using test::WriteBytes;
using Names = std::vector<std::string>;

// A pipe whose two ends this test holds, so that /proc/self/fd/N names something that is no file.
class HeldPipe {
 public:
  HeldPipe() {
    if (::pipe2(ends_, O_CLOEXEC | O_NONBLOCK) != 0) {
      ends_[0] = ends_[1] = -1;
    }
  }
  ~HeldPipe() {
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  HeldPipe(const HeldPipe&) = delete;
  HeldPipe& operator=(const HeldPipe&) = delete;
  HeldPipe(HeldPipe&&) = delete;
  HeldPipe& operator=(HeldPipe&&) = delete;

  [[nodiscard]] std::string WriteEnd() const { return "/proc/self/fd/" + std::to_string(ends_[1]); }

 private:
  int ends_[2]{};  // NOLINT(modernize-avoid-c-arrays): as pipe2 takes them
};

// --- Anything but a regular file is neither replaced nor read ------------------------------------

enum class Node { kPipe, kLinkToPipe, kLinkToNull, kLinkToZeros, kLinkToOwnPipe };

struct NodeCase {
  const char* name;
  Node node;
};
void PrintTo(const NodeCase& row, std::ostream* os) { *os << row.name; }

class NotAFile : public test::ScratchFolder, public ::testing::WithParamInterface<NodeCase> {
 protected:
  // Puts the node in place as `name` in the folder.
  fs::path Make(const std::string& name) {
    fs::path path = folder() / name;
    switch (GetParam().node) {
      case Node::kPipe:
        EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
        break;
      case Node::kLinkToPipe:
        EXPECT_EQ(::mkfifo((folder() / "pipe").c_str(), 0644), 0);
        fs::create_symlink("pipe", path);
        break;
      case Node::kLinkToNull:
        fs::create_symlink("/dev/null", path);
        break;
      case Node::kLinkToZeros:
        fs::create_symlink("/dev/zero", path);
        break;
      case Node::kLinkToOwnPipe:
        fs::create_symlink(pipe_.WriteEnd(), path);
        break;
    }
    before_ = Entries();
    type_ = fs::symlink_status(path).type();
    return path;
  }

  // The node is as it was and nothing was added beside it.
  void ExpectUntouched(const fs::path& path) {
    EXPECT_EQ(fs::symlink_status(path).type(), type_);
    EXPECT_EQ(Entries(), before_);
  }

 private:
  HeldPipe pipe_;
  Names before_;
  fs::file_type type_ = fs::file_type::none;
};

TEST_P(NotAFile, IsNotReplacedByASavedList) {
  const fs::path path = Make("walk.txt");
  EXPECT_EQ(ErrorText([&] { SaveListFile(path, {"1, 2, 3, 4, 5, 6,"}); }),
            "Cannot create file \"" + path.string() + "\". Not a regular file");
  ExpectUntouched(path);
}

TEST_P(NotAFile, IsNotReadAsAList) {
  const fs::path path = Make("TMP");
  EXPECT_EQ(ErrorText([&] { LoadListFile(path); }),
            "Cannot open file \"" + path.string() + "\". Not a regular file");
  ExpectUntouched(path);
}

TEST_P(NotAFile, IsNeitherReadNorStoredAsTheSettings) {
  const fs::path path = Make("config.dt");
  TSettingsRecord settings = DefaultSettings();
  const std::string expected = "Not a regular file\n" + path.string();
  EXPECT_EQ(ErrorText([&] { LoadOrCreateSettings(folder(), settings); }), expected);
  EXPECT_EQ(ErrorText([&] { StoreSettings(folder(), settings); }), expected);
  ExpectUntouched(path);
}

INSTANTIATE_TEST_SUITE_P(Files, NotAFile,
                         ::testing::Values(NodeCase{"Pipe", Node::kPipe},
                                           NodeCase{"LinkToAPipe", Node::kLinkToPipe},
                                           NodeCase{"LinkToNull", Node::kLinkToNull},
                                           NodeCase{"LinkToZeros", Node::kLinkToZeros},
                                           NodeCase{"LinkToAnOpenPipe", Node::kLinkToOwnPipe}),
                         [](const auto& row) { return std::string(row.param.name); });

// --- A link is followed: its target is replaced, the link stays ----------------------------------

struct LinkCase {
  const char* name;
  const char* points;  // what own/TMP holds; "@" stands for the folder
  const char* middle;  // a link shared/middle to the target, or nothing
  bool targetExists;   // shared/walk.txt
};
void PrintTo(const LinkCase& row, std::ostream* os) { *os << row.name; }

class LinkedFile : public test::ScratchFolder, public ::testing::WithParamInterface<LinkCase> {
 protected:
  [[nodiscard]] std::string Resolved(const std::string& text) const {
    return text.starts_with('@') ? folder().string() + text.substr(1) : text;
  }
};

TEST_P(LinkedFile, ReplacesTheTargetInItsOwnFolderAndKeepsTheLink) {
  const LinkCase& c = GetParam();
  fs::create_directory(folder() / "shared");
  fs::create_directory(folder() / "own");
  const fs::path target = folder() / "shared" / "walk.txt";
  if (c.targetExists) {
    WriteBytes(target, "old\r\n");
  }
  if (c.middle != nullptr) {
    fs::create_symlink(c.middle, folder() / "shared" / "middle");
  }
  const fs::path link = folder() / "own" / "TMP";
  fs::create_symlink(Resolved(c.points), link);

  SaveListFile(link, {"new"});
  EXPECT_EQ(ReadBytes(target), "new\r\n");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), Resolved(c.points));
  EXPECT_EQ(LoadListFile(link), (PoseLines{"new"}));
  // Nothing was left beside the link or the target.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(folder())) {
    ++entries;
  }
  EXPECT_EQ(entries, c.middle != nullptr ? 5U : 4U);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LinkedFile,
    ::testing::Values(LinkCase{"Relative", "../shared/walk.txt", nullptr, true},
                      LinkCase{"Absolute", "@/shared/walk.txt", nullptr, true},
                      LinkCase{"ChainOfTwo", "../shared/middle", "walk.txt", true},
                      // A link to a name not taken yet makes the file there.
                      LinkCase{"ToANewName", "../shared/walk.txt", nullptr, false}),
    [](const auto& row) { return std::string(row.param.name); });

class LinkedSettings : public test::ScratchFolder {};

TEST_F(LinkedSettings, AreStoredThroughTheLink) {
  const fs::path shared = folder() / "shared.dt";
  TSettingsRecord settings = DefaultSettings();
  fs::create_symlink("shared.dt", folder() / kSettingsFileName);
  LoadOrCreateSettings(folder(), settings);
  settings.PortNumber = 9;
  StoreSettings(folder(), settings);
  EXPECT_TRUE(fs::is_symlink(folder() / kSettingsFileName));
  EXPECT_EQ(ReadBytes(shared).size(), kSettingsRecordSize);
  EXPECT_EQ(static_cast<unsigned char>(ReadBytes(shared)[53]), 9U);
  EXPECT_EQ(Entries(), (Names{kSettingsFileName, "shared.dt"}));
}

// --- Temporary names -----------------------------------------------------------------------------

class FileNames : public test::ScratchFolder, public ::testing::WithParamInterface<std::size_t> {};

// The new file's name does not grow with the target's, so the longest name the folder takes works.
TEST_P(FileNames, OfAnyLengthTheFolderTakesAreReplaced) {
  const fs::path path = folder() / std::string(GetParam(), 'w');
  SaveListFile(path, {"1,"});
  SaveListFile(path, {"2,"});
  EXPECT_EQ(ReadBytes(path), "2,\r\n");
  EXPECT_EQ(Entries(), Names{path.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(Files, FileNames, ::testing::Values(1U, 200U, 243U, 254U, 255U));

// A process that has ended, by its number.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(0);
  }
  ::waitpid(child, nullptr, 0);
  return child;
}

// The mode a writer gives its new file until it is complete.
constexpr mode_t kWriting = S_ISVTX | S_IRUSR | S_IWUSR;

struct LeftoverCase {
  const char* name;
  const char* pattern;  // "%" stands for the number of a process that has ended
  mode_t mode;
  bool locked;  // a live writer holds it, in whatever process namespace it runs
  bool removed;
};
void PrintTo(const LeftoverCase& row, std::ostream* os) { *os << row.name; }

class Leftover : public test::ScratchFolder, public ::testing::WithParamInterface<LeftoverCase> {};

// Only a file certainly ours and certainly abandoned goes: the exact name, the mode of a file being
// written, and no writer's lock on it. The writer's process number says nothing: a copy in
// another process namespace has numbers of its own.
TEST_P(Leftover, IsRemovedByTheNextReplaceOnlyWhenCertainlyOursAndAbandoned) {
  const LeftoverCase& c = GetParam();
  std::string name = c.pattern;
  if (const std::size_t at = name.find('%'); at != std::string::npos) {
    name.replace(at, 1, std::to_string(EndedProcess()));
  }
  const fs::path path = folder() / name;
  WriteBytes(path, "half a list");
  ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
  const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  if (c.locked) {
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
  }
  SaveListFile(folder() / "TMP", {"1,"});
  ::close(held);
  EXPECT_EQ(fs::exists(path), !c.removed);
  EXPECT_EQ(ReadBytes(folder() / "TMP"), "1,\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, Leftover,
    ::testing::Values(
        LeftoverCase{"OursAbandoned", ".tarvik-%-0.new", kWriting, false, true},
        LeftoverCase{"OursOfALiveWriterElsewhere", ".tarvik-%-0.new", kWriting, true, false},
        LeftoverCase{"OurNameOnAUsersFile", ".tarvik-99999-1.new", 0644, false, false},
        LeftoverCase{"OurNameOwnerOnly", ".tarvik-99999-1.new", 0600, false, false},
        LeftoverCase{"AnEarlierVersionsName", ".walk.new-2024-05", kWriting, false, false},
        LeftoverCase{"AnEarlierVersionsNameOfAUsersFile", ".bashrc.new-31337-7", 0644, false,
                     false},
        LeftoverCase{"ALeadingZero", ".tarvik-0%-1.new", kWriting, false, false},
        LeftoverCase{"NotANumber", ".tarvik-x-0.new", kWriting, false, false},
        LeftoverCase{"SomethingAfter", ".tarvik-%-0.new.txt", kWriting, false, false},
        LeftoverCase{"AUsersFile", "walk.new", kWriting, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

class LiveWriter : public test::ScratchFolder {};

// While one copy writes a file, another copy's store into the same folder leaves it alone.
TEST_F(LiveWriter, KeepsItsFileWhileAnotherCopyStoresBesideIt) {
  const fs::path target = folder() / "walk.txt";
  ReplacementFile writing(target);
  writing.Write("1,\r\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      SaveListFile(folder() / "TMP", {"2,"});
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(status, 0);
  writing.Commit();
  EXPECT_EQ(ReadBytes(target), "1,\r\n");
  EXPECT_EQ(Entries(), (Names{"TMP", "walk.txt"}));
}

class KilledWriter : public test::ScratchFolder {};

class Replaced : public test::ScratchFolder {};

// Run as root (sudo), a store leaves the user's file the user's, with its mode.
TEST_F(Replaced, KeepsItsOwnerAndModeWhenRootReplacesIt) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root may give a file to another user";
  }
  constexpr uid_t kUser = 12345;
  constexpr gid_t kGroup = 23456;
  const fs::path path = folder() / "TMP";
  WriteBytes(path, "old");
  ASSERT_EQ(::chown(path.c_str(), kUser, kGroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

  SaveListFile(path, {"1,"});

  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kUser);
  EXPECT_EQ(info.st_gid, kGroup);
  EXPECT_EQ(info.st_mode & 07777, 0640U);
}

// From now on this process is refused unnamed temporary files (O_TMPFILE) with EOPNOTSUPP, as a
// FUSE or older NFS mount refuses them; every other open goes through.
bool RefuseUnnamedTemporaries() {
  constexpr auto kTmpFileBit = static_cast<std::uint32_t>(O_TMPFILE & ~O_DIRECTORY);
  std::array<sock_filter, 9> program = {{
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 5),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
      BPF_STMT(BPF_ALU | BPF_AND | BPF_K, kTmpFileBit),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kTmpFileBit, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
  }};
  sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Where the file system has no unnamed temporary files, every store still replaces its file.
TEST_F(Replaced, WhereTheFileSystemLacksUnnamedTemporaries) {
  const fs::path list = folder() / "TMP";
  WriteBytes(list, "old\r\n");
  TSettingsRecord settings = DefaultSettings();
  settings.SliderPosition[0] = 2000;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The refusal itself is checked first, so that the test cannot pass by not refusing.
    if (!RefuseUnnamedTemporaries() ||
        ::open(folder().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) >= 0 ||
        errno != EOPNOTSUPP) {
      ::_exit(2);
    }
    try {
      SaveListFile(list, {"1,", "2,"});
      StoreSettings(folder(), settings);
    } catch (const Error& error) {
      std::cerr << error.what() << '\n';
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 2) << "unnamed temporaries could not be refused here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(list), "1,\r\n2,\r\n");
  TSettingsRecord stored;
  LoadOrCreateSettings(folder(), stored);
  EXPECT_EQ(stored, settings);
  EXPECT_EQ(Entries(), (Names{"TMP", "config.dt"}));
}

// A new file gets the mode the process's mask gives, not the one that marks it while written.
TEST_F(Replaced, ANewFileGetsTheModeOfTheMask) {
  const mode_t mask = ::umask(027);
  SaveListFile(folder() / "TMP", {"1,"});
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat((folder() / "TMP").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640U);
}

// A file whose writer was killed right after its rename still has the mode that marks one being
// written; the next store gives it the mode of the mask.
TEST_F(Replaced, AFileLeftMarkedAsBeingWrittenGetsTheModeOfTheMask) {
  const fs::path path = folder() / "TMP";
  WriteBytes(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), S_ISVTX | S_IRUSR | S_IWUSR), 0);
  const mode_t mask = ::umask(022);
  SaveListFile(path, {"1,"});
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644U);
}

// A writer killed at any moment of a store leaves the old file or the new one whole, and nothing
// else once the next store has run.
TEST_F(KilledWriter, LeavesNoTemporaryBehind) {
  const fs::path path = folder() / "TMP";
  const std::string big(8U << 20U, 'x');
  WriteBytes(path, "old");
  for (int round = 0; round < 12; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        for (;;) {
          ReplaceFile(path, big);
        }
      } catch (...) {
        ::_exit(1);
      }
    }
    ::usleep(static_cast<useconds_t>(5000 + 7000 * round));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string left = ReadBytes(path);
    EXPECT_TRUE(left == "old" || left == big) << "round " << round << ": " << left.size();
  }
  ReplaceFile(path, "last");
  EXPECT_EQ(Entries(), Names{"TMP"});
  EXPECT_EQ(ReadBytes(path), "last");
}

// --- Size ----------------------------------------------------------------------------------------

class FileSize : public test::ScratchFolder {
 protected:
  // A file of `size` bytes that takes no room on the disk.
  fs::path Sparse(const std::string& name, std::uintmax_t size) {
    fs::path path = folder() / name;
    WriteBytes(path, "");
    fs::resize_file(path, size);
    return path;
  }
};

TEST_F(FileSize, AListBeyondTheLimitIsRefusedUnread) {
  const fs::path path = Sparse("TMP", kMaxFileBytes + 1);
  EXPECT_EQ(ErrorText([&] { LoadListFile(path); }),
            "Cannot open file \"" + path.string() + "\". File too large (over 1 GiB)");
}

TEST_F(FileSize, SettingsBeyondTheLimitAreReadForTheirRecordButNotRewritten) {
  const fs::path path = Sparse(kSettingsFileName, kMaxFileBytes + 1);
  TSettingsRecord settings = DefaultSettings();
  LoadOrCreateSettings(folder(), settings);
  EXPECT_EQ(ErrorText([&] { StoreSettings(folder(), settings); }),
            "File too large (over 1 GiB)\n" + path.string());
  EXPECT_EQ(fs::file_size(path), kMaxFileBytes + 1);
}

// Each line's place costs more than a line end: a file of nothing else is refused by its count.
TEST_F(FileSize, AListOfTooManyLinesIsRefused) {
  const fs::path path = folder() / "TMP";
  WriteBytes(path, std::string(kMaxListLines + 1, '\n'));
  EXPECT_EQ(ErrorText([&] { LoadListFile(path); }), "Cannot open file \"" + path.string() +
                                                        "\". More than " +
                                                        std::to_string(kMaxListLines) + " lines");
}

}  // namespace
}  // namespace tarvik
