// The floor for tarvik's start: the same window with no logic at all. The program's look (its
// style and "Tahoma" 8 pt), its menus from the command table, and every control the normal layout
// shows, made plainly from panel/layout.h with the design's captions, then shown; nothing is read,
// sent or set again, and no panel stands behind it. What tarvik takes beyond this is what its own
// start costs.

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStringList>
#include <QToolButton>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "panel/commands.h"
#include "panel/controls.h"
#include "panel/layout.h"
#include "window/look.h"
#include "window/ready_probe.h"

namespace {

using tarvik::ControlPlace;
using tarvik::Rect;

// The length is passed along because a string_view need not end in a null.
QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Layout units go in as they are; unlike the Win32 floor window, nothing here multiplies by the
// dpi.
QRect Place(const Rect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

// Adds every menu before any command, so the bar follows kMenus whatever the order of the table.
// The menu bar owns the menus, and the vector only lends their pointers for the second loop.
void MakeMenus(QMainWindow& window) {
  std::vector<QMenu*> menus;
  menus.reserve(tarvik::kMenus.size());
  for (const tarvik::Menu& menu : tarvik::kMenus) {
    menus.push_back(window.menuBar()->addMenu(Latin1(menu.caption)));
  }
  for (const tarvik::CommandRow& row : tarvik::CommandTable()) {
    if (!row.menu) {
      continue;
    }
    // As an index, the row's menu value has to follow the order of kMenus.
    QMenu* menu = menus[static_cast<std::size_t>(*row.menu)];
    if (row.separatorBefore) {
      menu->addSeparator();
    }
    QAction* action = menu->addAction(Latin1(row.caption));
    QList<QKeySequence> keys;
    // Every key of the row becomes a working shortcut, not just the first. Empty slots are
    // skipped, so a row without keys gets an empty list.
    for (const tarvik::Key& key : row.keys) {
      if (!key.Empty()) {
        keys << QKeySequence(QString::fromStdString(tarvik::KeyText(key)));
      }
    }
    action->setShortcuts(keys);
    // No action is connected to anything: choosing one at most flips its check mark.
    action->setCheckable(row.Checkable());
  }
}

// The design's joint names: thigh, knee and shin of the right leg, then of the left.
QString JointCaption(std::string_view name) {
  // Static, so the strings are set up on the first call and shared by the later ones.
  static const std::array<QString, 6> kCaptions = {
      QStringLiteral(u"\u0411\u0435\u0434\u0440\u043e R"),
      QStringLiteral(u"\u041a\u043e\u043b\u0435\u043d\u043e R"),
      QStringLiteral(u"\u0413\u043e\u043b\u0435\u043d\u044c R"),
      QStringLiteral(u"\u0413\u043e\u043b\u0435\u043d\u044c L"),
      QStringLiteral(u"\u041a\u043e\u043b\u0435\u043d\u043e L"),
      QStringLiteral(u"\u0411\u0435\u0434\u0440\u043e L")};
  // "Label1" gives index 0 and "Label4" gives 3, the left shin. Only Label1 to Label6 fit:
  // MakeControl keeps Label10 and Label12 away, whose sixth character would also read as 1.
  return kCaptions[static_cast<std::size_t>(name[5] - '1')];
}

// Makes the one widget that the name's prefix calls for. Each is a child of client, which deletes
// it, so no pointer is kept.
void MakeControl(QWidget* client, const ControlPlace& place) {
  const std::string_view name = place.name;
  const Rect& rect = place.normal;
  if (name.starts_with("Label")) {
    const QString text = name == "Label10"   ? QStringLiteral("Port")
                         : name == "Label12" ? QStringLiteral("Speed")
                                             : JointCaption(name);
    auto* label = new QLabel(text, client);
    // Only the position comes from the layout; with no size set, the label takes the size of its
    // text when shown.
    label->move(rect.left, rect.top);
  } else if (name.starts_with("Edit")) {
    auto* edit =
        new QLineEdit(name == "Edit7" ? QStringLiteral("COM3") : QStringLiteral("1600"), client);
    edit->setGeometry(Place(rect));
  } else if (name.starts_with("TrackBar")) {
    auto* slider = new QSlider(Qt::Horizontal, client);
    slider->setGeometry(Place(rect));
  } else if (name.starts_with("SpeedButton")) {
    static const std::array<QString, 4> kModes = {QStringLiteral("A"), QStringLiteral("1"),
                                                  QStringLiteral(">"), QStringLiteral("<")};
    auto* button = new QToolButton(client);
    // The last digit picks the caption: "SpeedButton3" gives index 2, ">".
    button->setText(kModes[static_cast<std::size_t>(name.back() - '1')]);
    button->setGeometry(Place(rect));
    button->setAutoRaise(true);
    button->setFont(tarvik::window::ModeButtonFont());
  } else if (name.starts_with("Button")) {
    // Reads all the digits after "Button", so "Button12" takes kCommands[11]; std::stoi would
    // throw on a name with none.
    const int number = std::stoi(std::string(name.substr(6)));
    const tarvik::Command command = tarvik::kCommands[static_cast<std::size_t>(number - 1)];
    auto* button = new QPushButton(Latin1(tarvik::CommandRowOf(command).button), client);
    button->setGeometry(Place(rect));
  } else if (name == "ListBox1") {
    // No model is set, so the list stays empty.
    auto* list = new QListView(client);
    list->setGeometry(Place(rect));
  } else if (name == "ComboBox1") {
    auto* box = new QComboBox(client);
    box->setGeometry(Place(rect));
    box->setEditable(true);
    QStringList speeds;
    for (const std::string_view item : tarvik::SpeedBox::kItems) {
      speeds << Latin1(item);
    }
    box->addItems(speeds);
    // Comes after addItems, as an empty box has no twelfth item to select.
    box->setCurrentIndex(11);
  } else {
    // The connection squares: a plain frame.
    auto* square = new QLabel(client);
    square->setGeometry(Place(rect));
    square->setFrameShape(QFrame::Box);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Needs the QApplication, and comes before the first widget so that all of them are made with
  // the look already in place.
  tarvik::window::ApplyLook();
  // Declared after app and so destroyed before it, as Qt requires of widgets.
  QMainWindow window;
  // CustomizeWindowHint drops the default title bar, leaving just the parts named here: title,
  // system menu and close button.
  window.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  window.setWindowTitle(QStringLiteral("Floor window"));
  auto* client = new QWidget(&window);
  client->setFixedSize(tarvik::kClientWidth, tarvik::kClientHeight);
  window.setCentralWidget(client);
  for (const ControlPlace& place : tarvik::kLayout) {
    // Controls hidden in the normal layout are not made at all, so they add nothing to the start.
    if (place.shownNormal) {
      MakeControl(client, place);
    }
  }
  MakeMenus(window);
  // Holds the window at its size hint, the fixed client plus the menu bar, so it cannot be
  // resized. Fixing the window itself at the client's size would let the menu bar eat into the
  // controls' room.
  window.layout()->setSizeConstraint(QLayout::SetFixedSize);
  // Called before show(), the same order as in bare_window.cpp, so that the two programs' figures
  // can be compared.
  tarvik::window::ReportReadyIfAsked(window);
  window.show();
  return QApplication::exec();
}
