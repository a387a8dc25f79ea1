/*
 * Builds a running window for a test and feeds it synthetic keyboard and mouse input. The front
 * end comes first, then the form, then the window, because each takes references to those before
 * it. Modal dialogs are answered from a timer: their nested event loop holds up the test's own
 * code but still delivers timeouts.
 */
#include "tests/support/window/harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <utility>

namespace tarvik::test {

Harness::Harness(std::vector<std::string> arguments,
                 const std::function<void(const std::filesystem::path&)>& prepare) {
  // Runs before anything is constructed on the folder, so the form and the window start with the
  // prepared files in place.
  if (prepare) {
    prepare(Folder());
  }
  frontEnd_ = std::make_unique<RecordingQtFrontEnd>(Folder(), std::move(arguments));
  form_ = std::make_unique<TForm1>(*frontEnd_);
  window_ = std::make_unique<window::MainWindow>(*form_, *frontEnd_);
  window_->Start();
  QApplication::setActiveWindow(window_.get());
  (void)QTest::qWaitForWindowActive(window_.get());
}

Harness::~Harness() {
  // The window goes before the form it refers to; the front end and then the folder follow as
  // members, in reverse order of declaration.
  window_.reset();
  form_.reset();
}

std::filesystem::path Harness::Folder() const { return dir_.path().toStdString(); }

ModalAnswerer::ModalAnswerer(std::function<void(QWidget*)> other) : other_(std::move(other)) {
  timer_.setInterval(5);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start();
}

void ModalAnswerer::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  // A dialog can still be up at the next 5 ms tick, and handled_ keeps it from being answered
  // twice. As a QPointer it turns null when the dialog is destroyed, so a later one at the same
  // address still counts as new.
  if (modal == nullptr || modal == handled_ || !modal->isVisible()) {
    return;
  }
  handled_ = modal;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    // Recorded before the click, which may close the box.
    boxes.push_back({box->windowTitle(), box->text(), box->icon(),
                     static_cast<int>(box->buttons().size()), box->frameGeometry()});
    QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
    return;
  }
  ++others;
  if (other_) {
    other_(modal);
  }
}

void TypeInto(QWidget* widget, const QString& text) {
  widget->setFocus(Qt::OtherFocusReason);
  for (const QChar c : text) {
    // 'A' (0x41) goes as a plain key click, 'é' (0xE9) as an event carrying its text.
    if (c.unicode() < 0x80) {
      QTest::keyClick(widget, static_cast<char>(c.unicode()));
    } else {
      // What a keyboard layout delivers for a character that has no key code of its own.
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

void SelectAllIn(QWidget* edit) {
  edit->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
}

void DoubleClick(QWidget* widget, QPoint position) {
  QTest::mousePress(widget, Qt::LeftButton, {}, position);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}

}  // namespace tarvik::test
