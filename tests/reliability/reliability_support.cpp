/*
 * Supplies the means to break the program under test and to judge how it copes. Session runs a
 * form and its recording front end on one folder and sends the form's events through Do, which
 * arms a HangGuard and turns an escaping exception into a test failure. Frames are checked in two
 * stages: FrameStream cuts received bytes into frames, and SentFrames holds such frames against
 * those noted from the port. The alarm, the mount and the dropped capabilities are undone by
 * destructors, so the scope of each object decides how long its effect lasts.
 */
#include "tests/reliability/reliability_support.h"

#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "link/frame.h"

namespace tarvik::reliability {

namespace {

std::string ErrnoText() { return std::generic_category().message(errno); }

// Only async-signal-safe calls: the guarded code is stuck somewhere unknown.
const char* gHangWhat = "a command";

extern "C" void OnHang(int /*signal*/) {
  // The "!" uses the result of write, because a cast to void alone does not quiet GCC's
  // unused-result warning.
  constexpr std::string_view kPrefix = "\nFAILED: did not return within the guard's time: ";
  (void)!write(STDERR_FILENO, kPrefix.data(), kPrefix.size());
  (void)!write(STDERR_FILENO, gHangWhat, std::strlen(gHangWhat));
  (void)!write(STDERR_FILENO, "\n", 1);
  // Unlike exit, _exit runs no destructors or atexit handlers, which could block on whatever the
  // stuck code holds.
  _exit(1);
}

}  // namespace

// --- HangGuard -----------------------------------------------------------------------------------

HangGuard::HangGuard(const char* what) {
  // Only the pointer is kept, so the text must outlive the guard. It is set before the alarm is
  // armed, so that the handler names the right command.
  gHangWhat = what;
  std::signal(SIGALRM, OnHang);
  alarm(kSeconds);
}

// A process has a single alarm, so this cancels whichever one is pending; a guard inside another
// one's scope ends the outer one's watch too.
HangGuard::~HangGuard() { alarm(0); }

// --- FrameStream, SentFrames ---------------------------------------------------------------------

std::vector<std::string> FrameStream::Feed(std::string_view bytes) {
  // Bytes left from earlier calls come first, so a frame may arrive in pieces. With 13-byte
  // frames, 5 bytes pending and 30 new ones make 35: two frames are returned and 9 bytes wait.
  pending_.append(bytes);
  std::vector<std::string> frames;
  std::size_t at = 0;
  for (; pending_.size() - at >= static_cast<std::size_t>(kFrameSize); at += kFrameSize) {
    std::string frame = pending_.substr(at, kFrameSize);
    const bool letters = std::all_of(frame.begin(), frame.end() - 1, [](char c) {
      return std::find(FrameAlphabet.begin(), FrameAlphabet.end(), c) != FrameAlphabet.end();
    });
    EXPECT_TRUE(letters && frame.back() == kFrameTerminator)
        << "frame " << count_ << " is not whole: '" << frame << "'";
    // last_ starts empty, so the first frame cannot count as a repeat.
    EXPECT_NE(frame, last_) << "frame " << count_ << " repeats the one before it";
    ++count_;
    last_ = frame;
    frames.push_back(std::move(frame));
  }
  pending_.erase(0, at);
  return frames;
}

std::string LastSentText(const PortUnit& port) {
  return std::string(port.LastSentFrame.begin(), port.LastSentFrame.end()) + kFrameTerminator;
}

void SentFrames::Note(const PortUnit& port) {
  // Only the latest frame is visible here, so call this after each event: of two sends between
  // calls, just the second would be noted.
  if (port.LastSentFrame != seen_) {
    seen_ = port.LastSentFrame;
    unmatched_.push_back(LastSentText(port));
    ++count_;
  }
}

void SentFrames::Match(const std::vector<std::string>& received) {
  for (const std::string& frame : received) {
    const auto found = std::find(unmatched_.begin(), unmatched_.end(), frame);
    if (found == unmatched_.end()) {
      ADD_FAILURE() << "received '" << frame << "', which was not sent, or out of order";
      return;
    }
    // Drops the match and everything before it. With A, B and C unmatched, receiving C discards A
    // and B as lost on the line, and a B arriving later fails as out of order.
    unmatched_.erase(unmatched_.begin(), found + 1);
  }
}

// --- TmpfsMount ----------------------------------------------------------------------------------

TmpfsMount::TmpfsMount(const fs::path& at, std::size_t bytes) : at_(at), bytes_(bytes) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    failure_ = std::string("cannot mount a tmpfs here (") + ErrnoText() + ")";
  }
}

TmpfsMount::~TmpfsMount() {
  // An empty failure_ doubles as the sign that the mount succeeded; without the test, a failed
  // mount could lead to unmounting something else at that path.
  if (failure_.empty()) {
    // MNT_DETACH takes the mount out of the tree at once, even while files on it are still open,
    // where a plain unmount would fail as busy.
    umount2(at_.c_str(), MNT_DETACH);
  }
}

