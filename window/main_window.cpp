#include "window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

#include "panel/main.h"
#include "window/ansi_text.h"
#include "window/look.h"
#include "window/port_names.h"
#include "window/pose_list_model.h"
#include "window/qt_front_end.h"
#include "window/shortcut_guard.h"
#include "window/stop_signals.h"

namespace tarvik::window {

// A picture that reports double-clicks; a hidden one gets none.
class PictureLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> OnDoubleClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && OnDoubleClick) {
      OnDoubleClick();
      return;
    }
    QLabel::mouseDoubleClickEvent(event);
  }
};

namespace {

constexpr int kRowPitch = 24;
constexpr int kSliderTop = 3;
constexpr int kSliderHeight = 25;
constexpr int kLineHeight = 13;
constexpr int kButtonWidth = 57;
constexpr int kButtonHeight = 20;

int RowOffset(int k) { return kRowPitch * (k - 1); }

// The calibration buttons of each row, in panel order: Min, Max, Def, Res.
constexpr std::array<int, 4> kCalibrationLefts = {57, 81, 105, 129};
constexpr std::array<int, 4> kCalibrationWidths = {23, 23, 23, 22};

struct ButtonPlace {
  int number;
  int left;
  int top;
};
constexpr std::array<ButtonPlace, 13> kButtonPlaces = {{
    {13, 6, 246},
    {2, 64, 246},
    {8, 122, 246},
    {9, 180, 246},
    {10, 238, 246},
    {7, 296, 246},
    {6, 354, 246},
    {4, 34, 266},
    {5, 92, 266},
    {12, 150, 266},
    {11, 208, 266},
    {3, 266, 266},
    {1, 324, 266},
}};

QString OpenFailureHint(OpenFailure failure, const QString& port) {
  switch (failure) {
    case OpenFailure::None:
      return {};
    case OpenFailure::NoSuchDevice:
      return QStringLiteral("Not connected: there is no device \"%1\".").arg(port);
    case OpenFailure::Busy:
      return QStringLiteral("Not connected: \"%1\" is busy; another program holds it.").arg(port);
    case OpenFailure::AccessDenied:
      return QStringLiteral(
                 "Not connected: permission denied for \"%1\".\nAdd yourself to the group that "
                 "owns the device, usually \"dialout\", then log in again.")
          .arg(port);
    case OpenFailure::NotATerminal:
      return QStringLiteral("Not connected: \"%1\" is not a serial device.").arg(port);
    case OpenFailure::Other:
      break;
  }
  return QStringLiteral("Not connected: \"%1\" could not be opened.").arg(port);
}

void SetTextIfChanged(QLineEdit* edit, const std::string& ansi) {
  const QString text = FromAnsi(ansi);
  if (edit->text() != text) {
    edit->setText(text);
  }
}

}  // namespace

MainWindow::MainWindow(TForm1& form, QtFrontEnd& frontEnd) : form_(form), frontEnd_(frontEnd) {
  setObjectName(QStringLiteral("Form1"));
  // A fixed tool-like frame: a close box only, no resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  LoadFonts();
  setFont(UiFont());
  QPalette menuColoured = palette();
  menuColoured.setColor(QPalette::Window, kMenuColour);
  menuColoured.setColor(QPalette::WindowText, Qt::black);
  setPalette(menuColoured);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);
  BuildControls(client);
  BuildMenu();
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  auto* guard = new ShortcutGuard(MenuKeys(), this);
  for (const auto& [edit, field] : fields_) {
    guard->Guard(edit);
  }
  guard->Guard(speed_);
  guard->Guard(list_);

  frontEnd_.SetWindow(this);
  frontEnd_.BeforeModal = [this] { WatchPort(); };

  connect(&sendTimer_, &QTimer::timeout, this, [this] {
    // Most ticks find the pose unchanged and change no control; setting every widget again on
    // each of them would be nearly all the CPU an idle program uses.
    panelChanged_ = false;
    form_.Dispatch([this] { form_.Timer1.Tick(); });
    if (panelChanged_ || form_.ProcessEnding()) {
      Refresh();
    } else {
      WatchPort();
    }
  });
  drainTimer_.setSingleShot(true);
  drainTimer_.setInterval(kDrainIntervalMs);
  connect(&drainTimer_, &QTimer::timeout, this, [this] {
    form_.Dispatch([this] { form_.PortUnit.Flush(); });
    WatchPort();
  });
  connect(qApp, &QApplication::focusChanged, this, &MainWindow::OnFocusChanged);
  stopSignals_ = new StopSignals(this);
  connect(stopSignals_, &StopSignals::Requested, this, [this] { close(); });
  for (Control* control : form_.Controls()) {
    control->OnInvalidate = [this] { panelChanged_ = true; };
  }
  form_.OnCaptionChanged = [this] { panelChanged_ = true; };
  // The model follows every change of the lines at once, so it never offers a row that the panel
  // no longer has, not even while a dialog's event loop repaints the list mid-command.
  form_.ListBox1.OnInvalidate = [this] {
    panelChanged_ = true;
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
  drainTimer_.stop();
  portWatch_.reset();
  for (Control* control : form_.Controls()) {
    control->OnInvalidate = nullptr;
  }
  form_.OnCaptionChanged = nullptr;
  frontEnd_.BeforeModal = nullptr;
  frontEnd_.SetWindow(nullptr);
}

