// One run of the panel on Windows, from start-up to exit, with the Win32 port and file layers
// underneath: the panel's own tests run here too, but on a line held in memory.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/frame.h"
#include "panel/front_end.h"
#include "panel/main.h"
#include "store/settings_record.h"
#include "tests/win32/robot_line.h"
#include "tests/win32/scratch_folder.h"

namespace tarvik {
namespace {

using test::RobotLine;

// Plays the user's side without a user: both file dialogs answer as if cancelled, while errors and
// the exit code are kept for the test to check.
class PlainFrontEnd final : public FrontEnd {
 public:
  explicit PlainFrontEnd(std::filesystem::path folder) : folder_(std::move(folder)) {}
  [[nodiscard]] std::filesystem::path ProgramFolder() const override { return folder_; }
  [[nodiscard]] std::vector<std::string> CommandLine() const override { return {}; }
  void CopyToClipboard(const std::string& /*ansiText*/) override {}
  std::optional<std::filesystem::path> AskOpenFileName(
      const std::filesystem::path& /*start*/, const std::filesystem::path& /*previous*/) override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> AskSaveFileName(
      const std::filesystem::path& /*start*/, const std::filesystem::path& /*previous*/) override {
    return std::nullopt;
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowAbout(const std::string& /*title*/, const std::string& /*text*/) override {}
  // Only records the code and returns, so the test goes on after FormClose and can read the files;
  // empty means no exit was asked for.
  void EndProcess(int exitCode) override { ended = exitCode; }

  std::vector<std::string> errors;
  std::optional<int> ended;

 private:
  std::filesystem::path folder_;
};

class PanelOnWindows : public test::ScratchFolder {};

TEST_F(PanelOnWindows, ARunSendsChangedPosesAndKeepsItsFiles) {
  std::optional<RobotLine> line = RobotLine::FromEnvironment();
  if (!line) {
    GTEST_SKIP() << test::kNoLine;
  }
  // The whole of what was received is compared below, so bytes from an earlier test would spoil
  // the result.
  line->Forget();
  PlainFrontEnd frontEnd(folder());
  TForm1 form(frontEnd);
  form.Dispatch([&] { form.FormCreate(); });
  ASSERT_EQ(frontEnd.errors, std::vector<std::string>{});
  EXPECT_EQ(test::ReadBytes(folder() / "config.dt").size(), kSettingsRecordSize);

  form.Dispatch([&] { form.Link.port.SetText(line->Com()); });
  form.Dispatch([&] { form.Run(Command::Connect); });
  ASSERT_TRUE(form.PortUnit.PortConnected);
  // Auto mode: each tick sends the sliders' pose when it has changed since the last one sent.
  form.Dispatch([&] { form.Timer1.Tick(); });
  // The pose has not changed since the tick before, so this one must add no frame; `expected`
  // holds just two for the three ticks.
  form.Dispatch([&] { form.Timer1.Tick(); });
  form.Dispatch([&] { form.Joint(1).TrackBar.SetPosition(700); });
  form.Dispatch([&] { form.Timer1.Tick(); });
  ASSERT_TRUE(RobotLine::Until([&] { return !form.PortUnit.WantsWrite(); },
                               [&] { form.PortUnit.Flush(); }));
  const std::string expected =
      std::string(FrameText(BuildFrame(1600, 1600, 1600, 1600, 1600, 1600, 400))) +
      std::string(FrameText(BuildFrame(700, 1600, 1600, 1600, 1600, 1600, 400)));
  // An empty write queue does not mean the bytes have reached the other end, hence this second
  // wait.
  ASSERT_TRUE(RobotLine::Until([&] { return line->Received().size() >= expected.size(); }));
  // The wait above ends as soon as enough bytes are there; the pause lets a surplus frame show up
  // and fail the comparison.
  Sleep(50);
  EXPECT_EQ(line->Received(), expected);

  form.Dispatch([&] { form.Run(Command::Record); });  // Record
  EXPECT_TRUE(form.FormClose());
  EXPECT_EQ(frontEnd.ended, 0);
  EXPECT_EQ(frontEnd.errors, std::vector<std::string>{});
  EXPECT_EQ(test::ReadBytes(folder() / "TMP"), "700, 1600, 1600, 1600, 1600, 1600,\r\n");
  const std::string settings = test::ReadBytes(folder() / "config.dt");
  ASSERT_EQ(settings.size(), kSettingsRecordSize);
  // The position is stored low byte first: 700 is 0xBC, 0x02, so 188 + 2 * 256. Without the casts
  // a signed char of 0xBC would turn negative and spoil the upper bits.
  EXPECT_EQ(
      static_cast<unsigned char>(settings[36]) | static_cast<unsigned char>(settings[37]) << 8, 700)
      << "the slider's position at exit";
}

}  // namespace
}  // namespace tarvik
