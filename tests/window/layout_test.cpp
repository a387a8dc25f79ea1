/*
 * Builds the program's window through a Harness and compares its geometry, tab order, captions,
 * tooltips, menus and fonts with values written out here. Starting it with "-k" gives the
 * calibration layout, starting it without gives the normal one, and several tests run for both.
 * ExpectedPlaces lists where controls stand and CalibrationOnly says which of them a normal run
 * lacks; the first test combines the two row by row. Each test slot creates its own Harness, so no
 * window state passes between tests, and a setup callback writes the files a window has to find in
 * its folder.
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

#include "panel/layout.h"
#include "store/settings_file.h"
#include "tests/support/window/harness.h"
#include "tests/support/window/test_main.h"

namespace tarvik::window {
namespace {

using test::Harness;

struct Place {
  QString name;
  QRect rect;  // a width of -1: sized by its caption, only the position is fixed
};

// Builds the table for one layout: eight controls for each of six joint rows, then the ones below
// them, 76 in all. The two layouts differ only in the sliders' rectangles. Controls that a normal
// run lacks are listed for it too, so that the test can check their absence.
QList<Place> ExpectedPlaces(bool calibration) {
  QList<Place> places;
  for (int k = 1; k <= 6; ++k) {
    // Rows are 24 pixels apart: k = 3 gives r = 48, which puts Label3 at y 56 and Edit11 at y 51.
    const int r = 24 * (k - 1);
    places.append({QStringLiteral("Label%1").arg(k), QRect(6, 8 + r, -1, -1)});
    places.append({QStringLiteral("Edit%1").arg(8 + k), QRect(3, 3 + r, 53, 21)});
    const int first = 5 + 4 * (k - 1);
    places.append({QStringLiteral("SpeedButton%1").arg(first), QRect(57, 1 + r, 23, 22)});
    places.append({QStringLiteral("SpeedButton%1").arg(first + 1), QRect(81, 1 + r, 23, 22)});
    places.append({QStringLiteral("SpeedButton%1").arg(first + 2), QRect(105, 1 + r, 23, 22)});
    places.append({QStringLiteral("SpeedButton%1").arg(first + 3), QRect(129, 1 + r, 22, 22)});
    places.append({QStringLiteral("TrackBar%1").arg(k),
                   calibration ? QRect(153, 3 + r, 202, 25) : QRect(60, 3 + r, 301, 25)});
    places.append({QStringLiteral("Edit%1").arg(k), QRect(k <= 3 ? 363 : 364, 3 + r, 49, 21)});
  }
  places.append({"SpeedButton1", QRect(5, 149, 23, 22)});
  places.append({"SpeedButton2", QRect(5, 172, 23, 22)});
  places.append({"SpeedButton3", QRect(5, 195, 23, 22)});
  places.append({"SpeedButton4", QRect(5, 218, 23, 24)});
  places.append({"ListBox1", QRect(32, 151, 217, 90)});
  places.append({"Label10", QRect(262, 158, -1, -1)});
  places.append({"Edit7", QRect(288, 155, 50, 21)});
  places.append({"Label12", QRect(253, 179, -1, -1)});
  places.append({"ComboBox1", QRect(288, 176, 65, 21)});
  places.append({"Label9", QRect(268, 200, -1, -1)});
  places.append({"Edit15", QRect(288, 197, 34, 21)});
  places.append({"Label8", QRect(265, 220, -1, -1)});
  places.append({"Edit16", QRect(288, 218, 34, 21)});
  places.append({"Image1", QRect(356, 155, 57, 81)});
  // Both images take the same rectangle, since one replaces the other when the connection changes.
  places.append({"Image2", QRect(356, 155, 57, 81)});
  // Number, left and top of each button: a row of seven at y 246 and one of six at y 266, both
  // with a step of 58, which leaves one pixel between buttons 57 wide.
  const QList<std::tuple<int, int, int>> buttons = {
      {13, 6, 246},   {2, 64, 246},  {8, 122, 246}, {9, 180, 246}, {10, 238, 246},
      {7, 296, 246},  {6, 354, 246}, {4, 34, 266},  {5, 92, 266},  {12, 150, 266},
      {11, 208, 266}, {3, 266, 266}, {1, 324, 266}};
  for (const auto& [number, left, top] : buttons) {
    places.append({QStringLiteral("Button%1").arg(number), QRect(left, top, 57, 20)});
  }
  return places;
}

// Controls shown only in the calibration layout.
bool CalibrationOnly(const QString& name) {
  // Matches Edit9 to Edit16, SpeedButton5 to SpeedButton28, Label8 and Label9. Being static, the
  // pattern is built once and not again for every row.
  static const QRegularExpression pattern(
      QStringLiteral("^(Edit(9|1[0-6])|SpeedButton([5-9]|1[0-9]|2[0-8])|Label[89])$"));
  return pattern.match(name).hasMatch() && name != QStringLiteral("Edit7");
}

// Qt Test runs the private slots as tests and feeds a slot from the one of the same name ending in
// _data. As the class is declared in a .cpp file, its Q_OBJECT code comes from the .moc include at
// the end, without which linking fails.
class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsStandWhereTheTableSays_data() {
    QTest::addColumn<bool>("calibration");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    for (const bool calibration : {false, true}) {
      for (const Place& place : ExpectedPlaces(calibration)) {
        const QString row =
            (calibration ? QStringLiteral("calibration/") : QStringLiteral("normal/")) + place.name;
        QTest::newRow(qPrintable(row)) << calibration << place.name << place.rect;
      }
    }
  }
  void controlsStandWhereTheTableSays() {
    QFETCH(bool, calibration);
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    Harness harness(calibration ? std::vector<std::string>{"-k"} : std::vector<std::string>{});
    auto* widget = harness.Find(name);
    // A normal run never shows the calibration controls and so never makes them.
    if (!calibration && CalibrationOnly(name)) {
      QCOMPARE(widget, nullptr);
      return;
    }
    QVERIFY(widget != nullptr);
    // The expected coordinates are relative to the central widget, so a control inside another
    // parent would be compared in the wrong system.
    QCOMPARE(widget->parentWidget(), harness.Window().centralWidget());
    if (rect.width() < 0) {
      QCOMPARE(widget->pos(), rect.topLeft());
    } else {
      QCOMPARE(widget->geometry(), rect);
    }
    // Image2 starts hidden in both layouts. For the rest this comes out true, since the
    // calibration controls of a normal run have already returned above.
    const bool shown =
        name == QStringLiteral("Image2") ? false : calibration || !CalibrationOnly(name);
    QCOMPARE(widget->isVisible(), shown);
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
    QCOMPARE(window.centralWidget()->size(), QSize(416, 289));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.windowType(), Qt::Tool);
    QVERIFY(window.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(window.size().height(), 289 + window.menuBar()->height());
    // As much room left as right, above as below, give or take the frame the platform adds.
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    // Compares the two margins: 432 on the left and 430 on the right differ by 2 and pass. A limit
    // of 4 means at most 2 pixels off the centre. QRect's right() and bottom() are one less than
    // the true edge, but that cancels out here.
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
    // kLayout gives the order to expect. Controls not made, hidden or without tab focus are left
    // out, so one table serves both layouts.
    for (const ControlPlace& place : kLayout) {
      auto* widget = harness.Find(QString::fromLatin1(place.name));
      if (widget != nullptr && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) != 0) {
        expected << widget->objectName();
      }
    }
    // Guards against an empty or nearly empty list, for which front() would be invalid and the
    // comparison below would prove little.
    QVERIFY(expected.size() > 10);
    QCOMPARE(expected.contains(QStringLiteral("Edit15")), calibration);
    QStringList visited;
    QWidget* widget = harness.Find(expected.front());
    // Collects as many names as expected, starting at the first control. The focus chain is a
    // ring, so a control missing from it shows up as a name repeated or out of place rather than
    // as an end.
    while (visited.size() < expected.size()) {
      visited << widget->objectName();
      // The chain also holds hidden widgets, ones that Tab skips and inner parts such as a combo
      // box's line edit. Only named, visible children of the central widget are compared.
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
    for (int k = 1; k <= 6; ++k) {
      auto* label = harness.Find(QStringLiteral("Label%1").arg(k));
      // childAt() returns the topmost visible child, so this fails if the label lies above the
      // field or the field is hidden. Label1 starts at (6, 8), inside Edit9, which spans (3, 3) to
      // (55, 23).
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
        // The tight rectangle covers only the ink, not the line height or side bearings, so it
        // measures what would visibly be cut off.
        const QRect glyphs = widget->fontMetrics().tightBoundingRect(text);
        // Auto-sized labels fit their text exactly; buttons keep a pixel of room on each side.
        const int room = qobject_cast<QLabel*>(widget) != nullptr ? 0 : 2;
        // A button 57 wide takes glyphs up to 55. A failure ends the test at the first such
        // control, and the message names it with its text.
        QVERIFY2(
            glyphs.width() + room <= widget->width() && glyphs.height() + room <= widget->height(),
            qPrintable(widget->objectName() + ": " + text));
        ++checked;
      }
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
                      // The settings must be in the folder before the window reads them. They are
                      // loaded first and stored back with two names changed, so the other fields
                      // keep what LoadOrCreateSettings gave them.
                      TSettingsRecord settings{};
                      LoadOrCreateSettings(folder, settings);
                      SetJointName(settings.JointName[0], "WWWWWWWWWW");
                      SetJointName(settings.JointName[5], "MMMMMMMMMM");
                      StoreSettings(folder, settings);
                    });
    for (const int k : {1, 6}) {
      auto* label = harness.Find<QLabel>(QStringLiteral("Label%1").arg(k));
      // The label keeps the full text; only its width is limited, to 54 pixels from x 6 up to the
      // slider at 60.
      QCOMPARE(label->text().size(), 10);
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
    QCOMPARE(harness.Find("Edit1")->toolTip(), QString());
  }

  // The tooltips follow the panel: a slider's range, the buttons' meaning, and the lower limit's
  // notice as soon as it is typed.
  void tooltipsFollowThePanel() {
    Harness harness({"-k"});
    QCOMPARE(harness.Find("TrackBar1")->toolTip(), QStringLiteral("400..2800"));
    QVERIFY(harness.Find("SpeedButton5")->toolTip().startsWith(QStringLiteral("Min")));
    QCOMPARE(harness.Find("Edit7")->toolTip(),
             QStringLiteral("Frames are sent with base 400, the lower limit at start"));
    auto* lower = harness.Find<QLineEdit>("Edit15");
    // Typing goes in at the cursor, so the old text is selected first to be replaced; otherwise
    // the digits would join it and give another number.
    test::SelectAllIn(lower);
    test::TypeInto(lower, QStringLiteral("1000"));
    QVERIFY2(harness.Find("Edit15")->toolTip().contains(QStringLiteral("base becomes 1000")),
             qPrintable(harness.Find("Edit15")->toolTip()));
    // And at once beside the field, as a failed connect's reason is beside the red square.
    auto* tip = harness.Window().findChild<QLabel*>(QStringLiteral("PassingTip"));
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->text(), harness.Find("Edit15")->toolTip());
  }

  void menuBarHasTheMenusItemsAndShortcuts_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("bold");
    // The values must go in the order of the addColumn calls. The item's name is unique in the
    // table and so names the row.
    const auto row = [](const char* menu, const char* title, const char* item, const char* caption,
                        const QKeySequence& key, bool bold) {
      QTest::newRow(item) << QString(menu) << QString(title) << QString(item) << QString(caption)
                          << key << bold;
    };
    row("F1", "&File", "LoadModels1", "Load Models...", QKeySequence("Ctrl+M"), true);
    row("F1", "&File", "SaveModels1", "Save Models...", QKeySequence("Ctrl+Q"), false);
    row("F1", "&File", "Exit1", "Exit", QKeySequence("Ctrl+X"), false);
    row("Port1", "Port", "Conect1", "Conect", QKeySequence("Ctrl+N"), true);
    row("Port1", "Port", "Disconect1", "Disconect", QKeySequence("Ctrl+S"), false);
    row("Port1", "Port", "PlayFromStart1", "Play from Start", QKeySequence("Ctrl+Shift+P"), false);
    row("Edit17", "&Edit", "op1", "Top", QKeySequence("Ctrl+T"), false);
    row("Edit17", "&Edit", "Delete1", "Delete", QKeySequence("Ctrl+D"), false);
    row("Edit17", "&Edit", "Clear1", "Clear", QKeySequence("Ctrl+L"), false);
    row("Edit17", "&Edit", "Record1", "Record", QKeySequence("Ctrl+R"), true);
    row("Edit17", "&Edit", "ReWrite1", "ReWrite", QKeySequence("Ctrl+W"), false);
    row("Edit17", "&Edit", "PoseTime1", "Pose Time...", QKeySequence(), false);
    row("Edit17", "&Edit", "Insert1", "Insert", QKeySequence("Ctrl+I"), false);
    row("Edit17", "&Edit", "Duplicate1", "Duplicate", QKeySequence("Ctrl+Shift+D"), false);
    row("Edit17", "&Edit", "MoveUp1", "Move Up", QKeySequence("Alt+Up"), false);
    row("Edit17", "&Edit", "MoveDown1", "Move Down", QKeySequence("Alt+Down"), false);
    row("Edit17", "&Edit", "Mirror1", "Mirror", QKeySequence("Ctrl+Shift+M"), false);
    row("Edit17", "&Edit", "MirrorOpposite1", "Mirror Opposite", QKeySequence(), false);
    row("Copy1", "Copy", "CopyOne1", "Copy One", QKeySequence("Ctrl+O"), false);
    row("Copy1", "Copy", "CopyAll1", "Copy All", QKeySequence("Ctrl+A"), true);
    row("Help1", "Help", "About1", "About", QKeySequence("F1"), true);
  }
  void menuBarHasTheMenusItemsAndShortcuts() {
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, key);
    QFETCH(bool, bold);
    Harness harness;
    // Menus and items are looked up by object name, which can differ from the shown title: "F1"
    // carries "&File".
    auto* menuWidget = harness.Window().menuBar()->findChild<QMenu*>(menu);
    QVERIFY(menuWidget != nullptr);
    QCOMPARE(menuWidget->title(), title);
    auto* action = menuWidget->findChild<QAction*>(item);
    QVERIFY(action != nullptr);
    // findChild() only proves that the action is a child of the menu; it has to be in actions() to
    // be shown there.
    QVERIFY(menuWidget->actions().contains(action));
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), key);
    QCOMPARE(action->font().bold(), bold);
  }

  // A bold face whose glyphs are the regular ones on wider advances passes for bold in every font
  // query; only the ink tells.
  void defaultItemsAreDrawnBold() {
    Harness harness;
    auto* menu = harness.Window().menuBar()->findChild<QMenu*>(QStringLiteral("F1"));
    // Draws the same text with the font of the given action and sums the darkness of the pixels,
    // so the two results differ only by font. White adds 0, black 255 and a grey of 200 adds 55.
    const auto ink = [menu](const QAction* action) {
      QImage image(200, 30, QImage::Format_Grayscale8);
      image.fill(Qt::white);
      QPainter painter(&image);
      // The action's font may set only some properties, such as the weight; resolve() takes the
      // rest from the menu.
      painter.setFont(action->font().resolve(menu->font()));
      painter.setPen(Qt::black);
      painter.drawText(5, 20, QStringLiteral("Load Models..."));
      painter.end();
      qint64 sum = 0;
      for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
          sum += 255 - line[x];
        }
      }
      return sum;
    };
    const qint64 bold = ink(menu->findChild<QAction*>(QStringLiteral("LoadModels1")));
    const qint64 regular = ink(menu->findChild<QAction*>(QStringLiteral("SaveModels1")));
    // Asks for at least 1.2 times the ink, in whole numbers: 50000 regular needs 60000 bold.
    QVERIFY2(bold * 10 >= regular * 12,
             qPrintable(QStringLiteral("ink %1 bold, %2 regular").arg(bold).arg(regular)));
  }

  void menusComeInOrder() {
    Harness harness;
    QStringList titles;
    for (QAction* action : harness.Window().menuBar()->actions()) {
      titles << action->text();
    }
    QCOMPARE(titles, QStringList({"&File", "Port", "&Edit", "Copy", "Help"}));
  }

  void looks() {
    // Two lines in TMP fill the list box, because the row checks below measure its second row.
    Harness harness({}, [](const std::filesystem::path& folder) {
      std::ofstream(folder / "TMP", std::ios::binary) << "664, 1428,\r\n1600,\r\n";
    });
    auto* field = harness.Find<QLineEdit>("Edit1");
    // QFontInfo reports the font actually used, where QFont would only repeat what was asked for,
    // so a substitute is noticed.
    QCOMPARE(QFontInfo(field->font()).pixelSize(), 11);
    // The family can be checked only where this font file is installed; elsewhere the size check
    // has to do.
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
    // Row 1 starting at 13 with a height of 13 means that row 0 fills 0 to 12 with no gap between
    // rows.
    QCOMPARE(list->visualRect(list->model()->index(1, 0)).height(), 13);
    QCOMPARE(list->visualRect(list->model()->index(1, 0)).top(), 13);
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
