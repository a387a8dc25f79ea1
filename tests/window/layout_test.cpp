/*
 * Starts the panel's main window, once as a normal run and once with "-k" for calibration, and
 * compares what the user would see with the tables the panel is built from: kLayout, kMenus and
 * CommandTable. Places, tab order and menus are checked by looping over those tables, so a new row
 * is covered without a new test. Fonts, colours, tooltips and clipping are checked on the live
 * widgets. Each test builds its own Harness, so nothing typed or stored in one reaches the next.
 * Where a test needs files, a callback writes them into the program folder before the window reads
 * them.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <span>

#include "panel/commands.h"
#include "panel/layout.h"
#include "store/settings_file.h"
#include "tests/support/window/harness.h"
#include "tests/support/window/test_main.h"

namespace tarvik::window {
namespace {

using test::Harness;

// Both sides are left, top, width, height, in that order. QRect's own right() is left + width - 1,
// which matters wherever an edge is compared below.
QRect ToQRect(const Rect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

// Qt Test runs the private slots as tests. A slot ending in _data fills the rows for its namesake,
// which then runs once per row. The class is declared in a .cpp file with Q_OBJECT, so the
// generated .moc has to be included at the end or the link fails.
class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // Each control at its place in the layout table (tests/panel pins the table's numbers).
  void controlsStandWhereTheTableSays_data() {
    // QFETCH finds columns by name and type, so these have to agree with the variables in the test
    // body.
    QTest::addColumn<bool>("calibration");
    QTest::addColumn<int>("index");
    for (const bool calibration : {false, true}) {
      for (std::size_t i = 0; i < kLayout.size(); ++i) {
        // The mode goes into the row name because a control's name occurs once per mode, and a
        // failure should tell which layout is wrong.
        const QString row =
            (calibration ? QStringLiteral("calibration/") : QStringLiteral("normal/")) +
            QString::fromLatin1(kLayout[i].name);
        QTest::newRow(qPrintable(row)) << calibration << static_cast<int>(i);
      }
    }
  }
  void controlsStandWhereTheTableSays() {
    QFETCH(bool, calibration);
    QFETCH(int, index);
    const ControlPlace& place = kLayout[static_cast<std::size_t>(index)];
    const QString name = QString::fromLatin1(place.name);
    // The "-k" argument is what turns a run into a calibration run; no arguments gives the normal
    // layout.
    Harness harness(calibration ? std::vector<std::string>{"-k"} : std::vector<std::string>{});
    auto* widget = harness.Find(name);
    // A normal run never shows the calibration controls and so never makes them.
    if (!calibration && !place.shownNormal && place.shownCalibration) {
      QCOMPARE(widget, nullptr);
      return;
    }
    // A control hidden in both modes passes the branch above, so it must exist even in a normal
    // run and is then checked to be invisible.
    QVERIFY(widget != nullptr);
    // pos() and geometry() are relative to the parent, so the table's numbers mean something only
    // for direct children of the central widget.
    QCOMPARE(widget->parentWidget(), harness.Window().centralWidget());
    const Rect& rect = calibration ? place.calibration : place.normal;
    // A zero width in the table marks a control that sizes itself to its text. It has a fixed
    // corner but no fixed size to compare.
    if (rect.width == 0) {
      QCOMPARE(widget->pos(), QPoint(rect.left, rect.top));
    } else {
      QCOMPARE(widget->geometry(), ToQRect(rect));
    }
    QCOMPARE(widget->isVisible(), calibration ? place.shownCalibration : place.shownNormal);
  }

  void windowIsFixedCentredAndCaptioned_data() {
    QTest::addColumn<bool>("calibration");
    QTest::addColumn<QString>("caption");
    QTest::newRow("normal") << false << "Tarvik Controller v1.0";
    QTest::newRow("calibration") << true << "Tarvik Controller v1.0 Administrator";
  }
  void windowIsFixedCentredAndCaptioned() {
    QFETCH(bool, calibration);
    QFETCH(QString, caption);
    Harness harness(calibration ? std::vector<std::string>{"-k"} : std::vector<std::string>{});
    MainWindow& window = harness.Window();
    QCOMPARE(window.windowTitle(), caption);
    // The fixed size applies to the client area. The menu bar comes on top of it, which is why the
    // window's height is checked below as 289 plus the bar's own height.
    QCOMPARE(window.centralWidget()->size(), QSize(416, 289));
    // Equal minimum and maximum sizes are what keep the window from being resized, whatever the
    // window manager makes of the hints.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.windowType(), Qt::Tool);
    QVERIFY(window.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(window.size().height(), 289 + window.menuBar()->height());
    // As much room left as right, above as below, give or take the frame the platform adds.
    const QRect area = window.screen()->availableGeometry();
    // frameGeometry() includes the title bar and borders, unlike geometry().
    const QRect frame = window.frameGeometry();
    // Compares the gap on the left with the gap on the right. With an area from 0 to 1919 and a
    // frame from 750 to 1169 both gaps are 750 and the difference is 0. A difference of 4 means
    // the window is 2 pixels off centre.
    QVERIFY(qAbs((frame.left() - area.left()) - (area.right() - frame.right())) <= 4);
    QVERIFY(qAbs((frame.top() - area.top()) - (area.bottom() - frame.bottom())) <= 4);
  }

  // The calibration controls are made after the others; Tab still goes through the table's order.
  void tabGoesThroughTheControlsInTheTablesOrder_data() {
    QTest::addColumn<bool>("calibration");
    QTest::newRow("normal") << false;
    QTest::newRow("calibration") << true;
  }
  void tabGoesThroughTheControlsInTheTablesOrder() {
    QFETCH(bool, calibration);
    Harness harness(calibration ? std::vector<std::string>{"-k"} : std::vector<std::string>{});
    QStringList expected;
    for (const ControlPlace& place : kLayout) {
      auto* widget = harness.Find(QString::fromLatin1(place.name));
      // Hidden controls and those that refuse Tab focus are left out, so the expected list differs
      // between the modes although the table is the same.
      if (widget != nullptr && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) != 0) {
        expected << widget->objectName();
      }
    }
    // Guards against a comparison of nearly empty lists, and makes sure there is a first control
    // to start from.
    QVERIFY(expected.size() > 10);
    // Edit15 stands for the calibration controls: it must be in the list with "-k" and absent
    // without it, or both rows would test the same window.
    QCOMPARE(expected.contains(QStringLiteral("Edit15")), calibration);
    QStringList visited;
    QWidget* widget = harness.Find(expected.front());
    // Takes exactly as many stops as are expected. A control out of order or an extra one in
    // between shifts the rest, and the comparison fails.
    while (visited.size() < expected.size()) {
      visited << widget->objectName();
      // The focus chain is a ring through every widget of the window, including inner parts such
      // as the combo box's line edit. Those are skipped because their parent is not the central
      // widget. The loop ends because the ring leads back to the starting control, which meets the
      // conditions.
      do {
        widget = widget->nextInFocusChain();
      } while (!widget->isVisible() || (widget->focusPolicy() & Qt::TabFocus) == 0 ||
               widget->objectName().isEmpty() ||
               widget->parentWidget() != harness.Window().centralWidget());
    }
    QCOMPARE(visited, expected);
  }

  void nameFieldsCoverTheCaptionsInCalibration() {
    Harness harness({"-k"});
    QWidget* client = harness.Window().centralWidget();
    // Label1 lies under Edit9, and so on up to Label6 under Edit14.
    for (int k = 1; k <= 6; ++k) {
      auto* label = harness.Find(QStringLiteral("Label%1").arg(k));
      // childAt() returns the topmost visible child at a point, so this checks the stacking order
      // as well as the place: a label raised above its field would be found instead.
      QCOMPARE(client->childAt(label->geometry().center())->objectName(),
               QStringLiteral("Edit%1").arg(8 + k));
    }
  }

  // Every caption's glyphs fit inside its control, in both layouts.
  void captionsAreNotClipped() {
    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"-k"}}) {
      Harness harness(arguments);
      int checked = 0;
      for (QWidget* widget : harness.Window().centralWidget()->findChildren<QWidget*>()) {
        // Stays empty for widgets that are neither button nor label, and these are then skipped.
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
          text = button->text();
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
          text = label->text();
        }
        if (text.isEmpty() || !widget->isVisible()) {
          continue;
        }
        // The tight rectangle encloses the ink itself, not the advance widths or the line height,
        // so the check fails on glyphs that would really be cut.
        const QRect glyphs = widget->fontMetrics().tightBoundingRect(text);
        // Auto-sized labels fit their text exactly; buttons keep a pixel of room on each side.
        const int room = qobject_cast<QLabel*>(widget) != nullptr ? 0 : 2;
        // With 40 pixels of ink, a button has to be at least 42 wide, a label 40.
        QVERIFY2(
            glyphs.width() + room <= widget->width() && glyphs.height() + room <= widget->height(),
            qPrintable(widget->objectName() + ": " + text));
        ++checked;
      }
      // Without a minimum count, the test would pass if the captions were no longer found at all.
      QVERIFY(checked > 20);
    }
  }

  // Ten wide letters are more than the room left of a slider.
  void longJointNamesStopAtTheirSlider_data() {
    QTest::addColumn<bool>("calibration");
    QTest::newRow("normal") << false;
    QTest::newRow("calibration") << true;
  }
  void longJointNamesStopAtTheirSlider() {
    QFETCH(bool, calibration);
    Harness harness(calibration ? std::vector<std::string>{"-k"} : std::vector<std::string>{},
                    [](const std::filesystem::path& folder) {
                      TSettingsRecord settings{};
                      // Loads first so that the record stored below changes two names and keeps
                      // the other settings, instead of writing the zeros it was initialised with.
                      LoadOrCreateSettings(folder, settings);
                      // Names are counted from 0 in the record and from 1 in the labels: entry 0
                      // appears in Label1, entry 5 in Label6.
                      SetJointName(settings.JointName[0], "WWWWWWWWWW");
                      SetJointName(settings.JointName[5], "MMMMMMMMMM");
                      StoreSettings(folder, settings);
                    });
    for (const int k : {1, 6}) {
      auto* label = harness.Find<QLabel>(QStringLiteral("Label%1").arg(k));
      // The full name stays in the label; the width limits what is drawn, not the text.
      QCOMPARE(label->text().size(), 10);
      // Rows are 24 pixels apart, so Label1 is at 8 and Label6 at 8 + 24 * 5 = 128.
      QCOMPARE(label->pos(), QPoint(6, 8 + 24 * (k - 1)));
      // The normal layout's slider edge, which the name field covers in calibration.
      QCOMPARE(label->geometry().right() + 1, 60);
    }
    // A short name keeps its own width.
    auto* label = harness.Find<QLabel>(QStringLiteral("Label2"));
    QCOMPARE(label->width(), label->sizeHint().width());
  }

  void limitFieldsHintTheirRange() {
    Harness harness({"-k"});
    for (const char* name : {"Edit15", "Edit16"}) {
      QCOMPARE(harness.Find(name)->toolTip(), QStringLiteral("0..3000"));
    }
    // An ordinary value field has no tooltip as long as its value is in range.
    QCOMPARE(harness.Find("Edit1")->toolTip(), QString());
  }

  // The tooltips follow the panel: a slider's range, the buttons' meaning, and the lower limit's
  // notice as soon as it is typed.
  void tooltipsFollowThePanel() {
    Harness harness({"-k"});
    QCOMPARE(harness.Find("TrackBar1")->toolTip(), QStringLiteral("400..2800"));
    QVERIFY(harness.Find("SpeedButton5")->toolTip().startsWith(QStringLiteral("Min")));
    // The base in use is the limit read at start. Typing a new lower limit below announces a
    // change of base.
    QCOMPARE(harness.Find("Edit7")->toolTip(),
             QStringLiteral("Frames are sent with base 400, the lower limit at start"));
    auto* lower = harness.Find<QLineEdit>("Edit15");
    // Selecting first makes the typed digits replace the old number instead of being added to it.
    test::SelectAllIn(lower);
    test::TypeInto(lower, QStringLiteral("1000"));
    QVERIFY2(harness.Find("Edit15")->toolTip().contains(QStringLiteral("base becomes 1000")),
             qPrintable(harness.Find("Edit15")->toolTip()));
    // And at once beside the field, as a failed connect's reason is beside the red square.
    auto* tip = harness.Window().findChild<QLabel*>(QStringLiteral("PassingTip"));
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->text(), harness.Find("Edit15")->toolTip());
  }

  // A value typed beyond the slider's range: the field is tinted and its tooltip says why, until
  // the number is back in range.
  void aValueBeyondItsRangeIsMarked() {
    Harness harness;
    auto* value = harness.Find<QLineEdit>("Edit2");
    // Remembered before typing, so the test depends on the tint coming and going and not on its
    // exact colour.
    const QColor usual = value->palette().color(QPalette::Base);
    test::SelectAllIn(value);
    test::TypeInto(value, QStringLiteral("2900"));
    QVERIFY(value->palette().color(QPalette::Base) != usual);
    QVERIFY2(value->toolTip().startsWith(QStringLiteral("2900 is outside 400..2800")),
             qPrintable(value->toolTip()));
    // The palette alone does not prove that the tint is drawn, so a pixel near the right edge at
    // half height, away from the digits, is read from the rendered field.
    QCOMPARE(value->grab().toImage().pixelColor(value->width() - 4, value->height() / 2),
             value->palette().color(QPalette::Base));
    test::SelectAllIn(value);
    test::TypeInto(value, QStringLiteral("1900"));
    QCOMPARE(value->palette().color(QPalette::Base), usual);
    QCOMPARE(value->toolTip(), QString());
  }

  // Every item of the command table in its menu, in the table's order (tests/panel pins the
  // table's captions and keys).
  void menuBarHasTheMenusItemsAndShortcuts_data() {
    QTest::addColumn<int>("index");
    const std::span<const CommandRow> rows = CommandTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Commands without a menu have no item to check. The index counts through the whole table,
      // not within one menu.
      if (rows[i].menu) {
        // newRow() takes a C string, so the names in the table have to be zero-terminated.
        QTest::newRow(rows[i].name.data()) << static_cast<int>(i);
      }
    }
  }
  void menuBarHasTheMenusItemsAndShortcuts() {
    QFETCH(int, index);
    const CommandRow& row = CommandTable()[static_cast<std::size_t>(index)];
    // The row's menu value is used directly as an index, so kMenus has to keep the order of those
    // values.
    const Menu& menu = kMenus[static_cast<std::size_t>(*row.menu)];
    Harness harness;
    auto* menuWidget =
        harness.Window().menuBar()->findChild<QMenu*>(QString::fromLatin1(menu.name));
    QVERIFY(menuWidget != nullptr);
    QCOMPARE(menuWidget->title(), QString::fromLatin1(menu.caption));
    auto* action = menuWidget->findChild<QAction*>(QString::fromLatin1(row.name));
    QVERIFY(action != nullptr);
    // In the menu at the row's place among the items before it, a separator above where it says.
    QList<QAction*> items;
    for (QAction* item : menuWidget->actions()) {
      if (!item->isSeparator()) {
        items << item;
      }
    }
    // Counts the earlier rows of the same menu, which works even if rows of different menus are
    // mixed in the table. The third row of a menu has two before it and must be item 2 once
    // separators are left out.
    int before = 0;
    for (int i = 0; i < index; ++i) {
      const CommandRow& earlier = CommandTable()[static_cast<std::size_t>(i)];
      before += earlier.menu == row.menu ? 1 : 0;
    }
    QCOMPARE(items.indexOf(action), before);
    const QList<QAction*> all = menuWidget->actions();
    const qsizetype at = all.indexOf(action);
    // The at > 0 test keeps the index from reaching -1 for the first item. It also means that the
    // first row of a menu must not ask for a separator.
    QCOMPARE(at > 0 && all[at - 1]->isSeparator(), row.separatorBefore);
    QCOMPARE(action->text(), QString::fromLatin1(row.caption));
    QList<QKeySequence> keys;
    for (const Key& key : row.keys) {
      // A row may use fewer keys than it has slots. The order of the others counts, because Qt
      // shows the first shortcut beside the item.
      if (!key.Empty()) {
        keys << QKeySequence(QString::fromStdString(KeyText(key)));
      }
    }
    QCOMPARE(action->shortcuts(), keys);
    QCOMPARE(action->font().bold(), row.isDefault);
    QCOMPARE(action->isCheckable(), row.Checkable());
  }

  // A bold face whose glyphs are the regular ones on wider advances passes for bold in every font
  // query; only the ink tells.
  void defaultItemsAreDrawnBold() {
    Harness harness;
    auto* menu = harness.Window().menuBar()->findChild<QMenu*>(QStringLiteral("F1"));
    // Draws the same words with the font of the given action and adds up the darkness of all
    // pixels, so that nothing but the face can make a difference.
    const auto ink = [menu](const QAction* action) {
      QImage image(200, 30, QImage::Format_Grayscale8);
      image.fill(Qt::white);
      QPainter painter(&image);
      // The action's font may set no more than the weight; resolve() takes whatever is not set
      // from the menu's font.
      painter.setFont(action->font().resolve(menu->font()));
      painter.setPen(Qt::black);
      painter.drawText(5, 20, QStringLiteral("Load Models..."));
      // The painter has to let go of the image before its pixels are read.
      painter.end();
      qint64 sum = 0;
      for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
          // White counts 0 and black 255, with the grey of smoothed edges in between.
          sum += 255 - line[x];
        }
      }
      return sum;
    };
    const qint64 bold = ink(menu->findChild<QAction*>(QStringLiteral("LoadModels1")));
    const qint64 regular = ink(menu->findChild<QAction*>(QStringLiteral("SaveModels1")));
    // Asks for at least a fifth more ink, in whole numbers: 1000 regular needs 1200 bold, as 12000
    // >= 12000.
    QVERIFY2(bold * 10 >= regular * 12,
             qPrintable(QStringLiteral("ink %1 bold, %2 regular").arg(bold).arg(regular)));
  }

  void menusComeInOrder() {
    Harness harness;
    QStringList titles;
    for (QAction* action : harness.Window().menuBar()->actions()) {
      titles << action->text();
    }
    QStringList expected;
    for (const Menu& menu : kMenus) {
      expected << QString::fromLatin1(menu.caption);
    }
    // Comparing whole lists also catches a menu too many, not just a wrong order.
    QCOMPARE(titles, expected);
  }

  void looks() {
    Harness harness({}, [](const std::filesystem::path& folder) {
      // Two lines, so that the list has a second row to measure below. Binary mode keeps the line
      // ends exactly as written.
      std::ofstream(folder / "TMP", std::ios::binary) << "664, 1428,\r\n1600,\r\n";
    });
    auto* field = harness.Find<QLineEdit>("Edit1");
    // QFontInfo reports the font really used, while QFont would just repeat what was asked for.
    QCOMPARE(QFontInfo(field->font()).pixelSize(), 11);
    // The family can be checked only where this font file is installed; the size is checked
    // everywhere.
    if (std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf")) {
      QCOMPARE(QFontInfo(field->font()).family(), QStringLiteral("Tahoma"));
    }
    for (const char* name : {"Edit1", "Edit7", "ComboBox1", "ListBox1"}) {
      QCOMPARE(harness.Find(name)->palette().color(QPalette::Base), QColor(0xc0, 0xc0, 0xc0));
    }
    const QFontInfo ui(field->font());
    for (QWidget* widget :
         {harness.Find("ListBox1"), harness.Find("ComboBox1"), harness.Find("Label1"),
          harness.Find("Button2"), static_cast<QWidget*>(harness.Window().menuBar())}) {
      const QFontInfo font(widget->font());
      QCOMPARE(std::pair(font.family(), font.pixelSize()), std::pair(ui.family(), ui.pixelSize()));
    }
    auto* list = harness.Find<QListView>("ListBox1");
    QCOMPARE(list->visualRect(list->model()->index(1, 0)).height(), 13);
    // The second row starting at 13 shows that the first is 13 high as well, with no gap between
    // them.
    QCOMPARE(list->visualRect(list->model()->index(1, 0)).top(), 13);
    // A second window, because a normal run does not make the calibration buttons. Without focus
    // of their own, the buttons leave it in the field being edited when clicked.
    Harness calibration({"-k"});
    for (int n = 1; n <= 28; ++n) {
      QCOMPARE(calibration.Find(QStringLiteral("SpeedButton%1").arg(n))->focusPolicy(),
               Qt::NoFocus);
    }
    QCOMPARE(QFontInfo(harness.Find("SpeedButton1")->font()).pixelSize(), 19);
    QVERIFY(QFontInfo(harness.Find("SpeedButton1")->font()).weight() >= QFont::Bold);
  }
};

TARVIK_WINDOW_TEST(LayoutTest);

}  // namespace
}  // namespace tarvik::window

#include "layout_test.moc"
