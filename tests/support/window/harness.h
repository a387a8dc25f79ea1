#pragma once
// A real window over a real panel in a fresh temporary program folder. Only the end of the
// process is faked: it is recorded instead of leaving the event loop.

#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "panel/main.h"
#include "window/main_window.h"
#include "window/qt_front_end.h"

namespace tarvik::test {

class RecordingQtFrontEnd : public window::QtFrontEnd {
 public:
  using window::QtFrontEnd::QtFrontEnd;
  void EndProcess(int exitCode) override { ended = exitCode; }
  std::optional<int> ended;
};

class Harness {
 public:
  // `prepare` may put files into the program folder before the panel starts.
  explicit Harness(std::vector<std::string> arguments = {},
                   const std::function<void(const std::filesystem::path&)>& prepare = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  [[nodiscard]] std::filesystem::path Folder() const;
  [[nodiscard]] TForm1& Form() { return *form_; }
  [[nodiscard]] window::MainWindow& Window() { return *window_; }
  [[nodiscard]] RecordingQtFrontEnd& FrontEnd() { return *frontEnd_; }

  // The window's widget with that object name; nullptr when there is none.
  template <typename T = QWidget>
  [[nodiscard]] T* Find(const QString& name) const {
    return window_->findChild<T*>(name);
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<RecordingQtFrontEnd> frontEnd_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<window::MainWindow> window_;
};

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  QRect place;  // on the screen, frame included
};

// While alive, answers each modal widget that comes up: a message box is recorded and its first
// button clicked; anything else goes to `other`, which must close it.
class ModalAnswerer {
 public:
  explicit ModalAnswerer(std::function<void(QWidget*)> other = {});
  std::vector<SeenBox> boxes;
  int others = 0;

 private:
  void Poll();
  std::function<void(QWidget*)> other_;
  QPointer<QWidget> handled_;
  QTimer timer_;
};

// Types `text` into a widget that has the focus after `widget->setFocus()`.
void TypeInto(QWidget* widget, const QString& text);
// What a double-click delivers: press, release, double-click, release.
void DoubleClick(QWidget* widget, QPoint position = {});
// Selects everything in a line edit by keyboard, as a user replacing its text would.
void SelectAllIn(QWidget* edit);

}  // namespace tarvik::test
