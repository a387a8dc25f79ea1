// Pose list commands: record, rewrite, delete, move up, clear and copy lines, and set their times.

#include "panel/main.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "base/error.h"
#include "base/joints.h"
#include "store/pose_line.h"
#include "store/pose_time.h"

namespace tarvik {
namespace {

// Only a line that reads as a pose takes a time: any other text keeps its bytes.
bool HoldsPose(std::string_view line) {
  try {
    return ParsePoseLine(line).size() >= static_cast<std::size_t>(kJointCount);
  } catch (const Error&) {
    return false;
  }
}

}  // namespace

std::array<std::string, 6> TForm1::ValueTexts() const {
  std::array<std::string, 6> texts;
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    texts[i] = joints_[i].Value.Text();
  }
  return texts;
}

void TForm1::Button2Click() {
  StopPlay();
  std::string line;
  try {
    line = FormatPoseLine(ValueTexts());
  } catch (const Error&) {
    // A pose that cannot be recorded is skipped without a message.
    return;
  }
  const int selected = ListBox1.ItemIndex();
  // A full list says so: the pose is not kept, and the user has to hear it.
  ListBox1.Add(line);
  ListBox1.SetItemIndex(ListBox1.Count() - 1);
  ListHistory.Inserted(ListBox1, ListBox1.Count() - 1, selected);
}

void TForm1::Button13Click() {
  StopPlay();
  std::string line = FormatPoseLine(ValueTexts());
  const int selected = ListBox1.ItemIndex();
  if (selected < 0) {
    ListBox1.Add(line);
    ListHistory.Inserted(ListBox1, ListBox1.Count() - 1, selected);
    return;
  }
  std::string before(ListBox1.Line(selected));
  // The six positions are replaced; the line's time, and whatever else follows them, stays.
  line += PoseLineTail(before);
  ListBox1.RequireRoomToReplace(selected, line);
  ListBox1.Delete(selected);
  ListBox1.Insert(selected, line);
  ListBox1.SetItemIndex(selected);
  ListHistory.Replaced(ListBox1, selected, std::move(before), selected);
}

void TForm1::Button7Click() {
  StopPlay();
  const int selected = ListBox1.ItemIndex();
  std::optional<std::string> erased;
  if (selected >= 0) {
    erased = std::string(ListBox1.Line(selected));
  }
  if (ListBox1.Count() > 0) {
    ListBox1.Delete(selected);
  }
  if (ListBox1.Count() < selected + 1) {
    ListBox1.SetItemIndex(ListBox1.Count() - 1);
  } else {
    ListBox1.SetItemIndex(selected);
  }
  if (erased) {
    ListHistory.Erased(ListBox1, selected, std::move(*erased), selected);
  }
}

void TForm1::Button6Click() {
  StopPlay();
  if (ListBox1.Count() == 0) {
    return;
  }
  const int selected = ListBox1.ItemIndex();
  // Moved into the history, not copied: a million lines cost no second million.
  ListHistory.ReplacedAll(ListBox1, ListBox1.ExchangeLines(PoseLines()), selected);
}

void TForm1::Button10Click() {
  StopPlay();
  const int selected = ListBox1.ItemIndex();
  if (selected <= 0) {
    return;
  }
  // A copy: the view of the line would not outlive the Delete.
  const std::string line(ListBox1.Line(selected));
  ListBox1.Delete(selected);
  ListBox1.Insert(selected - 1, line);
  ListBox1.SetItemIndex(selected - 1);
  ListHistory.MovedUp(ListBox1, selected, selected);
}

void TForm1::PoseTime1Click() {
  StopPlay();
  if (ListBox1.Count() == 0) {
    return;
  }
  const int selected = ListBox1.ItemIndex();
  PoseTimeQuestion question;
  question.lineSelected = selected >= 0;
  question.current.allLines = !question.lineSelected;
  if (question.lineSelected) {
    question.current.ms = ReadPoseTime(ListBox1.Line(selected)).Ms();
  }
  question.defaultTimeMs = PlayConfig.defaultTimeMs;
  question.others = ListTimesOf(ListBox1.Lines(), selected);
  std::optional<PoseTimeChoice> chosen = frontEnd_.AskPoseTime(question);
  if (!chosen) {
    return;
  }
  *chosen = Bounded(*chosen);
  chosen->allLines = chosen->allLines || !question.lineSelected;
  // What the dialog came with: the line stays as it is, even one whose time cannot be read.
  if (*chosen == question.current) {
    return;
  }
  if (chosen->allLines) {
    PoseLines lines;
    bool changed = false;
    for (const std::string_view line : ListBox1.Lines()) {
      lines.push_back(HoldsPose(line) ? WithPoseTime(line, chosen->ms) : std::string(line));
      changed = changed || lines.back() != line;
    }
    if (changed) {
      PoseLines before = ListBox1.ExchangeLines(std::move(lines));
      ListBox1.SetItemIndex(selected);
      ListHistory.ReplacedAll(ListBox1, std::move(before), selected);
    }
    return;
  }
  std::string before(ListBox1.Line(selected));
  if (!HoldsPose(before)) {
    static_cast<void>(LinePose(selected));  // throws what is wrong with the line
  }
  const std::string line = WithPoseTime(before, chosen->ms);
  if (line == before) {
    return;
  }
  ListBox1.RequireRoomToReplace(selected, line);
  ListBox1.Delete(selected);
  ListBox1.Insert(selected, line);
  ListBox1.SetItemIndex(selected);
  ListHistory.Replaced(ListBox1, selected, std::move(before), selected);
}

void TForm1::Button8Click() {
  if (ListBox1.Count() == 0) {
    return;
  }
  frontEnd_.CopyToClipboard(std::string(ListBox1.Line(ListBox1.ItemIndex())));
}

void TForm1::Button9Click() {
  if (ListBox1.Count() == 0) {
    return;
  }
  std::string text;
  for (const std::string_view line : ListBox1.Lines()) {
    text += line;
    text += "\r\n";
  }
  frontEnd_.CopyToClipboard(text);
}

}  // namespace tarvik
