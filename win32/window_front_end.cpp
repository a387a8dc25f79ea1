#include "win32/window_front_end.h"

#include "panel/front_end_rules.h"
#include "win32/clipboard.h"
#include "win32/file_dialogs.h"
#include "win32/form_dialog.h"
#include "win32/text_1251.h"

namespace tarvik::win32 {
namespace {

// The `tarvik::` is needed: an unqualified call would find this function itself and recurse
// without end.
std::wstring BoxText(const std::string& ansi) { return Widen(tarvik::BoxText(ansi)); }

// Room for a long path in the dialogs' file name buffer.
constexpr std::size_t kFileNameRoom = 32768;

}  // namespace

void WindowFrontEnd::CopyToClipboard(const std::string& ansiText) {
  // A clipboard held by another program leaves it as it was, and nothing is shown.
  CopyTextToClipboard(ansiText);
}

std::optional<std::filesystem::path> WindowFrontEnd::AskFileName(
    FileUse use, const std::filesystem::path& startFolder, const std::filesystem::path& offered) {
  PrepareModal();
  const bool save = use == FileUse::kSave;
  std::wstring file(kFileNameRoom, L'\0');
  if (const std::wstring name = offered.wstring(); name.size() < file.size()) {
    std::copy(name.begin(), name.end(), file.begin());
  }
  const std::wstring folder = startFolder.wstring();
  const std::wstring title = Widen(save ? kSaveModelsTitle : kLoadModelsTitle);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = window_;
  // Model files first; with no default extension the name typed is still saved as typed.
  dialog.lpstrFilter = L"Model files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.c_str();
  dialog.lpstrTitle = title.c_str();
  // The name typed is used as it stands, with no added extension; saving over a file that is there
  // asks first, with the system's own question.
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                 (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  if (ShowFileDialog(save, dialog) == FALSE) {
    return std::nullopt;
  }
  return std::filesystem::path(file.c_str());
}

BOOL WindowFrontEnd::ShowFileDialog(bool save, OPENFILENAMEW& dialog) {
  return AskFileNameDialog(save, dialog);
}

void WindowFrontEnd::ShowError(const std::string& text) {
  PrepareModal();
  MessageBoxW(window_, BoxText(text).c_str(), Title().c_str(), MB_OK | MB_ICONERROR);
}

std::optional<bool> WindowFrontEnd::AskEndAnyway(const std::string& question) {
  PrepareModal();
  // Enter alone answers No, as the second button is the default. Anything but Yes, a box that
  // failed to open included, gives false, so the result is never empty here.
  return MessageBoxW(window_, BoxText(question).c_str(), Title().c_str(),
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

void WindowFrontEnd::ShowAbout(const std::string& title, const std::string& text) {
  PrepareModal();
  MessageBoxW(window_, BoxText(text).c_str(), Widen(title).c_str(), MB_OK | MB_ICONINFORMATION);
}

bool WindowFrontEnd::RunForm(DialogForm& form) { return RunFormDialog(window_, form); }

void WindowFrontEnd::LeaveEventLoop(int exitCode) { PostQuitMessage(exitCode); }

std::wstring WindowFrontEnd::Title() const {
  // Until SetWindow is called there is no caption to read.
  if (window_ == nullptr) {
    return {};
  }
  // The extra character is for the terminator GetWindowTextW writes. For a caption of 5 characters
  // the buffer holds 6, the call returns 5, and the resize cuts the terminator off.
  std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
  title.resize(static_cast<std::size_t>(
      GetWindowTextW(window_, title.data(), static_cast<int>(title.size()))));
  return title;
}

std::vector<std::string> CommandLineArguments(int count, const wchar_t* const* words) {
  std::vector<std::string> arguments;
  // Starts at 1 to pass over the program's name; a null `words` gives an empty list.
  for (int i = 1; i < count && words != nullptr; ++i) {
    // An argument with a character the code page lacks cannot be the switch; it stays unreadable.
    arguments.push_back(Narrow(words[i]).value_or(std::string()));
  }
  return arguments;
}

}  // namespace tarvik::win32
