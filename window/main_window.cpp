#include "window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <utility>

#include "panel/layout.h"
#include "panel/main.h"
#include "window/ansi_text.h"
#include "window/file_name_text.h"
#include "window/look.h"
#include "window/motion_window.h"
#include "window/passing_tip.h"
#include "window/picture_label.h"
#include "window/port_names.h"
#include "window/pose_list_model.h"
#include "window/qt_front_end.h"
#include "window/robot_window.h"
#include "window/shortcut_guard.h"
#include "window/stop_signals.h"

namespace tarvik::window {
namespace {

void SetTextIfChanged(QLineEdit* edit, const std::string& ansi) {
  const QString text = FromAnsi(ansi);
  if (edit->text() != text) {
    edit->setText(text);
  }
}

}  // namespace

MainWindow::MainWindow(TForm1& form, QtFrontEnd& frontEnd)
    : form_(form), frontEnd_(frontEnd), rules_(form, *this) {
  setObjectName(QStringLiteral("Form1"));
  // A tool window's frame with a close box only, and no resizing offered: a utility window to
  // an X11 window manager, a fixed-size tool window to Windows.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QPalette menuColoured = palette();
  menuColoured.setColor(QPalette::Window, kMenuColour);
  menuColoured.setColor(QPalette::WindowText, Qt::black);
  setPalette(menuColoured);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);
  BuildControls(client, false);
  connectTip_ = new PassingTip(this);
  BuildMenu();
  guard_ = new ShortcutGuard([](const Key& key) { return CommandOfKey(key).has_value(); }, this);
  BuildTimers();
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  for (const auto& [edit, field] : fields_) {
    guard_->Guard(edit);
  }
  guard_->Guard(speed_);
  guard_->Guard(list_);

  frontEnd_.SetWindow(this);
  frontEnd_.BeforeModal = [this] { WatchPort(); };
  frontEnd_.OnShowMotion = [this] { ShowMotion(true); };
  frontEnd_.OnShowRobot = [this] { ShowRobot(true); };

  connect(qApp, &QApplication::focusChanged, this, &MainWindow::OnFocusChanged);
  stopSignals_ = new StopSignals(this);
  connect(stopSignals_, &StopSignals::Requested, this, &MainWindow::EndOnSignal);
  // At once rather than at the next refresh: a start-up error box, shown before the window is,
  // takes its title from the window.
  form_.OnCaptionChanged = [this] { setWindowTitle(FromAnsi(form_.Caption())); };
  setWindowTitle(FromAnsi(form_.Caption()));
  // The model follows every change of the lines at once, so it never offers a row that the panel
  // no longer has, not even while a dialog's event loop repaints the list mid-command.
  // Rows taken away move the view's selection by themselves; that is not the user's choice, so
  // it must not reach the panel (a Load would leave a line selected).
  form_.Poses().OnInvalidate = [this] {
    const QScopedValueRollback<bool> guard(refreshing_, true);
    listModel_->Sync();
  };
}

MainWindow::~MainWindow() {
  // Tearing the widgets down moves the focus and empties the list's selection; none of that is
  // the user's doing, so none of it may reach the panel.
  disconnect(qApp, nullptr, this, nullptr);
  for (QObject* child : findChildren<QObject*>()) {
    disconnect(child, nullptr, this, nullptr);
  }
  sendTimer_.stop();
  playTimer_.stop();
  portWatch_.reset();
  form_.Poses().OnInvalidate = nullptr;
  form_.OnCaptionChanged = nullptr;
  frontEnd_.BeforeModal = nullptr;
  frontEnd_.OnShowMotion = nullptr;
  frontEnd_.OnShowRobot = nullptr;
  frontEnd_.SetWindow(nullptr);
}

void MainWindow::Start() {
  form_.Dispatch([this] { form_.FormCreate(); });
  if (form_.CalibrationMode()) {
    AddCalibrationControls();
  }
  Refresh();
  // A stop signal served by the event loop of a start-up error box has ended the run already.
  if (frontEnd_.ExitCode()) {
    return;
  }
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  show();
  // The windows left open at the last exit come back, behind this one's keys.
  if (form_.MotionOpen) {
    ShowMotion(false);
  }
  if (form_.RobotOpen) {
    ShowRobot(false);
  }
  if (form_.MotionOpen || form_.RobotOpen) {
    activateWindow();
  }
}

