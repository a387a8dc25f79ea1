// tarvik-cli.exe itself, started as a child process: the file commands on real files, and play
// on the COM port robot_end maps to a pseudo-terminal, stopped by a real console control event.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/frame.h"
#include "tests/support/row_name.h"
#include "tests/win32/robot_line.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;  // NOLINT(misc-unused-using-decls)
using test::RobotLine;
using test::RowName;

constexpr DWORD kExitWaitMs = 20'000;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWhole(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Frames(std::initializer_list<int> positions) {
  std::string bytes;
  for (const int position : positions) {
    Pose pose{};
    pose.fill(position);
    const TPositionFrame frame = BuildFrame(pose, 400);
    bytes.append(frame.begin(), frame.end());
  }
  return bytes;
}

// One argument as the C runtime's parser reads it back.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// A run of tarvik-cli.exe with its outputs in files, so that neither can fill up and stall it.
class CliProcess {
 public:
  // With `ownConsole` it gets a console of its own, to which a control event can be sent. The
  // console has no window: under Wine a console window opens on the test display, among the
  // window tests' windows, and slowed this program's start there by seconds.
  CliProcess(const fs::path& folder, const std::vector<std::wstring>& args, bool ownConsole)
      : out_(folder / ("out-" + std::to_string(++runs_))),
        err_(folder / ("err-" + std::to_string(runs_))) {
    std::wstring command = Quoted(fs::path(TARVIK_CLI_EXE).wstring());
    for (const std::wstring& arg : args) {
      command += L" " + Quoted(arg);
    }
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE out = CreateFileW(out_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE err = CreateFileW(err_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                              ownConsole ? CREATE_NO_WINDOW : 0, nullptr, nullptr, &startup,
                              &process_) != 0;
    CloseHandle(out);
    CloseHandle(err);
  }
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;
  CliProcess(CliProcess&&) = delete;
  CliProcess& operator=(CliProcess&&) = delete;

  ~CliProcess() {
    if (started_) {
      TerminateProcess(process_.hProcess, 255);
      WaitForSingleObject(process_.hProcess, kExitWaitMs);
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
  }

  [[nodiscard]] bool Started() const { return started_; }

  // The exit status, or nothing when it did not end in time.
  std::optional<DWORD> Wait() {
    if (!started_ || WaitForSingleObject(process_.hProcess, kExitWaitMs) != WAIT_OBJECT_0) {
      return std::nullopt;
    }
    DWORD status = 0;
    GetExitCodeProcess(process_.hProcess, &status);
    return status;
  }

  // Sends `event` to every process of the child's console, as a key press there does; this
  // process attaches to that console only to send it, and ignores the event itself. Empty when
  // sent, else what failed.
  [[nodiscard]] std::string SendConsoleEvent(DWORD event) const {
    FreeConsole();
    if (AttachConsole(process_.dwProcessId) == 0) {
      return "cannot attach to the child's console, error " + std::to_string(GetLastError());
    }
    SetConsoleCtrlHandler(nullptr, TRUE);
    std::string failure;
    if (GenerateConsoleCtrlEvent(event, 0) == 0) {
      failure = "the console refused the event, error " + std::to_string(GetLastError());
    }
    FreeConsole();
    return failure;
  }

  // For a failure's message: whether it still runs, and what it has said.
  [[nodiscard]] std::string State() const {
    DWORD status = 0;
    GetExitCodeProcess(process_.hProcess, &status);
    return (status == STILL_ACTIVE ? std::string("still running")
                                   : "ended with " + std::to_string(status)) +
           "; standard error: \"" + Err() + "\"";
  }

  // Text mode turns the program's line ends into CR LF; the tests compare lines.
  [[nodiscard]] std::string Out() const { return WithoutCarriageReturns(ReadWhole(out_)); }
  [[nodiscard]] std::string Err() const { return WithoutCarriageReturns(ReadWhole(err_)); }
  [[nodiscard]] std::string RawOut() const { return ReadWhole(out_); }

 private:
  static std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
  }

  static inline unsigned runs_ = 0;
  fs::path out_;
  fs::path err_;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

class CliExe : public ::testing::Test {
 protected:
  void SetUp() override {
    static unsigned serial = 0;
    // Arguments reach the program in the system's ANSI code page, which need not hold letters
    // beyond ASCII; the folder's name keeps to ASCII.
    folder_ = fs::temp_directory_path() / ("tarvik-cli-" + std::to_string(GetCurrentProcessId()) +
                                           "-" + std::to_string(serial++));
    fs::remove_all(folder_);
    ASSERT_TRUE(fs::create_directory(folder_));
    WriteWhole(folder_ / "walk",
               "400, 400, 400, 400, 400, 400,\r\n"
               "1600, 1600, 1600, 1600, 1600, 1600,\r\n"
               "2800, 2800, 2800, 2800, 2800, 2800,\r\n");
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  [[nodiscard]] std::wstring File(const char* name) const { return (folder_ / name).wstring(); }
  [[nodiscard]] std::string FileText(const char* name) const { return (folder_ / name).string(); }

  // The command's settings (the frame base among them) come from this test's folder, never from
  // a config.dt another test left beside the program.
  [[nodiscard]] std::unique_ptr<CliProcess> Start(std::vector<std::wstring> args,
                                                  bool ownConsole = false) const {
    args.insert(args.begin() + 1, {L"--folder", folder_.wstring()});
    return std::make_unique<CliProcess>(folder_, args, ownConsole);
  }

  fs::path folder_;
};

TEST_F(CliExe, FrameAndDecodeWriteWindowsLines) {
  const auto frame = Start({L"frame", L"1600", L"1600", L"1600", L"1600", L"1600", L"1600"});
  EXPECT_EQ(frame->Wait(), 0U);
  EXPECT_EQ(frame->RawOut(), "XEXEXEXEXEXE@\r\n");

  const auto decode = Start({L"decode", L"FEToTaTTgGiK@"});
  EXPECT_EQ(decode->Wait(), 0U);
  EXPECT_EQ(decode->Out(), "664 1428 1414 1407 2070 2178\n");
}

TEST_F(CliExe, CheckReportsEachLineAndFailsOnAnUnreadableOne) {
  WriteWhole(folder_ / "mixed",
             "664, 1428, 1414, 1407, 2070, 2178,\r\n"
             "1600,, 1600, 1600, 1600, 1600,\r\n");
  const auto check = Start({L"check", File("mixed")});
  EXPECT_EQ(check->Wait(), 1U);
  const std::string model = FileText("mixed");
  EXPECT_EQ(check->Out(), model + ":1: ok: 664 1428 1414 1407 2070 2178\n" + model +
                              ":2: error: '' is not a valid integer value (two separators in a "
                              "row, or one at the start of the line)\n"
                              "summary: 2 lines, 1 would be sent (0 with positions outside "
                              "400..2800), 1 would be refused; limits from default\n"
                              "length: 1 pose, 0.5 s (500 ms for a line without a time of its "
                              "own)\n");
}

// The file -o names holds exactly what the program would print, without the console's CR LF.
TEST_F(CliExe, ExportWritesTheFileWithTheFramesItPrints) {
  const auto printed = Start({L"export", File("walk"), L"--format", L"csv"});
  EXPECT_EQ(printed->Wait(), 0U);
  const auto written =
      Start({L"export", File("walk"), L"--format", L"csv", L"-o", File("walk.csv")});
  EXPECT_EQ(written->Wait(), 0U) << written->Err();
  const std::string expected = "line,p1,p2,p3,p4,p5,p6,frame,time_ms\n1,400,400,400,400,400,400," +
                               Frames({400}) + ",\n2,1600,1600,1600,1600,1600,1600," +
                               Frames({1600}) + ",\n3,2800,2800,2800,2800,2800,2800," +
                               Frames({2800}) + ",\n";
  EXPECT_EQ(ReadWhole(folder_ / "walk.csv"), expected);
  EXPECT_EQ(printed->Out(), expected);
}

// The words come as typed, whatever the ANSI code page holds, and the paths go out in UTF-8.
TEST_F(CliExe, ACyrillicModelNameIsOpenedAndPrintedAsTyped) {
  const fs::path model = folder_ / L"\u0445\u043e\u0434\u044c\u0431\u0430.txt";
  WriteWhole(model, "664, 1428, 1414, 1407, 2070, 2178,\r\n");
  const auto check = Start({L"check", model.wstring()});
  EXPECT_EQ(check->Wait(), 0U) << check->Err();
  const std::u8string path = model.u8string();
  EXPECT_EQ(check->Out().substr(0, path.size() + 7),
            std::string(path.begin(), path.end()) + ":1: ok:");
}

// In a console the same path shows as its letters, not as the bytes of its UTF-8 read in the
// console's code page. This process takes a console of its own for the child to write to, and
// reads its screen once the child has ended. Under Wine the console is a window on the test
// display, so these run apart from the window tests.
using CliConsole = CliExe;

TEST_F(CliConsole, ACyrillicModelNameShowsAsItsLetters) {
  const std::wstring name = L"\u0428\u0430\u0433.txt";
  WriteWhole(folder_ / name, "664, 1428, 1414, 1407, 2070, 2178,\r\n");
  FreeConsole();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (AllocConsole() == 0 ||
      GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0) {
    const DWORD error = GetLastError();
    FreeConsole();
    GTEST_SKIP() << "no console screen to be had here, error " << error;
  }
  std::wstring command = L"\"" + fs::path(TARVIK_CLI_EXE).wstring() + L"\" check \"" +
                         (folder_ / name).wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process) != 0;
  DWORD ended = WAIT_FAILED;
  std::wstring screen(4 * 80, L' ');
  if (started) {
    ended = WaitForSingleObject(process.hProcess, kExitWaitMs);
    HANDLE output =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD read = 0;
    ReadConsoleOutputCharacterW(output, screen.data(), static_cast<DWORD>(screen.size()), {0, 0},
                                &read);
    screen.resize(read);
    CloseHandle(output);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  FreeConsole();
  ASSERT_TRUE(started);
  ASSERT_EQ(ended, WAIT_OBJECT_0);
  EXPECT_NE(screen.find(name + L":1: ok"), std::wstring::npos)
      << fs::path(screen).u8string().size() << " bytes on the screen";
}

TEST_F(CliExe, HelpSpeaksOfWindows) {
  for (const wchar_t* command : {L"help", L"play"}) {
    const auto help =
        std::make_unique<CliProcess>(folder_, std::vector<std::wstring>{L"help", command}, false);
    EXPECT_EQ(help->Wait(), 0U);
    const std::string text = help->Out();
    for (const char* linuxOnly : {"/dev", "XDG_DATA_HOME", "tarvik-sim", "SIGTERM", "~/"}) {
      EXPECT_EQ(text.find(linuxOnly), std::string::npos) << linuxOnly << " in\n" << text;
    }
  }
}

TEST_F(CliExe, PlayRefusesAPortThatIsNotThere) {
  const auto play = Start({L"play", File("walk"), L"--port", LR"(\\.\COM250)"});
  EXPECT_EQ(play->Wait(), 3U);
  EXPECT_NE(play->Err().find(R"(cannot open port '\\.\COM250')"), std::string::npos) << play->Err();
}

class CliExeOnLine : public CliExe {
 protected:
  void SetUp() override {
    line_ = RobotLine::FromEnvironment();
    if (!line_) {
      GTEST_SKIP() << test::kNoLine;
    }
    line_->Forget();
    CliExe::SetUp();
  }

  void TearDown() override {
    if (line_) {
      EXPECT_TRUE(line_->Restore());
      CliExe::TearDown();
    }
  }

  [[nodiscard]] std::wstring Com() const { return fs::path(line_->Com()).wstring(); }

  std::optional<RobotLine> line_;
};

TEST_F(CliExeOnLine, PlaySendsEveryPoseAndTheStepsBetween) {
  const auto play =
      Start({L"play", File("walk"), L"--port", Com(), L"--interval", L"20", L"--steps", L"1"});
  EXPECT_EQ(play->Wait(), 0U) << play->Err();
  EXPECT_EQ(play->Err(), "");
  EXPECT_EQ(play->Out(), "played 3 lines of " + FileText("walk") +
                             ", 1 loop: 5 frames sent, 0 unchanged not sent again\n");
  // robot_end records what it reads from the line a moment after the program has written it.
  EXPECT_TRUE(RobotLine::Until([&] { return line_->Received().size() >= 5 * kFrameSize; }));
  EXPECT_EQ(line_->Received(), Frames({400, 1000, 1600, 2200, 2800}));
}

// The port cannot take the frames while the line is held; play waits for them to leave instead
// of ending with them still queued.
TEST_F(CliExeOnLine, PlayWaitsForAHeldLineAndLosesNoFrame) {
  ASSERT_TRUE(line_->Hold());
  const auto play = Start({L"play", File("walk"), L"--port", Com(), L"--interval", L"0"});
  ASSERT_TRUE(play->Started());
  Sleep(300);
  EXPECT_EQ(line_->Received(), "");
  ASSERT_TRUE(line_->Release());
  EXPECT_EQ(play->Wait(), 0U) << play->Err();
  EXPECT_TRUE(RobotLine::Until([&] { return line_->Received().size() >= 3 * kFrameSize; }));
  EXPECT_EQ(line_->Received(), Frames({400, 1600, 2800}));
}

struct StopKey {
  const char* name;
  DWORD event;
};

class CliExeStopped : public CliExeOnLine, public ::testing::WithParamInterface<StopKey> {};

// The interval is far longer than any test may take: only a stop that does not wait for the next
// pose lets this test end.
TEST_P(CliExeStopped, StopsAtOnceAndSaysHowFarItGot) {
  const auto play = Start(
      {L"play", File("walk"), L"--port", Com(), L"--interval", L"600000", L"--loop", L"forever"},
      true);
  ASSERT_TRUE(play->Started());
  ASSERT_TRUE(RobotLine::Until([&] { return line_->Received().size() >= kFrameSize; }))
      << play->State();
  if (const std::string failure = play->SendConsoleEvent(GetParam().event); !failure.empty()) {
    GTEST_SKIP() << failure;
  }
  EXPECT_EQ(play->Wait(), 130U);
  EXPECT_EQ(play->Err(),
            "tarvik-cli: stopped at line 1 of 3, loop 1 (1 frame sent, 0 unchanged not sent "
            "again)\n");
  EXPECT_EQ(line_->Received(), Frames({400}));
}

INSTANTIATE_TEST_SUITE_P(Cli, CliExeStopped,
                         ::testing::Values(StopKey{"CtrlC", CTRL_C_EVENT},
                                           StopKey{"CtrlBreak", CTRL_BREAK_EVENT}),
                         RowName());

}  // namespace
}  // namespace tarvik