QList<QKeySequence> MainWindow::MenuKeys() {
  QList<QKeySequence> keys;
  for (const Qt::Key key : {Qt::Key_M, Qt::Key_Q, Qt::Key_X, Qt::Key_N, Qt::Key_S, Qt::Key_T,
                            Qt::Key_D, Qt::Key_L, Qt::Key_R, Qt::Key_W, Qt::Key_O, Qt::Key_A}) {
    keys << QKeySequence(Qt::CTRL | key);
  }
  keys << QKeySequence(Qt::Key_F1);
  return keys;
}

QLabel* MainWindow::MakeLabel(QWidget* client, Label& label, int left, int top) {
  auto* widget = new QLabel(client);
  widget->setObjectName(QString::fromLatin1(label.Name()));
  widget->move(left, top);
  shown_.emplace_back(widget, &label);
  labels_.emplace_back(widget, &label);
  return widget;
}

QLineEdit* MainWindow::MakeField(QWidget* client, Field& field, QRect place) {
  auto* edit = new QLineEdit(client);
  edit->setObjectName(QString::fromLatin1(field.Name()));
  edit->setGeometry(place);
  edit->setValidator(new AnsiValidator(edit));
  edit->setFrame(true);
  edit->installEventFilter(this);
  QPalette grey = edit->palette();
  grey.setColor(QPalette::Base, kFieldBackground);
  grey.setColor(QPalette::Text, Qt::black);
  edit->setPalette(grey);
  connect(edit, &QLineEdit::textEdited, this, [this, &field](const QString& text) {
    if (refreshing_) {
      return;
    }
    const std::optional<std::string> ansi = ToAnsi(text);
    if (!ansi) {
      Refresh();
      return;
    }
    Run([&] { field.SetText(*ansi); });
  });
  shown_.emplace_back(edit, &field);
  fields_.emplace_back(edit, &field);
  return edit;
}

QToolButton* MainWindow::MakeSpeedButton(QWidget* client, int number, QRect place) {
  SpeedButton& control = form_.SpeedButtonNumber(number);
  auto* button = new QToolButton(client);
  button->setObjectName(QString::fromLatin1(control.Name()));
  button->setGeometry(place);
  button->setAutoRaise(true);
  // Clicking one must not take the focus from a field, or the field's leave check would run first.
  button->setFocusPolicy(Qt::NoFocus);
  connect(button, &QToolButton::clicked, this, [this, &control] { Run([&] { control.Click(); }); });
  shown_.emplace_back(button, &control);
  speedButtons_.at(static_cast<std::size_t>(number - 1)) = button;
  return button;
}

QPushButton* MainWindow::MakeButton(QWidget* client, int number, int left, int top) {
  Button& control = form_.ButtonNumber(number);
  auto* button = new QPushButton(client);
  button->setObjectName(QString::fromLatin1(control.Name()));
  button->setGeometry(left, top, kButtonWidth, kButtonHeight);
  button->setAutoDefault(false);
  const auto click = [&control] { control.Click(); };
  if (number == 4) {
    connect(button, &QPushButton::clicked, this, [this, click] { RunConnect(click); });
  } else {
    connect(button, &QPushButton::clicked, this, [this, click] { Run(click); });
  }
  shown_.emplace_back(button, &control);
  buttons_.at(static_cast<std::size_t>(number - 1)) = button;
  return button;
}

