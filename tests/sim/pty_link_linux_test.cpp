#include "sim/pty_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "base/error.h"
#include "sim/link_record.h"
#include "tests/support/temp_folder.h"

namespace tarvik::sim {
namespace {

using test::TempFolder;

// What the controller does: open the published name, which must lead to a terminal.
int OpenAsController(const std::filesystem::path& link) {
  const int fd = ::open(link.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  EXPECT_GE(fd, 0) << link;
  EXPECT_EQ(::isatty(fd), 1);
  return fd;
}

std::string ReadAtLeast(PtyLink& link, std::size_t count) {
  std::string bytes;
  while (bytes.size() < count) {
    pollfd ready{.fd = link.MasterFd(), .events = POLLIN, .revents = 0};
    if (::poll(&ready, 1, 5000) != 1) {
      break;
    }
    bytes += link.ReadAvailable();
  }
  return bytes;
}

TEST(PtyLink, PassesTheControllersBytesUnchangedAcrossReopening) {
  const TempFolder folder;
  PtyLink link(folder.Path(), "COM3");
  EXPECT_EQ(link.LinkPath(), folder.Path() / "COM3");
  EXPECT_EQ(std::filesystem::read_symlink(link.LinkPath()), link.TerminalPath());

  // Bytes a cooked terminal would translate or act on must pass as they are.
  const std::string first = "XEXEXEXEXEXE@\n\r\x03\x04\x7f";
  int fd = OpenAsController(link.LinkPath());
  ASSERT_EQ(::write(fd, first.data(), first.size()), static_cast<ssize_t>(first.size()));
  ::close(fd);
  EXPECT_EQ(ReadAtLeast(link, first.size()), first);

  // The controller closing its end is no hangup: nothing to read, and a second connect works.
  pollfd idle{.fd = link.MasterFd(), .events = POLLIN, .revents = 0};
  EXPECT_EQ(::poll(&idle, 1, 0), 0) << "revents " << idle.revents;
  fd = OpenAsController(link.LinkPath());
  ASSERT_EQ(::write(fd, "AAAAAAAAAAAA@", 13), 13);
  ::close(fd);
  EXPECT_EQ(ReadAtLeast(link, 13), "AAAAAAAAAAAA@");
}

TEST(PtyLink, RemovesOnlyItsOwnLink) {
  const TempFolder folder;
  { PtyLink link(folder.Path(), "COM3"); }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder.Path() / "COM3")));

  // Replaced behind its back: the new entry is someone else's and stays.
  PtyLink link(folder.Path(), "COM3");
  std::filesystem::remove(link.LinkPath());
  std::filesystem::create_symlink("/dev/null", link.LinkPath());
  link.Unpublish();
  EXPECT_EQ(std::filesystem::read_symlink(link.LinkPath()), "/dev/null");
}

TEST(PtyLink, RefusesANameThatIsTaken) {
  const TempFolder folder;
  const auto publish = [](const std::filesystem::path& where) {
    const PtyLink link(where, "COM3");
  };
  const PtyLink first(folder.Path(), "COM3");
  EXPECT_THROW(publish(folder.Path()), Error);
  EXPECT_EQ(std::filesystem::read_symlink(first.LinkPath()), first.TerminalPath());
  EXPECT_THROW(publish(folder.Path() / "missing"), Error);
}

TEST(PtyLink, ClearsExclusivityLeftByAControllerThatVanished) {
  const TempFolder folder;
  PtyLink link(folder.Path(), "COM3");
  int exclusive = 0;

  // While a controller holds the port, its exclusivity is its own.
  const int fd = OpenAsController(link.LinkPath());
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ASSERT_EQ(::ioctl(fd, TIOCEXCL), 0);
  EXPECT_FALSE(link.ReleaseStaleExclusivity());

  // Ending without TIOCNXCL, as a killed process does.
  ::close(fd);
  EXPECT_TRUE(link.ReleaseStaleExclusivity());
  const int probe = OpenAsController(link.LinkPath());
  ASSERT_EQ(::ioctl(probe, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  ::close(probe);
  EXPECT_FALSE(link.ReleaseStaleExclusivity());
}

// What a run finds at its link's name, with the record beside it: only a link whose record names
// a run that has ended, and that still leads where that run left it, is a leftover to replace.
struct FoundLink {
  const char* name;
  const char* target;  // of the link found
  bool recorded;       // a record is beside it
  bool ownerRunning;   // the record names this (running) process rather than an ended one
  const char* recordedTerminal;
  bool replaced;
};

void PrintTo(const FoundLink& row, std::ostream* out) { *out << row.name; }

class FoundLinkTest : public ::testing::TestWithParam<FoundLink> {};

TEST_P(FoundLinkTest, IsReplacedOnlyWhenLeftByAnEndedRun) {
  const FoundLink& c = GetParam();
  const TempFolder folder;
  const std::filesystem::path link = folder.Path() / "COM3";
  std::filesystem::create_symlink(c.target, link);
  if (c.recorded) {
    LinkOwner owner = ThisProcessOwning(c.recordedTerminal);
    if (!c.ownerRunning) {
      // Same id, other start: the process that had it is gone and the id was handed out again.
      owner.startTime += 1;
    }
    WriteLinkRecord(link, owner);
  }

  if (!c.replaced) {
    EXPECT_THROW(PtyLink(folder.Path(), "COM3"), Error);
    EXPECT_EQ(std::filesystem::read_symlink(link), c.target);
    return;
  }
  PtyLink replacing(folder.Path(), "COM3");
  EXPECT_TRUE(replacing.ReplacedLeftoverOf().has_value());
  EXPECT_EQ(std::filesystem::read_symlink(link), replacing.TerminalPath());
  EXPECT_EQ(ReadLinkRecord(link), ThisProcessOwning(replacing.TerminalPath()));
  replacing.Unpublish();
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

INSTANTIATE_TEST_SUITE_P(PtyLink, FoundLinkTest,
                         ::testing::Values(FoundLink{"LeftByAnEndedRun", "/dev/pts/tarvik-test",
                                                     true, false, "/dev/pts/tarvik-test", true},
                                           FoundLink{"OfARunningSimulator", "/dev/pts/tarvik-test",
                                                     true, true, "/dev/pts/tarvik-test", false},
                                           FoundLink{"ChangedSinceThatRunEnded", "/dev/null", true,
                                                     false, "/dev/pts/tarvik-test", false},
                                           FoundLink{"WithoutARecord", "/dev/pts/tarvik-test",
                                                     false, false, "", false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvik::sim
