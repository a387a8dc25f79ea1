#pragma once
// What the panel tests drive the panel with: a throw-away program folder with real files, a line
// to the robot reachable as "COM3", and a front end that records what the panel asks of it and
// answers the dialogs from a script.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/front_end.h"
#include "panel/main.h"
#include "store/pose_lines.h"
#include "tests/support/file_bytes.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_folder.h"

namespace tarvik::test {

// The robot's end of the line the panel writes to, reached by the port name "COM3": a
// pseudo-terminal linked in the program folder, opened as the platform's device, where there are
// pseudo-terminals (panel_line_linux.cpp); a line in memory elsewhere (panel_line_win32.cpp).
class PanelLine {
 public:
  PanelLine() = default;
  virtual ~PanelLine() = default;
  PanelLine(const PanelLine&) = delete;
  PanelLine& operator=(const PanelLine&) = delete;
  PanelLine(PanelLine&&) = delete;
  PanelLine& operator=(PanelLine&&) = delete;

  // How the panel's port opens it.
  [[nodiscard]] virtual OpenDevice Opener() const = 0;
  // Everything the panel wrote since the last call; no waiting on time is needed to know that
  // nothing came.
  virtual std::string Received() = 0;
};

std::unique_ptr<PanelLine> MakePanelLine(const std::filesystem::path& programFolder);

class RecordingFrontEnd final : public FrontEnd {
 public:
  RecordingFrontEnd(std::filesystem::path folder, std::vector<std::string> arguments)
      : folder_(std::move(folder)), arguments_(std::move(arguments)) {}

  [[nodiscard]] std::filesystem::path ProgramFolder() const override { return folder_; }
  [[nodiscard]] std::vector<std::string> CommandLine() const override { return arguments_; }
  void CopyToClipboard(const std::string& ansiText) override { clipboard.push_back(ansiText); }
  std::optional<std::filesystem::path> AskOpenFileName(
      const std::filesystem::path& startFolder, const std::filesystem::path& previous) override;
  std::optional<std::filesystem::path> AskSaveFileName(
      const std::filesystem::path& startFolder, const std::filesystem::path& previous) override;
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowAbout(const std::string& title, const std::string& text) override {
    about.push_back(title + "|" + text);
  }
  std::optional<PlaySettings> AskPlaySettings(const PlaySettingsQuestion& question) override {
    return Answer(playSettingsAnswers, playSettingsOffered, question);
  }
  std::optional<PoseTimeChoice> AskPoseTime(const PoseTimeQuestion& question) override {
    return Answer(poseTimeAnswers, poseTimeOffered, question);
  }
  std::optional<RobotBody> AskRobotBody(const RobotBody& current) override {
    return Answer(robotBodyAnswers, robotBodiesOffered, current);
  }
  std::optional<bool> AskEndAnyway(const std::string& question) override;
  void EndProcess(int exitCode) override;

  // What the user answers to the next dialogs; nothing queued means cancel.
  std::deque<std::optional<std::filesystem::path>> dialogAnswers;
  struct DialogCall {
    std::filesystem::path startFolder;
    std::filesystem::path previous;
  };
  std::vector<DialogCall> dialogCalls;
  // What the user sets in the next play settings and pose time dialogs; nothing queued means
  // cancel.
  std::deque<std::optional<PlaySettings>> playSettingsAnswers;
  std::vector<PlaySettingsQuestion> playSettingsOffered;
  std::deque<std::optional<PoseTimeChoice>> poseTimeAnswers;
  std::vector<PoseTimeQuestion> poseTimeOffered;
  std::deque<std::optional<RobotBody>> robotBodyAnswers;
  std::vector<RobotBody> robotBodiesOffered;

  // The user's answers to the next "End anyway?" questions; nothing queued: the question is not
  // asked, as by a front end that cannot ask.
  std::deque<bool> endAnywayAnswers;
  std::vector<std::string> endAnywayAsked;

  std::vector<std::string> errors;
  std::vector<std::string> clipboard;
  std::vector<std::string> about;
  std::optional<int> exitCode;
  // Makes EndProcess leave by an exception of its own, as a front end that unwinds might.
  bool throwOnEnd = false;

 private:
  std::optional<std::filesystem::path> Answer(const std::filesystem::path& startFolder,
                                              const std::filesystem::path& previous);
  // The next queued answer to a dialog, noting what it offered.
  template <class Choice, class Question>
  static std::optional<Choice> Answer(std::deque<std::optional<Choice>>& answers,
                                      std::vector<Question>& offered, const Question& question) {
    offered.push_back(question);
    if (answers.empty()) {
      return std::nullopt;
    }
    std::optional<Choice> answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::filesystem::path folder_;
  std::vector<std::string> arguments_;
};

struct ProcessEnded {
  int exitCode;
};

// One program folder, and a run of the program in it that can be ended and started again.
class PanelTest : public ::testing::Test {
 protected:
  // Constructs the form and runs start-up the way the window does.
  void Start(std::vector<std::string> arguments = {});
  // The next run in the same folder; the previous form, with its port, is gone first.
  void Restart(std::vector<std::string> arguments = {});

  // One user event, through the dispatcher.
  bool Do(const std::function<void()>& event) { return form().Dispatch(event); }
  // Types `keys` into `field` over its selected text, one key press and one change per key, as an
  // edit control does; discarded keys change nothing.
  void TypeOver(Field& field, std::string_view keys);
  void Connect();
  // The pose list as a loaded file and a click on line `selected` would leave it.
  void Fill(PoseLines lines, int selected);

  [[nodiscard]] std::filesystem::path Folder() const { return folder_.Path(); }
  TForm1& form() { return *form_; }
  RecordingFrontEnd& frontEnd() { return *frontEnd_; }
  PanelLine& line() { return *line_; }

  // The six sliders' positions, and the six value fields' texts.
  Pose Positions();
  std::array<std::string, 6> Values();
  // The errors shown since the last call.
  std::vector<std::string> TakeErrors();

  TempFolder folder_;
  std::unique_ptr<PanelLine> line_ = MakePanelLine(folder_.Path());
  std::unique_ptr<RecordingFrontEnd> frontEnd_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace tarvik::test
