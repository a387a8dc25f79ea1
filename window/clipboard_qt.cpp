// The clipboard through Qt: the panel's Windows-1251 bytes become Unicode text. On X11 the program
// owns what it copied, and Qt hands it to the desktop's clipboard manager when the application
// ends, so the copy outlives the program where a manager runs.

#include <QClipboard>
#include <QGuiApplication>

#include "window/ansi_text.h"
#include "window/clipboard.h"

namespace tarvik::window {

bool CopyTextToClipboard(std::string_view ansiText) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) {
    return false;
  }
  clipboard->setText(FromAnsi(ansiText), QClipboard::Clipboard);
  return true;
}

}  // namespace tarvik::window
