#pragma once
// Whether a terminal is another session's: the controlling terminal of a shell or program that
// takes its input and shows its output there. A link to a terminal can outlive whoever made it
// (a virtual robot that was killed), and the system hands the terminal's number out again.

namespace tarvik {

// True when the terminal open on `fd` is the controlling terminal of a session other than this
// process's own. A terminal nobody has as controlling terminal, such as the robot's end of a
// pseudo-terminal pair, is no session's.
[[nodiscard]] bool IsAnotherSessionsTerminal(int fd);

}  // namespace tarvik