void MainWindow::ShowMotion(bool activate) {
  if (motion_ == nullptr) {
    motion_ = new MotionWindow(
        form_, [this](const std::function<void()>& command) { Run(command); }, this);
  }
  motion_->Open(activate);
}

void MainWindow::ShowRobot(bool activate) {
  if (robot_ == nullptr) {
    robot_ = new RobotWindow(form_, this);
  }
  robot_->Open(activate);
}

void MainWindow::AddCalibrationControls() {
  const std::size_t fieldsBefore = fields_.size();
  BuildControls(centralWidget(), true);
  for (std::size_t i = fieldsBefore; i < fields_.size(); ++i) {
    guard_->Guard(fields_[i].first);
  }
  QWidget* previous = nullptr;
  for (const ControlPlace& place : kLayout) {
    auto* widget = centralWidget()->findChild<QWidget*>(QString::fromLatin1(place.name),
                                                        Qt::FindDirectChildrenOnly);
    if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus) {
      continue;
    }
    if (previous != nullptr) {
      setTabOrder(previous, widget);
    }
    previous = widget;
  }
}

void MainWindow::RunTyped(const QString& text,
                          const std::function<void(const std::string&)>& apply) {
  if (refreshing_) {
    return;
  }
  const std::optional<std::string> ansi = ToAnsi(text);
  if (!ansi) {
    Refresh();
    return;
  }
  Run([&] { apply(*ansi); });
}

void MainWindow::Draw() {
  DrawControls();
  if (motion_ != nullptr) {
    motion_->Follow();
  }
  if (robot_ != nullptr) {
    robot_->Follow();
  }
}

void MainWindow::DrawControls() {
  const QScopedValueRollback<bool> guard(refreshing_, true);

  shownHints_.resize(shown_.size());
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const auto& [widget, control] = shown_[i];
    widget->setEnabled(control->Enabled());
    widget->setVisible(control->Visible());
    // Compared as the panel's bytes: converting every hint at every tick would cost more.
    if (Tooltip tip = TooltipOf(form_, *control); tip.text != shownHints_[i]) {
      shownHints_[i] = std::move(tip.text);
      // The red square's names where the port was looked for: a path.
      widget->setToolTip(tip.kind == TipText::kPath ? FileNameText(shownHints_[i])
                                                    : FromAnsi(shownHints_[i]));
    }
  }
  for (const auto& [label, control] : labels_) {
    const QString caption = FromAnsi(control->Caption());
    if (label->text() != caption) {
      label->setText(caption);
      label->adjustSize();
    }
  }
  for (const auto& [edit, field] : fields_) {
    const QSignalBlocker blocker(edit);
    // Setting even the same limit sets the text again, which moves the cursor of a field being
    // typed in to its end.
    const int maxLength = field->MaxLength() > 0 ? static_cast<int>(field->MaxLength()) : 32767;
    if (edit->maxLength() != maxLength) {
      edit->setMaxLength(maxLength);
    }
    SetTextIfChanged(edit, field->Text());
    // A marked field (a number beyond its slider's range) is tinted; compared first, as setting
    // a palette repaints the field.
    const QColor background = field->Marked() ? kMarkedFieldBackground : kFieldBackground;
    if (edit->palette().color(QPalette::Active, QPalette::Base) != background) {
      QPalette palette = edit->palette();
      palette.setColor(QPalette::Base, background);
      edit->setPalette(palette);
    }
  }
  for (const auto& [widget, slider] : sliders_) {
    const QSignalBlocker blocker(widget);
    widget->setRange(slider->Min(), slider->Max());
    widget->setValue(slider->Position());
    widget->setGeometry(slider->Left(), widget->y(), slider->Width(), widget->height());
  }
  for (const auto& [widget, button] : buttons_) {
    widget->setText(FromAnsi(button->Caption()));
  }
  {
    const QSignalBlocker blocker(speed_);
    const int index = form_.Link.speed.ItemIndex();
    if (speed_->currentIndex() != index) {
      speed_->setCurrentIndex(index);
    }
    const QString text = FromAnsi(form_.Link.speed.Text());
    if (speed_->currentText() != text) {
      speed_->setEditText(text);
    }
  }
  {
    const int index = form_.Poses().ItemIndex();
    QItemSelectionModel* selection = list_->selectionModel();
    if (index >= 0 && index < listModel_->rowCount()) {
      const QModelIndex row = listModel_->index(index);
      if (!selection->isRowSelected(index) || selection->currentIndex() != row) {
        selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        list_->scrollTo(row);
      }
    } else if (selection->hasSelection()) {
      selection->clearSelection();
    }
  }
}