void MainWindow::BuildControls(QWidget* client) {
  // Labels first: a row's name field is drawn over its caption label.
  for (int k = 1; k <= 6; ++k) {
    rows_.at(static_cast<std::size_t>(k - 1)).caption =
        MakeLabel(client, form_.Joint(k).Caption, 6, 8 + RowOffset(k));
  }
  MakeLabel(client, form_.Label10, 262, 158);
  MakeLabel(client, form_.Label12, 253, 179);
  MakeLabel(client, form_.Label9, 268, 200);
  MakeLabel(client, form_.Label8, 265, 220);

  for (int k = 1; k <= 6; ++k) {
    JointRow& joint = form_.Joint(k);
    RowWidgets& row = rows_.at(static_cast<std::size_t>(k - 1));
    const int r = RowOffset(k);
    row.name = MakeField(client, joint.Name, QRect(3, 3 + r, 53, 21));
    const std::array<SpeedButton*, 4> calibration = {&joint.Min, &joint.Max, &joint.Def,
                                                     &joint.Res};
    for (std::size_t i = 0; i < calibration.size(); ++i) {
      const int number = 5 + 4 * (k - 1) + static_cast<int>(i);
      row.calibration.at(i) = MakeSpeedButton(
          client, number, QRect(kCalibrationLefts.at(i), 1 + r, kCalibrationWidths.at(i), 22));
    }

    row.slider = new QSlider(Qt::Horizontal, client);
    row.slider->setObjectName(QString::fromLatin1(joint.TrackBar.Name()));
    row.slider->setTickPosition(QSlider::NoTicks);
    connect(row.slider, &QSlider::valueChanged, this, [this, &joint](int value) {
      if (!refreshing_) {
        Run([&] { joint.TrackBar.SetPosition(value); });
      }
    });
    shown_.emplace_back(row.slider, &joint.TrackBar);

    row.value = MakeField(client, joint.Value, QRect(k <= 3 ? 363 : 364, 3 + r, 49, 21));
  }

  const std::array<QRect, 4> modePlaces = {QRect(5, 149, 23, 22), QRect(5, 172, 23, 22),
                                           QRect(5, 195, 23, 22), QRect(5, 218, 23, 24)};
  for (int n = 1; n <= 4; ++n) {
    QToolButton* button =
        MakeSpeedButton(client, n, modePlaces.at(static_cast<std::size_t>(n - 1)));
    button->setFont(ModeButtonFont());
  }

  list_ = new QListView(client);
  list_->setObjectName(QString::fromLatin1(form_.ListBox1.Name()));
  list_->setGeometry(32, 151, 217, 90);
  // Every line has the same height, so the view lays out a million lines without asking for them.
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setTextElideMode(Qt::ElideNone);
  QPalette grey = list_->palette();
  grey.setColor(QPalette::Base, kFieldBackground);
  grey.setColor(QPalette::Text, Qt::black);
  list_->setPalette(grey);
  listModel_ = new PoseListModel([this] { return form_.ListBox1.Count(); },
                                 [this](int row) -> const std::string& {
                                   return form_.ListBox1.Lines()[static_cast<std::size_t>(row)];
                                 },
                                 kLineHeight, list_);
  list_->setModel(listModel_);
  list_->viewport()->installEventFilter(this);
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &MainWindow::OnListSelection);
  shown_.emplace_back(list_, &form_.ListBox1);

  port_ = MakeField(client, form_.Edit7, QRect(288, 155, 50, 21));
  port_->setCompleter(new PortCompleter(frontEnd_.ProgramFolder(), port_));

  speed_ = new QComboBox(client);
  speed_->setObjectName(QString::fromLatin1(form_.ComboBox1.Name()));
  speed_->setGeometry(288, 176, 65, 21);
  speed_->setEditable(true);
  speed_->setInsertPolicy(QComboBox::NoInsert);
  // Inline completion would change the text without telling; the box takes what is typed.
  speed_->setCompleter(nullptr);
  speed_->setMaxVisibleItems(static_cast<int>(SpeedBox::kItems.size()));
  for (const std::string_view item : SpeedBox::kItems) {
    speed_->addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
  }
  speed_->lineEdit()->setValidator(new AnsiValidator(speed_));
  speed_->lineEdit()->installEventFilter(this);
  speed_->setPalette(grey);
  connect(speed_, &QComboBox::activated, this, [this](int index) {
    if (!refreshing_) {
      Run([&] { form_.ComboBox1.SetItemIndex(index); });
    }
  });
  connect(speed_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    if (refreshing_) {
      return;
    }
    const std::optional<std::string> ansi = ToAnsi(text);
    if (!ansi) {
      Refresh();
      return;
    }
    Run([&] { form_.ComboBox1.SetText(*ansi); });
  });
  shown_.emplace_back(speed_, &form_.ComboBox1);

  lower_ = MakeField(client, form_.Edit15, QRect(288, 197, 34, 21));
  upper_ = MakeField(client, form_.Edit16, QRect(288, 218, 34, 21));

  red_ = new PictureLabel(client);
  green_ = new PictureLabel(client);
  for (auto [picture, control, pixmap] : {std::tuple{red_, &form_.Image1, RedSquare()},
                                          std::tuple{green_, &form_.Image2, GreenSquare()}}) {
    picture->setObjectName(QString::fromLatin1(control->Name()));
    picture->setGeometry(356, 155, 57, 81);
    picture->setPixmap(pixmap);
    picture->setScaledContents(true);
    shown_.emplace_back(picture, control);
  }
  red_->OnDoubleClick = [this] { RunConnect([this] { form_.Image1.DoubleClick(); }); };
  green_->OnDoubleClick = [this] { Run([this] { form_.Image2.DoubleClick(); }); };

  for (const ButtonPlace& place : kButtonPlaces) {
    MakeButton(client, place.number, place.left, place.top);
  }
}