void TmpfsMount::SetReadOnly(bool readOnly) {
  const std::string options = "size=" + std::to_string(bytes_);
  // MS_REMOUNT changes the existing mount and keeps its files. Leaving out MS_RDONLY makes it
  // writable again.
  unsigned long flags = MS_REMOUNT;
  if (readOnly) {
    flags |= MS_RDONLY;
  }
  ASSERT_EQ(mount("tmpfs", at_.c_str(), "tmpfs", flags, options.c_str()), 0) << ErrnoText();
}

void TmpfsMount::Fill() {
  const std::string page(4096, 'f');
  for (int n = 0;; ++n) {
    const fs::path path = at_ / (".filler-" + std::to_string(n));
    // Numbering starts at 0 on each call and O_EXCL refuses an existing name, so no filler file of
    // an earlier call may be left.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << ErrnoText();
    const ssize_t written = write(fd, page.data(), page.size());
    close(fd);
    // Only whole pages count, so that freeing one file frees one page.
    if (written != static_cast<ssize_t>(page.size())) {
      fs::remove(path);
      return;
    }
    filler_.push_back(path);
  }
}

void TmpfsMount::FreeSome(int files) {
  // Removes the newest first and stops when none are left, so asking for more than exist does no
  // harm.
  for (int n = 0; n < files && !filler_.empty(); ++n) {
    fs::remove(filler_.back());
    filler_.pop_back();
  }
}

void TmpfsMount::FreeAll() { FreeSome(static_cast<int>(filler_.size())); }

// --- PermissionsEnforced -------------------------------------------------------------------------

namespace {

constexpr std::array<int, 2> kOverrides = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

struct Capabilities {
  // Version 3 of this interface splits the capabilities over two 32-bit words, hence two data
  // entries. Pid 0 means the calling thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  std::array<__user_cap_data_struct, 2> data{};
};

bool GetCapabilities(Capabilities& caps) {
  return syscall(SYS_capget, &caps.header, caps.data.data()) == 0;
}

bool SetCapabilities(Capabilities& caps) {
  return syscall(SYS_capset, &caps.header, caps.data.data()) == 0;
}

}  // namespace

PermissionsEnforced::PermissionsEnforced() {
  Capabilities caps;
  if (!GetCapabilities(caps)) {
    return;
  }
  previous_ = {caps.data[0].effective, caps.data[1].effective};
  for (const int cap : kOverrides) {
    // Word cap / 32, bit cap % 32: CAP_DAC_OVERRIDE is 1, so bit 1 of word 0 is cleared. The
    // permitted set is left alone, which is what lets the destructor raise the bits again.
    caps.data[static_cast<std::size_t>(cap / 32)].effective &= ~(1U << (cap % 32));
  }
  changed_ = SetCapabilities(caps);
}

PermissionsEnforced::~PermissionsEnforced() {
  Capabilities caps;
  if (changed_ && GetCapabilities(caps)) {
    caps.data[0].effective = previous_[0];
    caps.data[1].effective = previous_[1];
    SetCapabilities(caps);
  }
}

bool PermissionsEnforced::Holds(const fs::path& scratchFolder) const {
  const fs::path probe = scratchFolder / ".permission-probe";
  WriteBytes(probe, "x");
  fs::permissions(probe, fs::perms::none);
  const int fd = open(probe.c_str(), O_RDONLY | O_CLOEXEC);
  // The result comes from an actual open, so it also holds for an ordinary user, who had no
  // override to lose.
  if (fd >= 0) {
    close(fd);
  }
  fs::remove(probe);
  return fd < 0;
}

// --- Session -------------------------------------------------------------------------------------

void Session::Start(std::vector<std::string> arguments) {
  frontEnd_ = std::make_unique<test::RecordingFrontEnd>(Folder(), std::move(arguments));
  form_ = std::make_unique<TForm1>(*frontEnd_);
  Do([this] { form_->FormCreate(); });
}

void Session::Restart(std::vector<std::string> arguments) {
  // The old form goes before Start replaces the front end it was built on. The folder stays, so
  // the new run finds what the last one left there.
  form_.reset();
  Start(std::move(arguments));
}

bool Session::Do(const std::function<void()>& event) {
  const HangGuard guard("one event of the panel");
  try {
    return form().Dispatch(event);
  } catch (const std::exception& escaped) {
    ADD_FAILURE() << "an exception left the dispatcher, which would end the program: "
                  << escaped.what();
  } catch (...) {
    ADD_FAILURE() << "an unknown exception left the dispatcher, which would end the program";
  }
  return false;
}

void Session::Connect() {
  ASSERT_TRUE(Do([this] { form().Press(Command::Connect); }));
  ASSERT_TRUE(form().PortUnit.PortConnected) << "the pseudo-terminal did not open";
}

bool Session::Flush() {
  Do([this] { form().PortUnit.Flush(); });
  // True means that bytes are still waiting after this attempt, so a test can repeat the call
  // until it gives false.
  return form().PortUnit.WantsWrite();
}

Lines Session::TakeErrors() {
  Lines taken;
  // The swap leaves the front end's list empty, so the next call returns only newer errors.
  taken.swap(frontEnd_->errors);
  return taken;
}

bool Session::Running() const { return !frontEnd_->exitCode && !form_->ProcessEnding(); }

}  // namespace tarvik::reliability