void MainWindow::ShowTip(std::string_view control, const std::string& text, TipText kind) {
  auto* anchor = centralWidget()->findChild<QWidget*>(
      QString::fromLatin1(control.data(), static_cast<qsizetype>(control.size())));
  if (anchor != nullptr) {
    connectTip_->ShowBeside(anchor, kind == TipText::kPath ? FileNameText(text) : FromAnsi(text));
  }
}

void MainWindow::WatchPort() {
  const int handle = form_.ProcessEnding() ? -1 : form_.PortUnit.PollHandle();
  if (portWatch_ && portWatch_->socket() != handle) {
    // It may be the notifier whose signal is being served right now.
    portWatch_->setEnabled(false);
    portWatch_.release()->deleteLater();
  }
  // Nothing to watch: the program is ending, or the port is closed and so keeps no frames back.
  if (handle < 0) {
    return;
  }
  if (!portWatch_) {
    portWatch_ = std::make_unique<QSocketNotifier>(handle, QSocketNotifier::Write);
    connect(portWatch_.get(), &QSocketNotifier::activated, this, [this] { rules_.PortWritable(); });
  }
  portWatch_->setEnabled(form_.PortUnit.WantsWrite());
}

void MainWindow::EndOnSignal() {
  frontEnd_.StopAsking();
  // A stop signal served by the event loop of a start-up error box may have ended the run.
  if (!frontEnd_.ExitCode()) {
    form_.EndAtStopSignal(std::cerr);
  }
  Refresh();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (rules_.Close()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool MainWindow::FilterFieldKey(Field& field, QKeyEvent* key) {
  std::string typed;
  if (key->key() == Qt::Key_Backspace) {
    typed = std::string(1, Field::kBackspace);
  } else {
    const QString text = key->text();
    const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                                          [](QChar c) { return c.isPrint(); });
    // Navigation, editing and shortcut keys are the edit's own.
    if (!printable || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0) {
      return false;
    }
    const std::optional<std::string> ansi = ToAnsi(text);
    if (!ansi) {
      return true;
    }
    typed = *ansi;
  }
  for (const char c : typed) {
    if (!rules_.TypeKey(field, c)) {
      return true;
    }
  }
  return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    for (const auto& [edit, field] : fields_) {
      if (watched == edit) {
        return FilterFieldKey(*field, key);
      }
    }
    // Return in the speed box would pick the entry equal to the typed text; a typed speed
    // stays typed.
    if (watched == speed_->lineEdit() &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      return true;
    }
  } else if (event->type() == QEvent::MouseButtonDblClick && watched == list_->viewport()) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      const QModelIndex line = list_->indexAt(mouse->position().toPoint());
      Run([&] {
        if (line.isValid()) {
          form_.Poses().SetItemIndex(line.row());
        }
        form_.Poses().DoubleClick();
      });
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::OnFocusChanged(QWidget* old, QWidget* now) {
  if (now == port_) {
    if (port_->completer() == nullptr) {
      port_->setCompleter(new PortCompleter(frontEnd_.ProgramFolder(), port_));
    }
    // Devices plugged in since the last look are offered too.
    static_cast<PortCompleter*>(port_->completer())->Refresh();
  }
  // Only a move to another control of this window counts as leaving a field; switching to a box
  // or another program and back does not.
  if (refreshing_ || old == nullptr || now == nullptr || !isAncestorOf(now)) {
    return;
  }
  for (const auto& [edit, field] : fields_) {
    if (edit == old) {
      Field* left = field;
      Run([left] { left->FocusLeave(); });
      return;
    }
  }
}

void MainWindow::OnListSelection() {
  if (refreshing_) {
    return;
  }
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  rules_.SelectLine(rows.isEmpty() ? -1 : rows.constFirst().row());
}

}  // namespace tarvik::window
