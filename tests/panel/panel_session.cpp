#include "tests/panel/panel_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace tarvik::test_support {

namespace fs = std::filesystem;

// --- FakeRobotLine -------------------------------------------------------------------------------

namespace {

constexpr char kMarker = '#';  // never part of a frame
constexpr int kSafetyTimeoutMs = 5000;

}  // namespace

FakeRobotLine::FakeRobotLine(const fs::path& programFolder) {
  std::array<char, 256> name{};
  if (openpty(&controller_, &terminal_, name.data(), nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  devicePath_ = name.data();
  // Reading must never wait: the marker tells when to stop.
  fcntl(controller_, F_SETFL, fcntl(controller_, F_GETFL) | O_NONBLOCK);
  fs::create_symlink(devicePath_, programFolder / "COM3");
}

FakeRobotLine::~FakeRobotLine() {
  close(terminal_);
  close(controller_);
}

std::string FakeRobotLine::Received() {
  // Writes to one terminal reach the other side in the order they were made, so everything the
  // panel wrote arrives before the marker.
  if (write(terminal_, &kMarker, 1) != 1) {
    ADD_FAILURE() << "cannot write the marker";
    return {};
  }
  std::string bytes;
  for (;;) {
    pollfd ready{controller_, POLLIN, 0};
    if (poll(&ready, 1, kSafetyTimeoutMs) <= 0) {
      ADD_FAILURE() << "the marker never came back";
      return bytes;
    }
    std::array<char, 512> chunk{};
    const ssize_t got = read(controller_, chunk.data(), chunk.size());
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
      continue;
    }
    if (got <= 0) {
      ADD_FAILURE() << "the line closed";
      return bytes;
    }
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
    if (const auto marker = bytes.find(kMarker); marker != std::string::npos) {
      bytes.erase(marker);
      return bytes;
    }
  }
}

// --- RecordingFrontEnd ---------------------------------------------------------------------------

std::optional<fs::path> RecordingFrontEnd::Answer(const fs::path& startFolder,
                                                  const fs::path& previous) {
  dialogCalls.push_back({startFolder, previous});
  if (dialogAnswers.empty()) {
    return std::nullopt;
  }
  std::optional<fs::path> answer = dialogAnswers.front();
  dialogAnswers.pop_front();
  return answer;
}

std::optional<fs::path> RecordingFrontEnd::AskOpenFileName(const fs::path& startFolder,
                                                           const fs::path& previous) {
  return Answer(startFolder, previous);
}

std::optional<fs::path> RecordingFrontEnd::AskSaveFileName(const fs::path& startFolder,
                                                           const fs::path& previous) {
  return Answer(startFolder, previous);
}

std::optional<PlaySettings> RecordingFrontEnd::AskPlaySettings(const PlaySettings& current) {
  playSettingsOffered.push_back(current);
  if (playSettingsAnswers.empty()) {
    return std::nullopt;
  }
  std::optional<PlaySettings> answer = playSettingsAnswers.front();
  playSettingsAnswers.pop_front();
  return answer;
}

void RecordingFrontEnd::EndProcess(int code) {
  if (exitCode) {
    ADD_FAILURE() << "the process was ended twice";
  }
  exitCode = code;
  if (throwOnEnd) {
    throw ProcessEnded{code};
  }
}

// --- PanelTest -----------------------------------------------------------------------------------

void PanelTest::Start(std::vector<std::string> arguments) {
  frontEnd_ = std::make_unique<RecordingFrontEnd>(Folder(), std::move(arguments));
  form_ = std::make_unique<TForm1>(*frontEnd_);
  form_->Dispatch([this] { form_->FormCreate(); });
}

void PanelTest::Restart(std::vector<std::string> arguments) {
  form_.reset();
  Start(std::move(arguments));
}

void PanelTest::TypeOver(Field& field, std::string_view keys) {
  bool first = true;
  for (const char typed : keys) {
    const char key = field.KeyPress(typed);
    if (key == 0) {
      continue;
    }
    std::string text = first ? std::string() : field.Text();
    first = false;
    if (key == Field::kBackspace) {
      if (!text.empty()) {
        text.pop_back();
      }
    } else {
      text.push_back(key);
    }
    Do([&] { field.SetText(text); });
  }
}

void PanelTest::Connect() {
  ASSERT_TRUE(Do([this] { form().Button4.Click(); }));
  ASSERT_TRUE(form().PortUnit.PortConnected) << "the pseudo-terminal did not open";
}

Pose PanelTest::Positions() {
  Pose positions{};
  for (int k = 1; k <= 6; ++k) {
    positions[static_cast<std::size_t>(k - 1)] = form().Joint(k).TrackBar.Position();
  }
  return positions;
}

std::array<std::string, 6> PanelTest::Values() {
  std::array<std::string, 6> values;
  for (int k = 1; k <= 6; ++k) {
    values[static_cast<std::size_t>(k - 1)] = form().Joint(k).Value.Text();
  }
  return values;
}

std::vector<std::string> PanelTest::TakeErrors() {
  std::vector<std::string> taken;
  taken.swap(frontEnd_->errors);
  return taken;
}

}  // namespace tarvik::test_support
