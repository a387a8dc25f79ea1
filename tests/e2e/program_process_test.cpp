// The real tarvik as a process of its own, in a program folder of its own (a link to the built
// program, so that the folder of its file is the test's): one copy per folder, and the stop
// signals that must end it whatever box it shows.

#include <QFile>
#include <QStringList>
#include <QTest>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window/test_main.h"

namespace tarvik::e2e {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::ReadBytes;
using test::WriteBytes;

// Only a failing test waits this out.
constexpr auto kPatience = std::chrono::seconds(30);
constexpr const char* kList =
    "1600, 1600, 1600, 1600, 1600, 1600,\r\n400, 2800, 400, 2800, 400, 2800,\r\n";

bool WaitUntil(const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The process has a handler for `signal`: the window that catches the stop signals is built.
bool Catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigCgt:")) {
      const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
      return ((caught >> (signal - 1)) & 1U) != 0;
    }
  }
  return false;
}

// Ended and not yet waited for.
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  return close == std::string::npos || text.substr(close + 2, 1) == "Z";
}

// Every entry of a folder with its bytes and time of last change.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::ostringstream seen;
    seen << entry.last_write_time().time_since_epoch().count() << ' ';
    if (entry.is_regular_file() && entry.path().filename() != "tarvik") {
      seen << ReadBytes(entry.path());
    }
    entries[entry.path().filename().string()] = seen.str();
  }
  return entries;
}

// A program folder holding the program, and copies of the program run from it.
class ProgramFolder {
 public:
  ProgramFolder() {
    std::error_code error;
    fs::create_hard_link(TARVIK_PATH, Program(), error);
    if (error) {
      fs::copy_file(TARVIK_PATH, Program());
    }
  }

  [[nodiscard]] fs::path Path() const { return folder_.Path(); }
  [[nodiscard]] fs::path Program() const { return folder_ / "tarvik"; }

  // With `readyProbe`, the copy says "ready" once its first window or box is drawn and then
  // leaves without the exit sequence.
  [[nodiscard]] std::unique_ptr<ChildProcess> Run(bool readyProbe = false) const {
    if (readyProbe) {
      qputenv("TARVIK_READY_PROBE", "1");
    }
    auto child = std::make_unique<ChildProcess>(std::vector<std::string>{Program().string()});
    qunsetenv("TARVIK_READY_PROBE");
    return child;
  }

  // The window as the copy started with `arguments` draws it, saved as a PNG once shown; the
  // copy then leaves without the exit sequence.
  [[nodiscard]] std::string Picture(const std::vector<std::string>& arguments) const {
    const fs::path picture = Path() / "window.png";
    fs::remove(picture);
    std::vector<std::string> command{Program().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    qputenv("TARVIK_SCREENSHOT", QFile::encodeName(QString::fromStdString(picture.string())));
    ChildProcess child(command);
    qunsetenv("TARVIK_SCREENSHOT");
    const int code = child.Wait();
    return code == 0 ? ReadBytes(picture) : "exit " + std::to_string(code);
  }

 private:
  test::TempFolder folder_;
};

class OneCopyPerFolderTest : public QObject {
  Q_OBJECT

 private slots:
  // Each copy loads "TMP" at start and writes it at exit: a second one would lose the first
  // one's work, so it says why in a box and ends without touching a file.
  void aSecondCopyInTheSameFolderShowsWhyAndTouchesNothing() {
    ProgramFolder folder;
    WriteBytes(folder.Path() / "TMP", kList);
    const auto first = folder.Run();
    QVERIFY(WaitUntil([&] { return Catches(first->Pid(), SIGTERM); }));
    // Its start-up writes one file, a "config.dt" with the defaults, put in place whole by a
    // rename; from then on it writes nothing until it ends.
    const fs::path settings = folder.Path() / "config.dt";
    QVERIFY(WaitUntil([&] { return ReadBytes(settings).size() == 121; }));
    const std::map<std::string, std::string> before = Snapshot(folder.Path());

    const auto second = folder.Run(true);
    QCOMPARE(second->ReadLine(kPatience), std::optional<std::string>("ready"));
    QCOMPARE(second->Wait(), 1);
    QVERIFY2(second->ErrorOutput().find("already running in this folder") != std::string::npos,
             second->ErrorOutput().c_str());
    QVERIFY2(second->ErrorOutput().find(folder.Path().string()) != std::string::npos,
             second->ErrorOutput().c_str());
    QCOMPARE(Snapshot(folder.Path()), before);

    // The first copy runs on, and ends as it always does.
    QVERIFY(!Ended(first->Pid()));
    first->Signal(SIGTERM);
    QCOMPARE(first->Wait(), 0);
    QCOMPARE(ReadBytes(folder.Path() / "TMP"), std::string(kList));
  }

