// Pose list commands: record, rewrite, delete, move up, clear and copy lines.

#include "panel/main.h"

#include <array>
#include <cstddef>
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
  try {
    ListBox1.Add(FormatPoseLine(ValueTexts()));
    ListBox1.SetItemIndex(ListBox1.Count() - 1);
  } catch (const Error&) {
    // A pose that cannot be recorded is skipped without a message.
  }
}

void TForm1::Button13Click() {
  std::string line = FormatPoseLine(ValueTexts());
  const int selected = ListBox1.ItemIndex();
  if (selected < 0) {
    ListBox1.Add(line);
    return;
  }
  ListBox1.Delete(selected);
  ListBox1.Insert(selected, line);
  ListBox1.SetItemIndex(selected);
}

void TForm1::Button7Click() {
  const int selected = ListBox1.ItemIndex();
  if (ListBox1.Count() > 0) {
    ListBox1.Delete(selected);
  }
  if (ListBox1.Count() < selected + 1) {
    ListBox1.SetItemIndex(ListBox1.Count() - 1);
  } else {
    ListBox1.SetItemIndex(selected);
  }
}

void TForm1::Button6Click() { ListBox1.Clear(); }

void TForm1::Button10Click() {
  const int selected = ListBox1.ItemIndex();
  if (selected <= 0) {
    return;
  }
  // A copy: the view of the line would not outlive the Delete.
  const std::string line(ListBox1.Line(selected));
  ListBox1.Delete(selected);
  ListBox1.Insert(selected - 1, line);
  ListBox1.SetItemIndex(selected - 1);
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
