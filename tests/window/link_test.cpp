/*
 * Runs the main window against a simulated robot on a pseudo-serial line and checks the exact
 * bytes that arrive. A test first prepares the program folder with the line's link and, where
 * needed, a list of poses, then starts the window, connects with Button4 or a double-click, and
 * acts through mouse, keys and dialogs. WaitForFrames collects the answer while the event loop
 * runs, so the window's timers go on firing. Connecting, automatic and step mode, playing the
 * list, pose times and disconnecting are covered this way.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/robot_end.h"
#include "tests/support/window/harness.h"
#include "tests/support/window/test_main.h"

namespace tarvik::window {
namespace {

using test::DoubleClick;
using test::Harness;
using test::ModalAnswerer;

namespace fs = std::filesystem;

// The robot's end of the line, linked as "COM3" in the program folder, so the program opens it by
// the port field's design text; the program's is the only descriptor on the terminal.
std::unique_ptr<test::RobotEnd> RobotAt(const fs::path& programFolder) {
  // Called from the harness's folder callback, because the link must be there before the window
  // connects. The tests declare the pointer ahead of the Harness, so the window is destroyed first
  // and the robot's end outlives it.
  auto robot = std::make_unique<test::RobotEnd>(programFolder);
  robot->ReleaseTerminal();
  return robot;
}

// The two poses lie at the ends of the sliders' range, so their frames are easy to tell apart: 400
// is sent as "AA" and 2800 as "uI" for each of the six values. The stream is a temporary and is
// closed by the end of the statement, before the window reads the file.
void WriteReplayLines(const fs::path& folder) {
  std::ofstream(folder / "TMP", std::ios::binary) << "400, 400, 400, 400, 400, 400,\r\n"
                                                  << "2800, 2800, 2800, 2800, 2800, 2800,\r\n";
}

// Collects what arrives until `frames` whole frames are there (or time runs out).
std::string WaitForFrames(test::RobotEnd& robot, std::size_t frames) {
  std::string received;
  (void)QTest::qWaitFor(
      [&] {
        // Reading takes the bytes off the line, so each poll adds to what came before.
        received += robot.ReadAvailable();
        // A frame is 13 bytes: two characters for each of six sliders and a closing "@". Two
        // frames are complete at 26 bytes.
        return received.size() >= frames * 13;
      },
      5000);
  // On a timeout this returns what did arrive, and the caller's comparison fails showing it. Bytes
  // beyond the wanted frames are returned too, so an unexpected extra frame is not hidden.
  return received;
}

// The darkest grey drawn inside a field, away from its frame: its text's colour.
int DarkestInk(QWidget* widget) {
  // grab() renders the widget as it is drawn now, including its disabled look, which the palette
  // alone would not show.
  const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
  // Starts at white, which is also the result for a field too small to have an inside.
  int darkest = 255;
  // Three pixels are left out on every side, or a dark frame would be taken for text.
  for (int y = 3; y < image.height() - 3; ++y) {
    const uchar* line = image.constScanLine(y);
    for (int x = 3; x < image.width() - 3; ++x) {
      darkest = std::min<int>(darkest, line[x]);
    }
  }
  return darkest;
}

// Apart from the pose time test, which needs no connection, each test has its own robot and
// window. In the frames, the first pair of characters belongs to TrackBar1 and the last to
// TrackBar6. "XE" is the pair sent for a slider nobody has moved.
class LinkTest : public QObject {
  Q_OBJECT

 private slots:
  void autoModeSendsEachNewPoseOnTheNextTick() {
    std::unique_ptr<test::RobotEnd> robot;
    Harness harness({}, [&](const fs::path& folder) { robot = RobotAt(folder); });
    QVERIFY(robot->Controller() >= 0);
    // No mode is chosen first: a fresh window sends by itself. The step tests have to click
    // SpeedButton2 to stop that.
    QTest::mouseClick(harness.Find("Button4"), Qt::LeftButton);
    QVERIFY(harness.Find("Image2")->isVisible());
    QVERIFY(!harness.Find("Image1")->isVisible());
    QVERIFY(!harness.Find("Edit7")->isEnabled());
    QVERIFY(!harness.Find("ComboBox1")->isEnabled());

    // The starting pose goes out on connecting, without any slider having been moved.
    QCOMPARE(WaitForFrames(*robot, 1), std::string("XEXEXEXEXEXE@"));
    auto* slider = harness.Find<QSlider>("TrackBar1");
    slider->setFocus(Qt::OtherFocusReason);
    // End takes the first slider to 2800, so the first pair alone changes, from "XE" to "uI".
    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(WaitForFrames(*robot, 1), std::string("uIXEXEXEXEXE@"));
    // An unchanged pose is not sent again, tick after tick.
    QTest::qWait(3 * harness.Form().Timer1.Interval());
    QCOMPARE(robot->ReadAvailable(), std::string());
  }

  // Disabled while connected, and drawn so: grey text, not the black of a field one can type in.
  void connectedPortFieldAndSpeedBoxLookDisabled() {
    std::unique_ptr<test::RobotEnd> robot;
    Harness harness({}, [&](const fs::path& folder) { robot = RobotAt(folder); });
    auto* port = harness.Find<QLineEdit>("Edit7");
    QLineEdit* speed = harness.Find<QComboBox>("ComboBox1")->lineEdit();
    // Out of 255, enabled text must be at most 32. Disabled text must lie between 80 and 144, so a
    // slight change of shade is not enough to pass.
    constexpr int kBlackish = 0x20;
    QVERIFY(DarkestInk(port) <= kBlackish);
    QVERIFY(DarkestInk(speed) <= kBlackish);
    QTest::mouseClick(harness.Find("Button4"), Qt::LeftButton);
    QVERIFY(harness.Form().PortUnit.PortConnected);
    for (QWidget* widget : {static_cast<QWidget*>(port), static_cast<QWidget*>(speed)}) {
      QVERIFY(!widget->isEnabled());
      QVERIFY2(DarkestInk(widget) >= 0x50, qPrintable(widget->objectName()));
      // Still readable on the grey.
      QVERIFY(DarkestInk(widget) <= 0x90);
    }
    // Disconnecting has to bring the black text back, not just enable the field.
    QTest::mouseClick(harness.Find("Button5"), Qt::LeftButton);
    QVERIFY(DarkestInk(port) <= kBlackish);
  }

  // Each move of a slider refreshes the window; a refresh that restarted the send timer would
  // hold every tick back until the user let go.
  void aDragSendsOnEveryTickWhileItGoesOn() {
    std::unique_ptr<test::RobotEnd> robot;
    Harness harness({}, [&](const fs::path& folder) { robot = RobotAt(folder); });
    QTest::mouseClick(harness.Find("Button4"), Qt::LeftButton);
    QCOMPARE(WaitForFrames(*robot, 1), std::string("XEXEXEXEXEXE@"));
    auto* slider = harness.Find<QSlider>("TrackBar1");
    const int interval = harness.Form().Timer1.Interval();
    // With one move every 20 ms this lasts five timer intervals: an interval of 100 ms gives 25
    // moves in 500 ms.
    const int moves = 5 * interval / 20;
    std::string during;
    for (int i = 1; i <= moves; ++i) {
      // Every move sets a new value, because an unchanged pose would not be sent and the test
      // would blame the timer for it.
      slider->setValue(slider->minimum() + i);
      QTest::qWait(20);
      // Read during the drag and not after it, so frames sent once the slider rests do not count.
      during += robot->ReadAvailable();
    }
    // About five ticks fit into the drag; asking for two frames leaves room for a slow machine. A
    // timer restarted every 20 ms would deliver none.
    QVERIFY2(during.size() >= std::size_t{2} * 13,
             "the pose reached the line only once the drag had ended");
  }

  void stepModeSendsOnCommandAndReplaysLines() {
    std::unique_ptr<test::RobotEnd> robot;
    Harness harness({}, [&](const fs::path& folder) {
      robot = RobotAt(folder);
      WriteReplayLines(folder);
    });
    // Step mode is chosen before connecting, or the starting pose would go out and spoil the check
    // for silence below.
    QTest::mouseClick(harness.Find("SpeedButton2"), Qt::LeftButton);
    QTest::mouseClick(harness.Find("Button4"), Qt::LeftButton);
    auto* slider = harness.Find<QSlider>("TrackBar6");
    slider->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(slider, Qt::Key_Home);
    QTest::qWait(3 * harness.Form().Timer1.Interval());
    // Neither the connection nor the moved slider may send anything in step mode, even after three
    // intervals.
    QCOMPARE(robot->ReadAvailable(), std::string());

    QTest::mouseClick(harness.Find("SpeedButton4"), Qt::LeftButton);
    // The slider moved earlier shows up now: Home took TrackBar6 to 400, so the last pair is "AA".
    QCOMPARE(WaitForFrames(*robot, 1), std::string("XEXEXEXEXEAA@"));

    // A double-click on a line replays it and moves the sliders there.
    auto* list = harness.Find<QListView>("ListBox1");
    // Visual rectangles are in the viewport's coordinates, and the viewport is what receives the
    // list's mouse events.
    DoubleClick(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    QCOMPARE(WaitForFrames(*robot, 1), std::string("AAAAAAAAAAAA@"));
    // One slider and one field stand for all six; the frame above has already shown the whole
    // pose.
    QCOMPARE(harness.Find<QSlider>("TrackBar3")->value(), 400);
    QCOMPARE(harness.Find<QLineEdit>("Edit3")->text(), QStringLiteral("400"));

    // ">" replays the selected line.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    QTest::mouseClick(harness.Find("SpeedButton3"), Qt::LeftButton);
    QCOMPARE(WaitForFrames(*robot, 1), std::string("uIuIuIuIuIuI@"));
    QCOMPARE(harness.Find<QSlider>("TrackBar1")->value(), 2800);
  }

  // The dialog sets the pace, Ctrl+P in a field plays the list through an in-between pose, and
  // the window goes on serving events meanwhile.
  void playSendsTheListAtThePaceOfItsSettings() {
    std::unique_ptr<test::RobotEnd> robot;
    Harness harness({}, [&](const fs::path& folder) {
      robot = RobotAt(folder);
      WriteReplayLines(folder);
    });
    QTest::mouseClick(harness.Find("SpeedButton2"), Qt::LeftButton);
    QTest::mouseClick(harness.Find("Button4"), Qt::LeftButton);
    {
      // Has to exist before the action is triggered: trigger() does not return until the modal
      // dialog is closed, so the answers must come from inside its event loop.
      ModalAnswerer answerer([](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Play Settings"));
        dialog->findChild<QSpinBox*>(QStringLiteral("PlayDefaultTime"))->setValue(60);
        auto* easing = dialog->findChild<QComboBox*>(QStringLiteral("PlayEasing"));
        // In-between frames are on in a new folder; the easing goes with them.
        QVERIFY(easing->isEnabled());
        auto* inBetween = dialog->findChild<QCheckBox*>(QStringLiteral("PlayInBetween"));
        // Switched off and on again to see the easing follow in both directions, and left on for
        // the play below.
        inBetween->setChecked(false);
        QVERIFY(!easing->isEnabled());
        inBetween->setChecked(true);
        QVERIFY(easing->isEnabled());
        easing->setCurrentIndex(1);
        // Accepting takes over the values and closes the dialog; otherwise trigger() would never
        // return.
        static_cast<QDialog*>(dialog)->accept();
      });
      harness.Window().findChild<QAction*>(QStringLiteral("PlaySettings1"))->trigger();
      // Proves that the dialog did appear. Without it, the checks in the callback would be skipped
      // silently.
      QCOMPARE(answerer.others, 1);
    }
    // The dialog's choices in the form's own terms: 60 ms, in-between frames on, and the easing at
    // index 1, which is kEaseInOut.
    QCOMPARE(harness.Form().PlayConfig, (PlaySettings{60, true, Easing::kEaseInOut, false}));

    auto* play = harness.Window().findChild<QAction*>(QStringLiteral("Play1"));
    // Shortcuts belong to the active window; after a dialog, the window manager gives it back.
    QApplication::setActiveWindow(&harness.Window());
    auto* field = harness.Find<QLineEdit>("Edit1");
    field->setFocus(Qt::OtherFocusReason);
    // The key goes to a text field on purpose, as the shortcut has to work while one has the
    // focus.
    QTest::keySequence(field, QKeySequence(QStringLiteral("Ctrl+P")));
    QVERIFY(play->isChecked());
    // At 9600 baud four frames fit into each 60 ms move, from the sliders to the first line and
    // on to the second; each move ends at its line's pose.
    const std::string frames = WaitForFrames(*robot, 8);
    QCOMPARE(frames.size(), std::size_t{8} * 13);
    // Frames count from 0, so frame 3 ends the first move and frame 7 the second.
    QCOMPARE(frames.substr(std::size_t{3} * 13, 13), std::string("AAAAAAAAAAAA@"));
    // Frame 5 is the second of four, halfway from 400 to 2800. The easing is symmetric, so half
    // the time is half the way: 1600, the same "XE" as in the starting pose.
    QCOMPARE(frames.substr(std::size_t{5} * 13, 13), std::string("XEXEXEXEXEXE@"));
    QCOMPARE(frames.substr(std::size_t{7} * 13, 13), std::string("uIuIuIuIuIuI@"));
    // The action is unchecked some time after the last frame has arrived, so this is retried
    // instead of checked once.
    QTRY_VERIFY(!play->isChecked());
    QCOMPARE(harness.Find<QSlider>("TrackBar1")->value(), 2800);
    auto* list = harness.Find<QListView>("ListBox1");
    // The selection has moved along with the play and rests on the last line.
    QCOMPARE(list->selectionModel()->selectedRows().constFirst().row(), 1);
  }

  void playFromStartTakesTheFirstLineWhateverIsSelected() {
    std::unique_ptr<test::RobotEnd> robot;
    Harness harness({}, [&](const fs::path& folder) {
      robot = RobotAt(folder);
      WriteReplayLines(folder);
    });
    QTest::mouseClick(harness.Find("SpeedButton2"), Qt::LeftButton);
    QTest::mouseClick(harness.Find("Button4"), Qt::LeftButton);
    // Without in-between frames each line gives a single frame, so the order of the lines can be
    // read directly from the bytes.
    harness.Form().PlayConfig = PlaySettings{40, false, Easing::kLinear, false};
    auto* list = harness.Find<QListView>("ListBox1");
    // Selects the second line, so that a play starting at the selection would send the "uI" frame
    // first and fail.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    auto* field = harness.Find<QLineEdit>("Edit1");
    field->setFocus(Qt::OtherFocusReason);
    QTest::keySequence(field, QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    QCOMPARE(WaitForFrames(*robot, 2), std::string("AAAAAAAAAAAA@uIuIuIuIuIuI@"));
  }

  // The dialog shows the line's time, or the default it takes, and the length as it is typed.
  void poseTimeSetsTheSelectedLinesTime() {
    // No robot here: a line's time can be edited without a connection.
    Harness harness({}, [&](const fs::path& folder) { WriteReplayLines(folder); });
    auto* list = harness.Find<QListView>("ListBox1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    {
      ModalAnswerer answerer([](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Pose Time"));
        auto* length = dialog->findChild<QLabel*>(QStringLiteral("PoseTimeLength"));
        // Neither line has a time of its own, so both take the default: 2 * 500 ms is 1 s.
        QCOMPARE(length->text(), QStringLiteral("2 poses, 1 s"));
        auto* useDefault = dialog->findChild<QCheckBox*>(QStringLiteral("PoseTimeDefault"));
        QCOMPARE(useDefault->text(), QStringLiteral("&Default time (500 ms)"));
        QVERIFY(useDefault->isChecked());
        auto* time = dialog->findChild<QSpinBox*>(QStringLiteral("PoseTimeMs"));
        QVERIFY(!time->isEnabled());
        useDefault->setChecked(false);
        QVERIFY(time->isEnabled());
        time->setValue(900);
        // The new time counts for the selected line alone: 500 + 900 = 1400 ms.
        QCOMPARE(length->text(), QStringLiteral("2 poses, 1.4 s"));
        dialog->findChild<QCheckBox*>(QStringLiteral("PoseTimeAllLines"))->setChecked(true);
        // With all lines chosen it is 2 * 900 = 1800 ms. The length changes before anything is
        // accepted.
        QCOMPARE(length->text(), QStringLiteral("2 poses, 1.8 s"));
        // Taken back before accepting, so the time is applied to the selected line.
        dialog->findChild<QCheckBox*>(QStringLiteral("PoseTimeAllLines"))->setChecked(false);
        static_cast<QDialog*>(dialog)->accept();
      });
      harness.Window().findChild<QAction*>(QStringLiteral("PoseTime1"))->trigger();
      QCOMPARE(answerer.others, 1);
    }
    // A line's own time is stored as a seventh value after the six positions. The form's text and
    // the list's model are checked separately, since the view could lag behind.
    QCOMPARE(harness.Form().ListBox1.Line(1),
             std::string_view("2800, 2800, 2800, 2800, 2800, 2800, 900,"));
    QCOMPARE(list->model()->index(1, 0).data().toString(),
             QStringLiteral("2800, 2800, 2800, 2800, 2800, 2800, 900,"));
  }

  void playStopsOnCtrlPAgain() {
    std::unique_ptr<test::RobotEnd> robot;
    Harness harness({}, [&](const fs::path& folder) {
      robot = RobotAt(folder);
      WriteReplayLines(folder);
    });
    QTest::mouseClick(harness.Find("SpeedButton2"), Qt::LeftButton);
    QTest::mouseClick(harness.Find("Button4"), Qt::LeftButton);
    // The last value makes the play start over at the end of the list. Two lines without
    // in-between frames would otherwise give two frames, and the third one awaited below would
    // never come.
    harness.Form().PlayConfig = PlaySettings{40, false, Easing::kLinear, true};
    auto* field = harness.Find<QLineEdit>("Edit1");
    field->setFocus(Qt::OtherFocusReason);
    QTest::keySequence(field, QKeySequence(QStringLiteral("Ctrl+P")));
    QCOMPARE(WaitForFrames(*robot, 3).size(), std::size_t{3} * 13);
    QTest::keySequence(field, QKeySequence(QStringLiteral("Ctrl+P")));
    // Checked without any waiting, so the stop has to take effect within the key press.
    QVERIFY(!harness.Form().Playing());
    (void)robot->ReadAvailable();  // what came before the stop
    // Five times the 40 ms pace: a play still running would have sent several frames by then.
    QTest::qWait(5 * 40);
    QCOMPARE(robot->ReadAvailable(), std::string());
  }

  void disconnectFromEveryTrigger_data() {
    // Holds an object name or a key sequence; the test body decides which by comparing the text.
    QTest::addColumn<QString>("trigger");
    QTest::newRow("Button5") << "Button5";
    QTest::newRow("Ctrl+S") << "Ctrl+S";
    QTest::newRow("double-click Image2") << "Image2";
  }
  void disconnectFromEveryTrigger() {
    QFETCH(QString, trigger);
    std::unique_ptr<test::RobotEnd> robot;
    Harness harness({}, [&](const fs::path& folder) { robot = RobotAt(folder); });
    // Connecting by a double-click on the red picture, too.
    DoubleClick(harness.Find("Image1"));
    QVERIFY(harness.Form().PortUnit.PortConnected);
    // Waits for the first frame so that the disconnect ends a link that has really carried data.
    QCOMPARE(WaitForFrames(*robot, 1), std::string("XEXEXEXEXEXE@"));

    if (trigger == QStringLiteral("Image2")) {
      DoubleClick(harness.Find("Image2"));
    } else if (trigger == QStringLiteral("Ctrl+S")) {
      auto* field = harness.Find<QLineEdit>("Edit1");
      field->setFocus(Qt::OtherFocusReason);
      QTest::keySequence(field, QKeySequence(trigger));
    } else {
      // The trigger is taken as the name of a button, so a row for another button needs no further
      // code.
      QTest::mouseClick(harness.Find(trigger), Qt::LeftButton);
    }
    // The three triggers must leave the same state: the red picture back in place of the other
    // one, and the port field open for typing.
    QVERIFY(!harness.Form().PortUnit.PortConnected);
    QVERIFY(harness.Find("Image1")->isVisible());
    QVERIFY(!harness.Find("Image2")->isVisible());
    QVERIFY(harness.Find("Edit7")->isEnabled());
    // The picture's tooltip gives the reason of a failed connect. A disconnect the user asked for
    // is no failure and leaves it empty.
    QCOMPARE(harness.Find<QLabel>("Image1")->toolTip(), QString());
  }
};

TARVIK_WINDOW_TEST(LinkTest);

}  // namespace
}  // namespace tarvik::window

#include "link_test.moc"