  // The lock is the running process's: a copy killed outright leaves nothing that keeps the
  // next one out.
  void aKilledCopyLeavesTheFolderFree() {
    ProgramFolder folder;
    const auto first = folder.Run();
    QVERIFY(WaitUntil([&] { return Catches(first->Pid(), SIGTERM); }));
    first->Signal(SIGKILL);
    QCOMPARE(first->Wait(), 128 + SIGKILL);

    const auto next = folder.Run();
    QVERIFY(WaitUntil([&] { return Catches(next->Pid(), SIGTERM) || Ended(next->Pid()); }));
    QVERIFY(!Ended(next->Pid()));
    next->Signal(SIGTERM);
    QCOMPARE(next->Wait(), 0);
  }

  void copiesInOtherFoldersRunSideBySide() {
    ProgramFolder one;
    ProgramFolder other;
    const auto first = one.Run();
    QVERIFY(WaitUntil([&] { return Catches(first->Pid(), SIGTERM); }));
    const auto second = other.Run(true);
    QCOMPARE(second->ReadLine(kPatience), std::optional<std::string>("ready"));
    QCOMPARE(second->Wait(), 0);
    first->Signal(SIGTERM);
    QCOMPARE(first->Wait(), 0);
  }

#ifdef TARVIK_CLI_PATH
  // tarvik-cli only reads the program's files, so the running program does not keep it out.
  void tarvikCliReadsBesideARunningCopy() {
    ProgramFolder folder;
    WriteBytes(folder.Path() / "TMP", kList);
    const auto program = folder.Run();
    QVERIFY(WaitUntil([&] { return Catches(program->Pid(), SIGTERM); }));
    ChildProcess check({TARVIK_CLI_PATH, "check", (folder.Path() / "TMP").string()});
    QCOMPARE(check.Wait(), 0);
    program->Signal(SIGTERM);
    QCOMPARE(program->Wait(), 0);
  }
#endif
};

TARVIK_WINDOW_TEST(OneCopyPerFolderTest);

class StopSignalTest : public QObject {
  Q_OBJECT

 private slots:
  void endsTheRunDuringTheStartUpErrorBox_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
  }
  // A "config.dt" too short to read shows "Read beyond end of file" before "TMP" is loaded. A
  // stop signal while that box waits runs the exit sequence: the list, never loaded, is not
  // written over, and the process ends.
  void endsTheRunDuringTheStartUpErrorBox() {
    QFETCH(int, number);
    ProgramFolder folder;
    WriteBytes(folder.Path() / "config.dt", std::string(50, '\x01'));
    WriteBytes(folder.Path() / "TMP", kList);
    const auto tmpBefore = fs::last_write_time(folder.Path() / "TMP");

    const auto program = folder.Run();
    // The handler is set up just before the start-up sequence runs; a signal from then on is
    // served by the event loop of the box the sequence opens.
    QVERIFY(WaitUntil([&] { return Catches(program->Pid(), number); }));
    program->Signal(number);
    QVERIFY2(WaitUntil([&] { return Ended(program->Pid()); }), "the program did not end");
    QCOMPARE(program->Wait(), 0);
    QCOMPARE(ReadBytes(folder.Path() / "TMP"), std::string(kList));
    QCOMPARE(fs::last_write_time(folder.Path() / "TMP"), tmpBefore);
    // The settings are rewritten in full from the window, as after any start whose settings
    // could not be read.
    QCOMPARE(fs::file_size(folder.Path() / "config.dt"), std::uintmax_t{121});
  }
};

TARVIK_WINDOW_TEST(StopSignalTest);

class ToolkitArgumentsTest : public QObject {
  Q_OBJECT

 private slots:
  void changeNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("calibration");
    QTest::newRow("-reverse") << QStringList{"-reverse"} << false;
    QTest::newRow("-title X -k") << QStringList{"-title", "X", "-k"} << false;
    QTest::newRow("-style windows") << QStringList{"-style", "windows"} << false;
    QTest::newRow("-k -reverse") << QStringList{"-k", "-reverse"} << true;
  }
  // The toolkit takes none of the user's arguments as its own: the window is laid out left to
  // right in its one look, and only a first "-k" opens calibration.
  void changeNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, calibration);
    ProgramFolder folder;
    std::vector<std::string> given;
    for (const QString& argument : arguments) {
      given.push_back(argument.toStdString());
    }
    const std::string plain =
        folder.Picture(calibration ? std::vector<std::string>{"-k"} : std::vector<std::string>{});
    QVERIFY(plain.starts_with("\x89PNG"));
    QVERIFY(folder.Picture(given) == plain);
  }
};

TARVIK_WINDOW_TEST(ToolkitArgumentsTest);

}  // namespace
}  // namespace tarvik::e2e

#include "program_process_test.moc"