void MainWindow::BuildMenu() {
  struct Item {
    const char* name;
    const char* caption;
    QKeySequence key;
    bool isDefault;
    void (TForm1::*handler)();
  };
  struct Menu {
    const char* name;
    const char* caption;
    std::vector<Item> items;
  };
  const std::vector<Menu> menus = {
      {"F1",
       "&File",
       {{"LoadModels1", "Load Models...", Qt::CTRL | Qt::Key_M, true, &TForm1::Button12Click},
        {"SaveModels1", "Save Models...", Qt::CTRL | Qt::Key_Q, false, &TForm1::Button11Click},
        {"Exit1", "Exit", Qt::CTRL | Qt::Key_X, false, &TForm1::Button1Click}}},
      {"Port1",
       "Port",
       {{"Conect1", "Conect", Qt::CTRL | Qt::Key_N, true, &TForm1::Button4Click},
        {"Disconect1", "Disconect", Qt::CTRL | Qt::Key_S, false, &TForm1::Button5Click}}},
      {"Edit17",
       "&Edit",
       {{"op1", "Top", Qt::CTRL | Qt::Key_T, false, &TForm1::Button10Click},
        {"Delete1", "Delete", Qt::CTRL | Qt::Key_D, false, &TForm1::Button7Click},
        {"Clear1", "Clear", Qt::CTRL | Qt::Key_L, false, &TForm1::Button6Click},
        {"Record1", "Record", Qt::CTRL | Qt::Key_R, true, &TForm1::Button2Click},
        {"ReWrite1", "ReWrite", Qt::CTRL | Qt::Key_W, false, &TForm1::Button13Click}}},
      {"Copy1",
       "Copy",
       {{"CopyOne1", "Copy One", Qt::CTRL | Qt::Key_O, false, &TForm1::Button8Click},
        {"CopyAll1", "Copy All", Qt::CTRL | Qt::Key_A, true, &TForm1::Button9Click}}},
      {"Help1", "Help", {{"About1", "About", Qt::Key_F1, true, &TForm1::About1Click}}},
  };

  QFont bold = UiFont();
  bold.setBold(true);
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  for (const Menu& menu : menus) {
    QMenu* widget = menuBar()->addMenu(QString::fromLatin1(menu.caption));
    widget->setObjectName(QString::fromLatin1(menu.name));
    for (const Item& item : menu.items) {
      QAction* action = widget->addAction(QString::fromLatin1(item.caption));
      action->setObjectName(QString::fromLatin1(item.name));
      action->setShortcut(item.key);
      if (item.isDefault) {
        action->setFont(bold);
      }
      TForm1& form = form_;
      const auto handler = item.handler;
      const std::function<void()> command = [&form, handler] { (form.*handler)(); };
      if (handler == &TForm1::Button4Click) {
        connect(action, &QAction::triggered, this, [this, command] { RunConnect(command); });
      } else {
        connect(action, &QAction::triggered, this, [this, command] { Run(command); });
      }
    }
  }
}

void MainWindow::Start() {
  Run([this] { form_.FormCreate(); });
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  show();
}

void MainWindow::Run(const std::function<void()>& command) {
  form_.Dispatch(command);
  Refresh();
}

void MainWindow::RunConnect(const std::function<void()>& command) {
  const QString port = port_->text();
  Run(command);
  failedPort_ = port;
  Refresh();
}

