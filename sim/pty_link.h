#pragma once
// The robot's end of the serial line: a pseudo-terminal whose other end is published as a symlink
// in the controller's program folder, where its port unit looks for a port name first.

#include <filesystem>
#include <optional>
#include <string>

namespace tarvik::sim {

class PtyLink {
 public:
  // Opens a pseudo-terminal, makes it raw and publishes `folder`/`name` -> its terminal, with a
  // record of this run beside it. Throws Error, leaving nothing behind, when anything of that name
  // is already in `folder` (a link of a running simulator, or anything someone else made) or the
  // terminal cannot be set up. Only a link left by a run that has ended is replaced.
  PtyLink(const std::filesystem::path& folder, const std::string& name);
  ~PtyLink();
  PtyLink(const PtyLink&) = delete;
  PtyLink& operator=(const PtyLink&) = delete;

  // Non-blocking; the bytes the controller wrote come out here.
  [[nodiscard]] int MasterFd() const { return master_; }
  [[nodiscard]] const std::filesystem::path& LinkPath() const { return linkPath_; }
  [[nodiscard]] const std::string& TerminalPath() const { return terminalPath_; }
  // The process whose leftover link this one replaced, if it did.
  [[nodiscard]] std::optional<long long> ReplacedLeftoverOf() const { return replacedPid_; }

  // Reads what is waiting without blocking; an empty result means nothing was waiting.
  std::string ReadAvailable();

  // A controller that ends without closing its port (killed, crashed) leaves the terminal marked
  // exclusive, and as the terminal stays open here that mark would keep its next run out. Clears
  // the mark when no descriptor holds the controller's lock on the terminal, that is when no
  // controller has it open; true when it did. Cheap enough to call every second.
  bool ReleaseStaleExclusivity();

  // Removes the link if it still points at this terminal, and the record if it is this run's;
  // something put there since is left.
  void Unpublish();

 private:
  int master_ = -1;
  // Held open for the whole run: while one terminal-side descriptor stays open, the controller
  // closing its own never hangs up the line, and the settings made here survive its reopening.
  int terminal_ = -1;
  std::string terminalPath_;
  std::filesystem::path linkPath_;
  bool published_ = false;
  std::optional<long long> replacedPid_;
};

}  // namespace tarvik::sim
