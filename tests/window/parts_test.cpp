/*
 * Checks small parts of the window layer one at a time: the list of port names, the stop signals,
 * the pose list's model, the guard for menu keys, and the drawn pictures, arrows and fonts. Each
 * slot builds its own folder, lines or widgets and compares what the part gives back with values
 * written out here. The model tests go further and put a real view on the model, because what
 * matters there is how often and how much a view asks for.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/window/test_main.h"
#include "window/look.h"
#include "window/port_names.h"
#include "window/pose_list_model.h"
#include "window/shortcut_guard.h"
#include "window/stop_signals.h"

namespace tarvik::window {
namespace {

namespace fs = std::filesystem;

// The temporary stream is closed at the end of the statement, so the file exists with its one byte
// on return. The parent folder must exist already: a failed open is silent.
void Touch(const fs::path& path) { std::ofstream(path).put('x'); }

// QtTest calls the private slots in the order they are declared, and takes a slot ending in _data
// as the source of rows for its namesake. The class is defined in a .cpp, so the .moc file has to
// be included at the end.
class PartsTest : public QObject {
  Q_OBJECT

 private slots:
  void portNamesOfferPluggedDevicesAndFolderLinks() {
    QTemporaryDir dir;
    const fs::path dev = dir.filePath("dev").toStdString();
    const fs::path program = dir.filePath("program").toStdString();
    fs::create_directories(dev / "serial" / "by-id");
    fs::create_directories(program);
    // USB1 is made before USB0, yet USB0 is expected first. The last three names must not be
    // offered at all.
    for (const char* name : {"ttyUSB1", "ttyUSB0", "ttyACM0", "tty0", "ttyS0", "null"}) {
      Touch(dev / name);
    }
    // The link is expected under its own path although its target, ttyUSB0, is listed too: two
    // names for one device both stay.
    fs::create_symlink(dev / "ttyUSB0", dev / "serial" / "by-id" / "usb-FTDI_FT232R-if00");
    // A link in the program folder is offered by its bare name, COM3. The plain files beside it,
    // config.dt and TMP, are not ports.
    fs::create_symlink(dev / "ttyACM0", program / "COM3");
    Touch(program / "config.dt");
    Touch(program / "TMP");

    const auto d = QString::fromStdString(dev.string());
    QCOMPARE(PresentPortNames(program, dev),
             QStringList({d + "/ttyUSB0", d + "/ttyUSB1", d + "/ttyACM0",
                          d + "/serial/by-id/usb-FTDI_FT232R-if00", "COM3"}));
    // Folders that do not exist give an empty list, not an exception.
    QCOMPARE(PresentPortNames(program / "missing", dev / "missing"), QStringList());
  }

  void stopSignalsArriveOnTheEventLoop_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
  }
  void stopSignalsArriveOnTheEventLoop() {
    QFETCH(int, number);
    StopSignals signals_;
    // Checked before anything is raised: without a handler, the default action of these signals
    // would end the test process itself. The trailing underscore in the name avoids Qt's `signals`
    // macro.
    QVERIFY(signals_.Installed());
    QSignalSpy requested(&signals_, &StopSignals::Requested);
    // Two before the loop runs ask for one stop.
    QCOMPARE(std::raise(number), 0);
    QCOMPARE(std::raise(number), 0);
    QVERIFY(requested.wait(2000));
    QCOMPARE(requested.size(), 1);
    QCOMPARE(requested.at(0).at(0).toInt(), number);
  }

  // The model is told after the fact; what the view then shows must be the source's lines.
  void poseListModelFollowsItsSource() {
    // Declared before the model because the model's callbacks refer to it, so it must outlive the
    // model.
    std::vector<std::string> lines{"a", "b"};
    PoseListModel model(
        [&] { return static_cast<int>(lines.size()); },
        [&](int i) -> const std::string& { return lines.at(static_cast<std::size_t>(i)); }, 13,
        nullptr);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const auto shown = [&] {
      QStringList texts;
      for (int r = 0; r < model.rowCount(); ++r) {
        texts << model.index(r).data().toString();
      }
      return texts;
    };

    // Windows-1251 bytes, one for each letter: the five of them must come out as the five letters
    // of "Бедро".
    lines.emplace_back("\xc1\xe5\xe4\xf0\xee");
    model.Sync();
    QCOMPARE(shown(), QStringList({"a", "b", "Бедро"}));
    QCOMPARE(inserted.size(), 1);

    // Three lines become two, and Sync is not told which one went. Row 0 must now read "b", and
    // the view hears of one removal.
    lines.erase(lines.begin());
    model.Sync();
    QCOMPARE(shown(), QStringList({"b", "Бедро"}));
    QCOMPARE(removed.size(), 1);

    // Emptying the list is expected as a model reset, not as a removal of rows.
    lines.clear();
    model.Sync();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(reset.size(), 1);
  }

  // A million lines: the uniform-height view must not ask the model for every line.
  void bigListIsDrawnFromVisibleRowsOnly() {
    std::vector<std::string> lines(1'000'000, "664, 1428, 1414, 1407, 2070, 2178,");
    int asked = 0;
    PoseListModel model([&] { return static_cast<int>(lines.size()); },
                        [&](int i) -> const std::string& {
                          ++asked;
                          return lines.at(static_cast<std::size_t>(i));
                        },
                        13, nullptr);
    QListView view;
    view.setUniformItemSizes(true);
    view.resize(217, 90);
    view.setModel(&model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Drawing at the far end as well makes the count cover a jump across the whole list, not just
    // the first screenful.
    view.scrollToBottom();
    view.grab();
    QVERIFY2(asked < 1000, qPrintable(QString::number(asked)));
    QCOMPARE(view.indexAt(QPoint(5, 5)).isValid(), true);
  }

  // A hand-edited file can hold one enormous line; every repaint would convert and lay out all of
  // it, although the view shows no more than its width. The line itself stays whole.
  void aVeryLongLineIsDrawnOnlyAsFarAsItCanBeSeen() {
    constexpr std::size_t kLong = 10'000'000;
    std::vector<std::string> lines{"664, 1428, 1414, 1407, 2070, 2178,", std::string(kLong, '7')};
    PoseListModel model(
        [&] { return static_cast<int>(lines.size()); },
        [&](int i) -> const std::string& { return lines.at(static_cast<std::size_t>(i)); }, 13,
        nullptr);
    QListView view;
    view.setUniformItemSizes(true);
    view.resize(217, 90);
    view.setModel(&model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.grab();

    QCOMPARE(model.index(0).data().toString(), QString::fromLatin1(lines[0]));
    const QString shown = model.index(1).data().toString();
    QVERIFY2(shown.size() <= PoseListModel::kLongestShownLine,
             qPrintable(QString::number(shown.size())));
    // The lower bound on the cut: with more characters than the view has pixels across, the cut
    // end stays out of sight as long as a digit is at least one pixel wide.
    QVERIFY(shown.size() > view.viewport()->width());
    // The shown text is a plain beginning of the line, with no ellipsis or other mark added.
    QVERIFY(shown == QString(shown.size(), QLatin1Char('7')));
    QCOMPARE(lines[1].size(), kLong);
  }

  // Menu keys run the window's action even in a field; other editing keys stay the field's.
  void menuKeysWinOverFields() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(QStringLiteral("1600"), &window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->addItem(QStringLiteral("9600"));
    layout->addWidget(field);
    layout->addWidget(combo);
    auto* exit = new QAction(&window);
    // Ctrl+X is also a line edit's own key for cutting, so the field and the action compete for
    // it.
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    window.addAction(exit);
    ShortcutGuard guard([](const Key& key) { return key == Ctrl('X'); }, &window);
    guard.Guard(field);
    guard.Guard(combo);
    QSignalSpy triggered(exit, &QAction::triggered);
    window.show();
    // Shortcuts only fire in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    for (QLineEdit* edit : {field, combo->lineEdit()}) {
      const QString before = edit->text();
      edit->setFocus();
      // With everything selected, a cut would empty the field, so unchanged text proves that the
      // field did not act on the key.
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
      QCOMPARE(edit->text(), before);
      // Ctrl+Z is no menu key: the field's own undo still works after a typed character.
      edit->end(false);
      // Typing turns "1600" into "16007", and the undo must bring back "1600".
      QTest::keyClick(edit, Qt::Key_7);
      QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(edit->text(), before);
    }
    // One trigger for each of the two fields.
    QCOMPARE(triggered.size(), 2);
  }

  void picturesAreFilledGlossySquares() {
    for (const auto& [pixmap, red] :
         {std::pair{RedSquare(), true}, std::pair{GreenSquare(), false}}) {
      QCOMPARE(pixmap.size(), QSize(kPictureSize, kPictureSize));
      // Sampled at three quarters of the height, away from the lighter top.
      const QColor centre = pixmap.toImage().pixelColor(kPictureSize / 2, kPictureSize * 3 / 4);
      QVERIFY(red ? centre.red() > 2 * centre.green() : centre.green() > 2 * centre.red());
      // The sheen makes the top lighter than the bottom.
      const QColor top = pixmap.toImage().pixelColor(kPictureSize / 2, 6);
      QVERIFY(top.lightness() > centre.lightness());
    }
  }

  // The program's style draws the arrow itself instead of reading Fusion's image file.
  void menuBarOverflowArrowIsDrawnByTheStyle() {
    for (const auto& [icon, orientation] :
         {std::pair{QStyle::SP_ToolBarHorizontalExtensionButton, Qt::Horizontal},
          std::pair{QStyle::SP_ToolBarVerticalExtensionButton, Qt::Vertical}}) {
      const QImage arrow = QApplication::style()->standardIcon(icon).pixmap(16).toImage();
      QCOMPARE(arrow, ExtensionArrow(orientation).pixmap(16).toImage());
      int inked = 0;
      for (int y = 0; y < arrow.height(); ++y) {
        for (int x = 0; x < arrow.width(); ++x) {
          // Counts the pixels that are more than half opaque.
          inked += arrow.pixelColor(x, y).alpha() > 128 ? 1 : 0;
        }
      }
      // Of 16 x 16 = 256 pixels, more than 10 but fewer than half must be inked: neither an empty
      // picture nor a filled block passes.
      QVERIFY2(inked > 10 && inked < 128, qPrintable(QString::number(inked)));
    }
    // Without this, one picture used for both directions would pass the loop.
    QVERIFY(ExtensionArrow(Qt::Horizontal).pixmap(16).toImage() !=
            ExtensionArrow(Qt::Vertical).pixmap(16).toImage());
  }

  void fontsHaveTheirPixelSizes() {
    LoadFonts();
    // QFontInfo reports the font actually matched, not the one asked for, so a substitute of
    // another size would show here.
    QCOMPARE(QFontInfo(UiFont()).pixelSize(), 11);
    QCOMPARE(QFontInfo(ModeButtonFont()).pixelSize(), 19);
    // The family depends on what is installed, so it is checked only where Wine's Tahoma file is
    // present; the sizes must hold everywhere.
    if (fs::exists("/usr/share/wine/fonts/tahoma.ttf")) {
      QCOMPARE(QFontInfo(UiFont()).family(), QStringLiteral("Tahoma"));
    }
  }
};

TARVIK_WINDOW_TEST(PartsTest);

}  // namespace
}  // namespace tarvik::window

#include "parts_test.moc"
