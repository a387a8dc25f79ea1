/*
 * Runs the panel without a window: Start builds a recording front end, then a form on it, and
 * dispatches FormCreate as the first event. Later events reach the form through Do, and what the
 * form asks in return is noted by the front end and answered from queues the test filled
 * beforehand. Start must come before anything that uses the form or the front end.
 */
#include "tests/panel/panel_session.h"

#include <utility>

namespace tarvik::test {

namespace fs = std::filesystem;

// --- RecordingFrontEnd ---------------------------------------------------------------------------

std::optional<fs::path> RecordingFrontEnd::Answer(const fs::path& startFolder,
                                                  const fs::path& previous) {
  // Noted before the queue is checked, so cancelled dialogs are counted too.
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

std::optional<bool> RecordingFrontEnd::AskEndAnyway(const std::string& question) {
  // Checked before the question is noted, so endAnywayAsked holds only questions that got an
  // answer.
  if (endAnywayAnswers.empty()) {
    return std::nullopt;
  }
  endAnywayAsked.push_back(question);
  const bool answer = endAnywayAnswers.front();
  endAnywayAnswers.pop_front();
  return answer;
}

void RecordingFrontEnd::EndProcess(int code) {
  if (exitCode) {
    ADD_FAILURE() << "the process was ended twice";
  }
  exitCode = code;
  // Without the throw this returns, and the caller runs on after the supposed end.
  if (throwOnEnd) {
    throw ProcessEnded{code};
  }
}

// --- PanelTest -----------------------------------------------------------------------------------

void PanelTest::Start(std::vector<std::string> arguments) {
  frontEnd_ = std::make_unique<RecordingFrontEnd>(Folder(), std::move(arguments));
  form_ = std::make_unique<TForm1>(*frontEnd_, line_->Opener());
  form_->Dispatch([this] { form_->FormCreate(); });
}

void PanelTest::Restart(std::vector<std::string> arguments) {
  // Start replaces the front end before the form, so an old form must not outlive this point. The
  // folder and the line carry over; recorded errors and queued answers do not.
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
    // Read again for each key, because the form may have rewritten the text after the last one.
    // Discarded keys leave `first` set: typing x15 over 664 gives 1, then 15.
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
  ASSERT_TRUE(Do([this] { form().Press(Command::Connect); }));
  // The event can succeed without an open port, so the connection is checked separately.
  ASSERT_TRUE(form().PortUnit.PortConnected) << "the line did not open";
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
  // The swap empties the front end's list, so the next call reports only newer errors.
  taken.swap(frontEnd_->errors);
  return taken;
}

void PanelTest::Fill(PoseLines lines, int selected) {
  ASSERT_TRUE(Do([&] {
    form().ListBox1.SetLines(std::move(lines));
    // The index counts in the new lines, so it is set after them; -1 selects none.
    form().ListBox1.SetItemIndex(selected);
  }));
}

}  // namespace tarvik::test
