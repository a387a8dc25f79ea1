// Pose list commands: record, rewrite, delete, move up, clear and copy lines.

#include "panel/main.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "base/error.h"
#include "store/pose_line.h"

namespace tarvik {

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
  ListBox1.RequireRoomToReplace(selected, line);
  std::string before(ListBox1.Line(selected));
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
