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

#include <functional>
#include <optional>
#include <vector>

#include "panel/commands.h"
#include "panel/layout.h"
#include "panel/main.h"
#include "window/ansi_text.h"
#include "window/look.h"
#include "window/main_window.h"
#include "window/picture_label.h"
#include "window/pose_list_model.h"
#include "window/qt_front_end.h"

namespace tarvik::window {

namespace {

QRect ToQRect(const Rect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

// Black on the grey of every field, the list and the speed box; grey while disabled (the port
// field and the speed box while connected).
void SetFieldColours(QWidget* widget) {
  QPalette grey = widget->palette();
  grey.setColor(QPalette::Base, kFieldBackground);
  grey.setColor(QPalette::Text, Qt::black);
  grey.setColor(QPalette::Disabled, QPalette::Text, kDisabledText);
  grey.setColor(QPalette::Disabled, QPalette::ButtonText, kDisabledText);
  widget->setPalette(grey);
}

// A key of the command table as Qt names it.
QKeySequence KeySequence(const Key& key) {
  Qt::KeyboardModifiers modifiers;
  modifiers.setFlag(Qt::ControlModifier, (key.modifiers & kCtrl) != 0);
  modifiers.setFlag(Qt::ShiftModifier, (key.modifiers & kShift) != 0);
  modifiers.setFlag(Qt::AltModifier, (key.modifiers & kAlt) != 0);
  // Qt's keys of letters and digits are their upper-case characters.
  auto code = static_cast<Qt::Key>(key.character);
  switch (key.named) {
    case NamedKey::None:
      break;
    case NamedKey::F1:
      code = Qt::Key_F1;
      break;
    case NamedKey::Up:
      code = Qt::Key_Up;
      break;
    case NamedKey::Down:
      code = Qt::Key_Down;
      break;
  }
  return {QKeyCombination(modifiers, code)};
}

}  // namespace

void MainWindow::MakeLabel(QWidget* client, Label& label, const Rect& place) {
  auto* widget = new QLabel(client);
  widget->setObjectName(QString::fromLatin1(label.Name()));
  widget->move(place.left, place.top);
  // A joint's caption is cut where its slider begins, as a label of fixed width would be, rather
  // than running on under the slider's groove.
  for (int k = 1; k <= 6; ++k) {
    if (&label == &form_.Joint(k).Caption) {
      widget->setMaximumWidth(FindPlace(form_.Joint(k).TrackBar.Name())->normal.left - place.left);
    }
  }
  shown_.emplace_back(widget, &label);
  labels_.emplace_back(widget, &label);
}

QLineEdit* MainWindow::MakeField(QWidget* client, Field& field, const Rect& place) {
  auto* edit = new QLineEdit(client);
  edit->setObjectName(QString::fromLatin1(field.Name()));
  edit->setGeometry(ToQRect(place));
  edit->setValidator(new AnsiValidator(edit));
  edit->setFrame(true);
  edit->installEventFilter(this);
  SetFieldColours(edit);
  connect(edit, &QLineEdit::textEdited, this, [this, &field](const QString& text) {
    RunTyped(text, [&field](const std::string& ansi) { field.SetText(ansi); });
  });
  shown_.emplace_back(edit, &field);
  fields_.emplace_back(edit, &field);
  return edit;
}

void MainWindow::MakeSlider(QWidget* client, Slider& slider, const Rect& place) {
  auto* widget = new QSlider(Qt::Horizontal, client);
  widget->setObjectName(QString::fromLatin1(slider.Name()));
  // Left and width follow the panel's slider at every refresh.
  widget->setGeometry(ToQRect(place));
  widget->setTickPosition(QSlider::NoTicks);
  connect(widget, &QSlider::valueChanged, this, [this, &slider](int value) {
    if (!refreshing_) {
      Run([&] { slider.SetPosition(value); });
    }
  });
  shown_.emplace_back(widget, &slider);
  sliders_.emplace_back(widget, &slider);
}

void MainWindow::MakeSpeedButton(QWidget* client, SpeedButton& control, const Rect& place) {
  auto* button = new QToolButton(client);
  button->setObjectName(QString::fromLatin1(control.Name()));
  button->setGeometry(ToQRect(place));
  button->setAutoRaise(true);
  // Clicking one must not take the focus from a field, or the field's leave check would run first.
  button->setFocusPolicy(Qt::NoFocus);
  const ModeButtons& modes = form_.Modes;
  for (const SpeedButton* mode : {&modes.automatic, &modes.step, &modes.replay, &modes.send}) {
    if (mode == &control) {
      button->setFont(ModeButtonFont());
    }
  }
  connect(button, &QToolButton::clicked, this, [this, &control] { Run([&] { control.Click(); }); });
  shown_.emplace_back(button, &control);
  buttons_.emplace_back(button, &control);
}

void MainWindow::MakeButton(QWidget* client, Button& control, const Rect& place) {
  auto* button = new QPushButton(client);
  button->setObjectName(QString::fromLatin1(control.Name()));
  button->setGeometry(ToQRect(place));
  button->setAutoDefault(false);
  const auto click = [&control] { control.Click(); };
  connect(button, &QPushButton::clicked, this, [this, click] { Run(click); });
  shown_.emplace_back(button, &control);
  buttons_.emplace_back(button, &control);
}

void MainWindow::MakeList(QWidget* client, const Rect& place) {
  list_ = new QListView(client);
  list_->setObjectName(QString::fromLatin1(form_.Poses().Name()));
  list_->setGeometry(ToQRect(place));
  // Every line has the same height, so the view lays out a million lines without asking for them.
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setTextElideMode(Qt::ElideNone);
  SetFieldColours(list_);
  listModel_ = new PoseListModel([this] { return form_.Poses().Count(); },
                                 [this](int row) -> std::string_view {
                                   return form_.Poses().Lines()[static_cast<std::size_t>(row)];
                                 },
                                 kListLineHeight, list_);
  list_->setModel(listModel_);
  list_->viewport()->installEventFilter(this);
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &MainWindow::OnListSelection);
  shown_.emplace_back(list_, &form_.Poses());
}

void MainWindow::MakeSpeedBox(QWidget* client, SpeedBox& box, const Rect& place) {
  speed_ = new QComboBox(client);
  speed_->setObjectName(QString::fromLatin1(box.Name()));
  speed_->setGeometry(ToQRect(place));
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
  SetFieldColours(speed_);
  connect(speed_, &QComboBox::activated, this, [this, &box](int index) {
    if (!refreshing_) {
      Run([&] { box.SetItemIndex(index); });
    }
  });
  connect(speed_->lineEdit(), &QLineEdit::textEdited, this, [this, &box](const QString& text) {
    RunTyped(text, [&box](const std::string& ansi) { box.SetText(ansi); });
  });
  shown_.emplace_back(speed_, &box);
}

void MainWindow::MakePicture(QWidget* client, Picture& control, const Rect& place) {
  const bool red = &control == &form_.Link.red;
  auto* picture = new PictureLabel(client);
  picture->setObjectName(QString::fromLatin1(control.Name()));
  picture->setGeometry(ToQRect(place));
  picture->setPixmap(red ? RedSquare() : GreenSquare());
  picture->setScaledContents(true);
  shown_.emplace_back(picture, &control);
  const auto doubleClick = [&control] { control.DoubleClick(); };
  picture->OnDoubleClick = [this, doubleClick] { Run(doubleClick); };
}

void MainWindow::BuildControls(QWidget* client, bool calibrationOnly) {
  // The panel's controls are laid out at start-up in the normal layout; the calibration layout
  // moves only the sliders, which follow the panel at every refresh.
  for (const ControlPlace& place : kLayout) {
    if ((place.shownCalibration && !place.shownNormal) != calibrationOnly) {
      continue;
    }
    Control* control = form_.FindControl(place.name);
    const Rect& rect = place.normal;
    if (auto* label = dynamic_cast<Label*>(control)) {
      MakeLabel(client, *label, rect);
    } else if (auto* field = dynamic_cast<Field*>(control)) {
      QLineEdit* edit = MakeField(client, *field, rect);
      if (field == &form_.Link.port) {
        // Its completer comes with the field's first focus, which is when it first has a use.
        port_ = edit;
      }
    } else if (auto* slider = dynamic_cast<Slider*>(control)) {
      MakeSlider(client, *slider, rect);
    } else if (auto* speedButton = dynamic_cast<SpeedButton*>(control)) {
      MakeSpeedButton(client, *speedButton, rect);
    } else if (auto* button = dynamic_cast<Button*>(control)) {
      MakeButton(client, *button, rect);
    } else if (control == &form_.Poses()) {
      MakeList(client, rect);
    } else if (auto* box = dynamic_cast<SpeedBox*>(control)) {
      MakeSpeedBox(client, *box, rect);
    } else if (auto* picture = dynamic_cast<Picture*>(control)) {
      MakePicture(client, *picture, rect);
    }
  }
  // The tooltips follow the panel's hints at every refresh.
}

void MainWindow::BuildMenu() {
  QFont bold = UiFont();
  bold.setBold(true);
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  std::vector<QMenu*> menus;
  for (const Menu& menu : kMenus) {
    QMenu* widget = menuBar()->addMenu(QString::fromLatin1(menu.caption));
    widget->setObjectName(QString::fromLatin1(menu.name));
    menus.push_back(widget);
  }
  for (const CommandRow& row : CommandTable()) {
    if (!row.menu) {
      continue;
    }
    QMenu* menu = menus[static_cast<std::size_t>(*row.menu)];
    if (row.separatorBefore) {
      menu->addSeparator();
    }
    QAction* action = menu->addAction(QString::fromLatin1(row.caption));
    action->setObjectName(QString::fromLatin1(row.name));
    QList<QKeySequence> keys;
    for (const Key& key : row.keys) {
      if (!key.Empty()) {
        keys << KeySequence(key);
      }
    }
    action->setShortcuts(keys);
    if (row.isDefault) {
      action->setFont(bold);
    }
    action->setCheckable(row.Checkable());
    const Command command = row.command;
    connect(action, &QAction::triggered, this, [this, command] { rules_.Run(command); });
    actions_[static_cast<std::size_t>(command)] = action;
  }
}

}  // namespace tarvik::window