void MainWindow::Refresh() {
  if (form_.ProcessEnding()) {
    // The panel has ended the run: nothing may reach it any more.
    sendTimer_.stop();
    WatchPort();
    return;
  }
  const QScopedValueRollback<bool> guard(refreshing_, true);

  setWindowTitle(FromAnsi(form_.Caption()));
  for (const auto& [widget, control] : shown_) {
    widget->setEnabled(control->Enabled());
    widget->setVisible(control->Visible());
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
  }
  for (int k = 1; k <= 6; ++k) {
    const Slider& slider = form_.Joint(k).TrackBar;
    QSlider* widget = rows_.at(static_cast<std::size_t>(k - 1)).slider;
    const QSignalBlocker blocker(widget);
    widget->setRange(slider.Min(), slider.Max());
    widget->setValue(slider.Position());
    widget->setGeometry(slider.Left(), kSliderTop + RowOffset(k), slider.Width(), kSliderHeight);
  }
  for (int n = 1; n <= 28; ++n) {
    speedButtons_.at(static_cast<std::size_t>(n - 1))
        ->setText(FromAnsi(form_.SpeedButtonNumber(n).Caption()));
  }
  for (int n = 1; n <= 13; ++n) {
    buttons_.at(static_cast<std::size_t>(n - 1))
        ->setText(FromAnsi(form_.ButtonNumber(n).Caption()));
  }
  {
    const QSignalBlocker blocker(speed_);
    const int index = form_.ComboBox1.ItemIndex();
    if (speed_->currentIndex() != index) {
      speed_->setCurrentIndex(index);
    }
    const QString text = FromAnsi(form_.ComboBox1.Text());
    if (speed_->currentText() != text) {
      speed_->setEditText(text);
    }
  }
  {
    const int index = form_.ListBox1.ItemIndex();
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
  red_->setToolTip(OpenFailureHint(form_.PortUnit.LastOpenFailure(), failedPort_));

  // Setting the interval restarts a running timer: done on every refresh, each slider move would
  // push the next tick back, and a drag would send nothing until the user let go.
  if (sendTimer_.interval() != form_.Timer1.Interval()) {
    sendTimer_.setInterval(form_.Timer1.Interval());
  }
  if (form_.Timer1.Enabled() && !sendTimer_.isActive()) {
    sendTimer_.start();
  }
  if (!form_.Timer1.Enabled() && sendTimer_.isActive()) {
    sendTimer_.stop();
  }
  WatchPort();
}

void MainWindow::WatchPort() {
  const int handle = form_.ProcessEnding() ? -1 : form_.PortUnit.PollHandle();
  if (portWatch_ && portWatch_->socket() != handle) {
    // It may be the notifier whose signal is being served right now.
    portWatch_->setEnabled(false);
    portWatch_.release()->deleteLater();
  }
  if (handle < 0) {
    // A port with no handle to wait on (Windows' overlapped writes) is looked at again shortly
    // while frames wait; Flush only reaps what has completed, so this never blocks.
    if (!form_.ProcessEnding() && form_.PortUnit.WantsWrite() && !drainTimer_.isActive()) {
      drainTimer_.start();
    }
    return;
  }
  if (!portWatch_) {
    portWatch_ = std::make_unique<QSocketNotifier>(handle, QSocketNotifier::Write);
    connect(portWatch_.get(), &QSocketNotifier::activated, this, [this] {
      form_.Dispatch([this] { form_.PortUnit.Flush(); });
      WatchPort();
    });
  }
  portWatch_->setEnabled(form_.PortUnit.WantsWrite());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing runs the exit sequence; a refused exit keeps the window open.
  if (form_.ProcessEnding() || form_.FormClose()) {
    event->accept();
    return;
  }
  Refresh();
  event->ignore();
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
    char applied = 0;
    form_.Dispatch([&] { applied = field.KeyPress(c); });
    // A key the hook discarded, or would replace, is not typed.
    if (applied != c) {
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
          form_.ListBox1.SetItemIndex(line.row());
        }
        form_.ListBox1.DoubleClick();
      });
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::OnFocusChanged(QWidget* old, QWidget* now) {
  if (now == port_) {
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
  const int index = rows.isEmpty() ? -1 : rows.constFirst().row();
  if (index != form_.ListBox1.ItemIndex()) {
    Run([&] { form_.ListBox1.SetItemIndex(index); });
  }
}

}  // namespace tarvik::window
