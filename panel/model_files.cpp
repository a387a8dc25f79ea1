// Model files: the pose list saved under a name of the user's choosing and loaded again.

#include "panel/main.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "store/list_file.h"

namespace tarvik {

std::filesystem::path TForm1::DialogFolder() const {
  // Made when missing, so that a dialog opens in it rather than beside it with "Models" offered as
  // the file's name. A folder that cannot be made (a file of that name, a folder that refuses)
  // leaves the dialogs in the program's folder.
  const std::filesystem::path models = ModelsFolder();
  std::error_code error;
  std::filesystem::create_directory(models, error);
  return std::filesystem::is_directory(models, error) ? models : programFolder_;
}

void TForm1::Button12Click() {
  StopPlay();
  OpenDialog1.InitialDir = DialogFolder();
  const std::optional<std::filesystem::path> chosen =
      frontEnd_.AskOpenFileName(OpenDialog1.InitialDir, OpenDialog1.FileName);
  if (!chosen || chosen->empty()) {
    return;
  }
  OpenDialog1.FileName = *chosen;
  // The working list is replaced only by a file read whole; a failure leaves it as it was.
  PoseLines loaded = LoadListFile(*chosen);
  const int selected = ListBox1.ItemIndex();
  ListHistory.ReplacedAll(ListBox1, ListBox1.ExchangeLines(std::move(loaded)), selected);
  // Save then offers the file the list came from, whatever bytes name it.
  SaveDialog1.FileName = *chosen;
}

void TForm1::Button11Click() {
  SaveDialog1.InitialDir = DialogFolder();
  const std::optional<std::filesystem::path> chosen =
      frontEnd_.AskSaveFileName(SaveDialog1.InitialDir, SaveDialog1.FileName);
  if (!chosen || chosen->empty()) {
    return;
  }
  SaveDialog1.FileName = *chosen;
  ListBox1.SaveToFile(*chosen);
}

}  // namespace tarvik
