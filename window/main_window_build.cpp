// Building the window: every control at its place, bound to the panel, and the menu bar.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <array>
#include <functional>
#include <tuple>

#include "panel/main.h"
#include "window/ansi_text.h"
#include "window/look.h"
#include "window/main_window.h"
#include "window/picture_label.h"
#include "window/port_names.h"
#include "window/pose_list_model.h"
#include "window/qt_front_end.h"
#include "window/window_geometry.h"

namespace tarvik::window {

QList<QKeySequence> MainWindow::MenuKeys() {
  QList<QKeySequence> keys;
  for (const Qt::Key key : {Qt::Key_M, Qt::Key_Q, Qt::Key_X, Qt::Key_N, Qt::Key_S, Qt::Key_T,
                            Qt::Key_D, Qt::Key_L, Qt::Key_R, Qt::Key_W, Qt::Key_O, Qt::Key_A}) {
    keys << QKeySequence(Qt::CTRL | key);
  }
  keys << QKeySequence(Qt::Key_F1);
  keys << UndoAndPlayKeys();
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
    RunTyped(text, [&field](const std::string& ansi) { field.SetText(ansi); });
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
                                 [this](int row) -> std::string_view {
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
  QStringList speeds;
  for (const std::string_view item : SpeedBox::kItems) {
    speeds << QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size()));
  }
  // One change of the box's model rather than nineteen, each of which the box answers.
  speed_->addItems(speeds);
  speed_->lineEdit()->setValidator(new AnsiValidator(speed_));
  speed_->lineEdit()->installEventFilter(this);
  speed_->setPalette(grey);
  connect(speed_, &QComboBox::activated, this, [this](int index) {
    if (!refreshing_) {
      Run([&] { form_.ComboBox1.SetItemIndex(index); });
    }
  });
  connect(speed_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    RunTyped(text, [this](const std::string& ansi) { form_.ComboBox1.SetText(ansi); });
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

}  // namespace tarvik::window
