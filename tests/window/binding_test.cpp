/*
 * Drives the main window the way a user does, with synthetic clicks and keys on widgets found by
 * their object names, then checks that the widgets, the form behind them and the files on disk
 * agree. Each test starts its own Harness, which can take start arguments and a function that
 * fills the program folder before the program reads it. Trigger turns one string of a test table
 * into a click or a key press, so a button and its shortcut share one expected result. A
 * ModalAnswerer records the boxes and works the dialogs; it has to exist before the action that
 * brings one up.
 */
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSlider>
#include <QStringListModel>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "base/version.h"
#include "tests/support/file_bytes.h"
#include "tests/support/window/harness.h"
#include "tests/support/window/test_main.h"
#include "window/ansi_text.h"

namespace tarvik::window {
namespace {

using test::DoubleClick;
using test::Harness;
using test::ModalAnswerer;
using test::SeenBox;
using test::SelectAllIn;
using test::TypeInto;

namespace fs = std::filesystem;

// What recording writes while the sliders still stand where a fresh start puts them, 1600 on all
// six joints. The comma after the last value belongs to the text.
constexpr const char* kPose = "1600, 1600, 1600, 1600, 1600, 1600,";
// Each line repeats a digit of its own, so a row that was moved, copied or deleted can be told
// from its text alone.
constexpr const char* kLine0 = "1, 1, 1, 1, 1, 1,";
constexpr const char* kLine1 = "2, 2, 2, 2, 2, 2,";
// Any text can stand in the list; this one is Cyrillic in the files' single-byte code page.
constexpr const char* kLine2 = "3, 3, 3, 3, 3, 3, Поза";

// Fills the list that the window shows after its start, which comes from TMP. ToAnsi's result is
// dereferenced unchecked, so the text put here must have a form in the single-byte code page.
void WriteThreeLines(const fs::path& folder) {
  // The temporary stream closes at the end of the statement, so the whole file is on disk before
  // the function returns and the program starts reading.
  std::ofstream(folder / "TMP", std::ios::binary) << kLine0 << "\r\n"
                                                  << kLine1 << "\r\n"
                                                  << *ToAnsi(QString::fromUtf8(kLine2)) << "\r\n";
}

// Reads the lines from the view's model and not from the form's ListBox1, so a test can tell a
// change in the form from one that also reached the screen.
QStringList ShownLines(QListView* list) {
  QStringList lines;
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    lines << list->model()->index(row, 0).data().toString();
  }
  return lines;
}

// Gives -1 when no row is selected, the same value ItemIndex() has then, so one expected number
// serves for both. Of several selected rows it would report just the first in the selection's
// order.
int ShownSelection(QListView* list) {
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.constFirst().row();
}

// visualRect answers in the viewport's coordinates, which is why the click goes to the viewport
// and not to the list. The row must be scrolled into view, or the centre lies outside what can be
// clicked.
void ClickLine(QListView* list, int row) {
  const QRect line = list->visualRect(list->model()->index(row, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
}

// The result of findChild is used unchecked, so call it just for a dialog known to have a LookIn
// field, as the model file dialogs do.
QString DialogFolder(QWidget* dialog) {
  return dialog->findChild<QLineEdit*>(QStringLiteral("LookIn"))->text();
}

// A trigger is a widget's name, clicked, or a key sequence pressed inside the focused Edit1.
void Trigger(Harness& harness, const QString& trigger) {
  // A string that matches no widget below the central widget, such as "Ctrl+W" or "F1", goes on to
  // the key path. Menu items are actions and not widgets, so their names are not found here.
  if (auto* widget = harness.Window().centralWidget()->findChild<QWidget*>(trigger)) {
    QTest::mouseClick(widget, Qt::LeftButton);
    return;
  }
  // Shortcuts belong to the active window; after a dialog, the window manager gives it back.
  QApplication::setActiveWindow(&harness.Window());
  // The keys go through a text field on purpose. A line edit has uses of its own for Ctrl+A,
  // Ctrl+X or Ctrl+Z, so a command that runs from here has also won against the field.
  auto* field = harness.Find<QLineEdit>("Edit1");
  field->setFocus(Qt::OtherFocusReason);
  QTest::keySequence(field, QKeySequence(trigger));
}

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for its
// namesake, which then runs once per row. Because Q_OBJECT stands in a .cpp file, the generated
// .moc has to be included at the end.
class BindingTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows all start from kLine0, kLine1, kLine2 with row 1 selected, and give the list and the
  // selected row after one command.
  void listCommandsRunFromButtonsAndShortcuts_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("selected");
    // Overwriting puts the current pose in place of kLine1 and leaves row 1 selected.
    for (const char* trigger : {"Button13", "Ctrl+W"}) {
      QTest::newRow(trigger) << trigger << QStringList{kLine0, kPose, kLine2} << 1;
    }
    // Recording appends whatever row is selected: the pose becomes row 3 and takes the selection.
    for (const char* trigger : {"Button2", "Ctrl+R"}) {
      QTest::newRow(trigger) << trigger << QStringList{kLine0, kLine1, kLine2, kPose} << 3;
    }
    // Moving up swaps rows 0 and 1, and the selection travels with the line to row 0.
    for (const char* trigger : {"Button10", "Ctrl+T"}) {
      QTest::newRow(trigger) << trigger << QStringList{kLine1, kLine0, kLine2} << 0;
    }
    // After the deletion the selection stays on row 1, which now holds the former row 2.
    for (const char* trigger : {"Button7", "Ctrl+D"}) {
      QTest::newRow(trigger) << trigger << QStringList{kLine0, kLine2} << 1;
    }
    for (const char* trigger : {"Button6", "Ctrl+L"}) {
      QTest::newRow(trigger) << trigger << QStringList{} << -1;
    }
    // Inserting puts the pose before the selected line, so the new line takes row 1 and the
    // selection, and kLine1 slips to row 2.
    QTest::newRow("Ctrl+I") << "Ctrl+I" << QStringList{kLine0, kPose, kLine1, kLine2} << 1;
    // The copy goes below its original and is the one selected, hence row 2.
    QTest::newRow("Ctrl+Shift+D") << "Ctrl+Shift+D" << QStringList{kLine0, kLine1, kLine1, kLine2}
                                  << 2;
    QTest::newRow("Alt+Up") << "Alt+Up" << QStringList{kLine1, kLine0, kLine2} << 0;
    QTest::newRow("Alt+Down") << "Alt+Down" << QStringList{kLine0, kLine2, kLine1} << 2;
  }
  void listCommandsRunFromButtonsAndShortcuts() {
    QFETCH(QString, trigger);
    QFETCH(QStringList, lines);
    QFETCH(int, selected);
    Harness harness({}, WriteThreeLines);
    auto* list = harness.Find<QListView>("ListBox1");
    ClickLine(list, 1);
    // Makes sure the click reached the form before the command runs; otherwise a wrong result
    // below could come from the selection and not from the command.
    QCOMPARE(harness.Form().ListBox1.ItemIndex(), 1);

    Trigger(harness, trigger);
    // The view and the form are checked separately, since a command could change the form's list
    // without the window showing it, or the other way round.
    QCOMPARE(ShownLines(list), lines);
    QCOMPARE(ShownSelection(list), selected);
    QCOMPARE(harness.Form().ListBox1.Count(), lines.size());
    QCOMPARE(harness.Form().ListBox1.ItemIndex(), selected);
    // The field kept its text: the menu took the key, not the field's own editing.
    QCOMPARE(harness.Find<QLineEdit>("Edit1")->text(), QStringLiteral("1600"));
  }

  void undoAndRedoWinInsideAField_data() {
    QTest::addColumn<QString>("redo");
    QTest::newRow("Ctrl+Y") << "Ctrl+Y";
    QTest::newRow("Ctrl+Shift+Z") << "Ctrl+Shift+Z";
  }
  // Deletes row 1, undoes it and redoes it, so the count goes from 3 to 2, back to 3 and to 2
  // again. The selection must come back along with the lines.
  void undoAndRedoWinInsideAField() {
    QFETCH(QString, redo);
    Harness harness({}, WriteThreeLines);
    auto* list = harness.Find<QListView>("ListBox1");
    auto* undo = harness.Window().findChild<QAction*>(QStringLiteral("Undo1"));
    auto* redoItem = harness.Window().findChild<QAction*>(QStringLiteral("Redo1"));
    // The three lines loaded at the start do not count as a step that can be undone.
    QVERIFY(!undo->isEnabled());
    ClickLine(list, 1);
    Trigger(harness, QStringLiteral("Ctrl+D"));
    QCOMPARE(ShownLines(list).size(), 2);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redoItem->isEnabled());

    Trigger(harness, QStringLiteral("Ctrl+Z"));
    QCOMPARE(ShownLines(list).size(), 3);
    QCOMPARE(ShownLines(list).at(1), QString::fromLatin1(kLine1));
    QCOMPARE(ShownSelection(list), 1);
    QVERIFY(redoItem->isEnabled());
    Trigger(harness, redo);
    QCOMPARE(ShownLines(list), (QStringList{kLine0, QString::fromUtf8(kLine2)}));
    // Row 1 again, but it now holds kLine2, just as after the first deletion.
    QCOMPARE(ShownSelection(list), 1);
    // The field's own undo and redo never ran: it still holds its text.
    QCOMPARE(harness.Find<QLineEdit>("Edit1")->text(), QStringLiteral("1600"));
  }

  // From 1600 on every joint, against the design's default pose; joints 1 and 6 stop at the ends
  // of their ranges. "Mirror Opposite" shows its tick.
  void mirrorRunsFromItsKeyInsideAField() {
    Harness harness;
    Trigger(harness, QStringLiteral("Ctrl+Shift+M"));
    // The checks take turns between the form, the text fields and the sliders, so the mirrored
    // pose has to arrive in all three kinds of place.
    QCOMPARE(harness.Form().Joint(1).TrackBar.Position(), 400);
    QCOMPARE(harness.Find<QLineEdit>("Edit1")->text(), QStringLiteral("400"));
    QCOMPARE(harness.Find<QSlider>("TrackBar2")->value(), 958);
    QCOMPARE(harness.Find<QLineEdit>("Edit3")->text(), QStringLiteral("1607"));
    QCOMPARE(harness.Find<QLineEdit>("Edit6")->text(), QStringLiteral("2800"));

    auto* opposite = harness.Window().findChild<QAction*>(QStringLiteral("MirrorOpposite1"));
    QVERIFY(opposite->isCheckable());
    QVERIFY(!opposite->isChecked());
    // Triggering a checkable action toggles it, as choosing the menu item does, so the tick and
    // the form's flag have to change together.
    opposite->trigger();
    QVERIFY(opposite->isChecked());
    QVERIFY(harness.Form().Body.mirrorOpposite);
  }

  void copyPutsTextOnTheClipboard_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("copied");
    // Copying the whole list ends each line with CR LF, the last one too, while a single copied
    // line carries no line end.
    const QString all = QString(kLine0) + "\r\n" + kLine1 + "\r\n" + kLine2 + "\r\n";
    QTest::newRow("Button8") << "Button8" << QString(kLine2);
    QTest::newRow("Ctrl+O") << "Ctrl+O" << QString(kLine2);
    QTest::newRow("Button9") << "Button9" << all;
    QTest::newRow("Ctrl+A") << "Ctrl+A" << all;
  }
  void copyPutsTextOnTheClipboard() {
    QFETCH(QString, trigger);
    QFETCH(QString, copied);
    Harness harness({}, WriteThreeLines);
    // Row 2 is the Cyrillic line, so the copy also has to turn the single-byte text back into
    // proper characters.
    ClickLine(harness.Find<QListView>("ListBox1"), 2);
    // A known text is put there first, or what an earlier row of the table left on the clipboard
    // could pass for the result.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Trigger(harness, trigger);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // Ctrl+A would select the field's text if the field had handled the key itself.
    QVERIFY(!harness.Find<QLineEdit>("Edit1")->hasSelectedText());
  }

  void exitRunsFromEveryWayOut_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("port");
    for (const char* port : {"COM4", "COM"}) {
      // Six ways out for each of two ports make 12 rows. COM4 can be stored; COM has no number and
      // makes storing fail.
      for (const char* trigger : {"Button1", "Ctrl+X", "close", "SIGTERM", "SIGINT", "SIGHUP"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(trigger, port))) << trigger << port;
      }
    }
  }
  void exitRunsFromEveryWayOut() {
    QFETCH(QString, trigger);
    QFETCH(QString, port);
    Harness harness;
    auto* portField = harness.Find<QLineEdit>("Edit7");
    SelectAllIn(portField);
    TypeInto(portField, port);
    // With nothing after "COM", the text to be converted is empty, which is why the error further
    // down quotes ''.
    const bool refused = port == QStringLiteral("COM");
    const bool signalled = trigger.startsWith(QStringLiteral("SIG"));
    // What a signal cannot store goes below the per-user folder: this test's own.
    const fs::path data = harness.Folder() / "data";
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    // qgetenv gives an empty value both for a variable that is unset and for one that is set to
    // nothing, so this is asked separately to restore the right one of the two.
    const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
    // A failed QCOMPARE leaves the test function at once. The guard puts the variable back on that
    // way too, so later tests do not inherit a folder that belongs to this Harness.
    const auto restore = qScopeGuard([&] {
      if (hadDataHome) {
        qputenv("XDG_DATA_HOME", savedDataHome);
      } else {
        qunsetenv("XDG_DATA_HOME");
      }
    });

    ModalAnswerer answerer;
    const std::string configBefore = test::ReadBytes(harness.Folder() / "config.dt");
    if (trigger == QStringLiteral("close")) {
      // close() says whether the window really closed, so a refused exit gives false.
      QCOMPARE(harness.Window().close(), !refused);
    } else if (signalled) {
      const int number = trigger == QStringLiteral("SIGTERM")  ? SIGTERM
                         : trigger == QStringLiteral("SIGINT") ? SIGINT
                                                               : SIGHUP;
      QCOMPARE(std::raise(number), 0);
      // The signal is raised here, but the window acts on it from the event loop, so the test has
      // to wait. Waiting for a box as well lets a wrong outcome end the wait at once and fail in
      // the checks below.
      QTRY_VERIFY(harness.FrontEnd().ended.has_value() || !answerer.boxes.empty());
    } else {
      Trigger(harness, trigger);
    }

    if (refused && signalled) {
      // A signal cannot be refused: the run ends with 1, what it holds in the rescue folder.
      QCOMPARE(harness.FrontEnd().ended, std::optional<int>(1));
      QVERIFY(answerer.boxes.empty());
      // The list is not written to the program folder either; it is found in the rescue folder
      // instead.
      QVERIFY(!fs::exists(harness.Folder() / "TMP"));
      const fs::path rescues = data / "tarvik" / "rescue";
      QVERIFY(fs::is_directory(rescues));
      // The data folder belongs to this run alone, so the first entry is taken as the one rescue
      // made by it.
      const fs::path rescue = fs::directory_iterator(rescues)->path();
      // The size equals that of the file from an ordinary exit, checked further down, so the
      // settings are whole even though the port could not be stored.
      QCOMPARE(fs::file_size(rescue / "config.dt"), std::uintmax_t{121});
      QVERIFY(fs::exists(rescue / "TMP"));
    } else if (refused) {
      // Refused by a click, a key or a close, the exit turns into one error box, and the program
      // goes on with its window still up and no list written.
      QTRY_COMPARE(answerer.boxes.size(), std::size_t{1});
      QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
      QCOMPARE(answerer.boxes[0].title, QStringLiteral("Tarvik Controller v1.0"));
      QCOMPARE(answerer.boxes[0].text, QStringLiteral("'' is not a valid integer value"));
      QVERIFY(!harness.FrontEnd().ended.has_value());
      QVERIFY(harness.Window().isVisible());
      QVERIFY(!fs::exists(harness.Folder() / "TMP"));
    } else {
      QCOMPARE(harness.FrontEnd().ended, std::optional<int>(0));
      QVERIFY(answerer.boxes.empty());
      QCOMPARE(fs::file_size(harness.Folder() / "config.dt"), std::uintmax_t{121});
      // With COM4 typed, the byte at offset 53 is 4: the port is stored as a number and not as
      // text.
      QCOMPARE(static_cast<unsigned char>(test::ReadBytes(harness.Folder() / "config.dt").at(53)),
               4);
      QVERIFY(fs::exists(harness.Folder() / "TMP"));
      // An exit that could store everything must not create the rescue folder's parent either.
      QVERIFY(!fs::exists(data));
    }
  }

  // The 100000 digits are far beyond any int, so the conversion fails and its message quotes them.
  // The box has to stay under 1000 characters and still show how the message begins and ends.
  void aVeryLongErrorTextIsShortenedInTheBox() {
    Harness harness;
    ModalAnswerer answerer;
    const std::string digits(100000, '9');
    harness.Form().Dispatch([&] { harness.Form().Joint(2).Value.SetText(digits); });
    QCOMPARE(answerer.boxes.size(), std::size_t{1});
    const QString& text = answerer.boxes[0].text;
    QVERIFY(text.size() < 1000);
    QVERIFY(text.startsWith(QStringLiteral("'999")));
    QVERIFY(text.endsWith(QStringLiteral("999' is not a valid integer value")));
  }

  // Before the window is up, a start-up error box carries the caption the window will have, and
  // stands where the window will: in the middle of the screen.
  void startUpErrorBoxIsTitledAndCentred() {
    // The answerer is made before the Harness because the box belongs to the program's start, and
    // the Harness's constructor performs that start.
    ModalAnswerer answerer;
    Harness harness({}, [](const fs::path& folder) {
      // Five bytes, against the 121 of a complete config.dt, so reading runs past the end.
      std::ofstream(folder / "config.dt", std::ios::binary) << "short";
    });
    QTRY_COMPARE(answerer.boxes.size(), std::size_t{1});
    const SeenBox& box = answerer.boxes[0];
    QVERIFY(box.text.startsWith(QStringLiteral("Read beyond end of file")));
    QCOMPARE(box.title, QStringLiteral("Tarvik Controller v1.0"));
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    // manhattanLength adds the offsets across and down: 15 and 20 pass with 35, while 25 and 20
    // fail with 45. The slack leaves room for the window frame and for rounding of the centres.
    QVERIFY2((box.place.center() - middle).manhattanLength() < 40,
             qPrintable(QStringLiteral("box at %1,%2").arg(box.place.x()).arg(box.place.y())));
  }

  void aboutBoxComesWithF1_data() {
    QTest::addColumn<bool>("calibration");
    QTest::addColumn<QString>("title");
    QTest::newRow("normal") << false << "Tarvik Controller v1.0";
    QTest::newRow("calibration") << true << "Tarvik Controller v1.0 Administrator";
  }
  void aboutBoxComesWithF1() {
    QFETCH(bool, calibration);
    QFETCH(QString, title);
    // The "-k" argument starts the program in calibration mode, which adds "Administrator" to the
    // caption, and the box has to carry the caption of the mode it is in.
    Harness harness(calibration ? std::vector<std::string>{"-k"} : std::vector<std::string>{});
    ModalAnswerer answerer;
    Trigger(harness, QStringLiteral("F1"));
    QCOMPARE(answerer.boxes.size(), std::size_t{1});
    const SeenBox& box = answerer.boxes[0];
    QCOMPARE(box.title, title);
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, 1);
    // Address and version are passed with their sizes, so the text does not depend on a
    // terminating null after either of them.
    QCOMPARE(box.text,
             QStringLiteral("The program is made for\n") +
                 QString::fromLatin1(tarvik::kProjectAddress.data(),
                                     static_cast<qsizetype>(tarvik::kProjectAddress.size())) +
                 QStringLiteral("\nVersion ") +
                 QString::fromLatin1(tarvik::kVersion.data(),
                                     static_cast<qsizetype>(tarvik::kVersion.size())));
  }

  void emptyValueFieldShowsTheErrorBox() {
    Harness harness;
    auto* field = harness.Find<QLineEdit>("Edit2");
    SelectAllIn(field);
    ModalAnswerer answerer;
    // With all the text selected, one Backspace empties the field in a single edit, which is why
    // exactly one box is expected.
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(answerer.boxes.size(), std::size_t{1});
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(answerer.boxes[0].title, QStringLiteral("Tarvik Controller v1.0"));
    QCOMPARE(answerer.boxes[0].text, QStringLiteral("'' is not a valid integer value"));
    // The error stopped the command, not the program: the field keeps its text, typing goes on.
    QCOMPARE(field->text(), QString());
    // The slider keeps its last good position while its field holds nothing usable, and follows
    // again once a valid number is typed.
    QCOMPARE(harness.Form().Joint(2).TrackBar.Position(), 1600);
    TypeInto(field, QStringLiteral("900"));
    QCOMPARE(harness.Form().Joint(2).TrackBar.Position(), 900);
  }

  // Each row gives the mode, the field, the keys typed and what remains of them. The fields of the
  // rows marked true are tested in calibration mode.
  void typingGoesThroughTheKeyFilter_data() {
    QTest::addColumn<bool>("calibration");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits move the slider") << false << "Edit1"
                                            << "1500"
                                            << "1500";
    // What is left, 7, lies below the lower end of 400, so the field shows it while the slider
    // stays where it was.
    QTest::newRow("letters and signs are dropped") << false << "Edit1"
                                                   << "a-+ 7b"
                                                   << "7";
    // 2900 is above the upper end of 2800. The beginnings 2, 29 and 290 are out of range as well,
    // so the slider has no reason to leave 1600 while the number is typed.
    QTest::newRow("above the limit stays typed") << false << "Edit4"
                                                 << "2900"
                                                 << "2900";
    QTest::newRow("port takes letters") << false << "Edit7"
                                        << "COM7x"
                                        << "COM7x";
    QTest::newRow("limit takes digits only") << true << "Edit16"
                                             << "2,9x00"
                                             << "2900";
    QTest::newRow("name takes Cyrillic") << true << "Edit9"
                                         << "Нога 1"
                                         << "Нога 1";
    // Windows-1251 has a place for € but none for é or ∆, so just those two are dropped; the
    // filter goes by what the file can hold, not by ASCII.
    QTest::newRow("name refuses what no file holds") << true << "Edit10"
                                                     << "Knie€é∆"
                                                     << "Knie€";
    // Twelve letters are typed and the last two are lost; the ones already there are not pushed
    // out.
    QTest::newRow("name is cut at ten") << true << "Edit11"
                                        << "ABCDEFGHIJKL"
                                        << "ABCDEFGHIJ";
  }
  void typingGoesThroughTheKeyFilter() {
    QFETCH(bool, calibration);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Harness harness(calibration ? std::vector<std::string>{"-k"} : std::vector<std::string>{});
    auto* edit = harness.Find<QLineEdit>(field);
    ModalAnswerer answerer;  // for the emptied value field's error box
    SelectAllIn(edit);
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeInto(edit, typed);
    QCOMPARE(edit->text(), shown);
    // The cast gives null both when no control has that name and when it is not a Field, so the
    // check below covers either case.
    auto* control = dynamic_cast<Field*>(harness.Form().FindControl(field.toStdString()));
    QVERIFY(control != nullptr);
    // The form holds its text in the single-byte code page, so it is converted back before being
    // compared with what the widget shows.
    QCOMPARE(FromAnsi(control->Text()), shown);
    if (field == QStringLiteral("Edit1")) {
      // In these rows 1500 moves the slider to 1500, while 7 is below 400 and leaves it at the
      // starting 1600.
      QCOMPARE(harness.Form().Joint(1).TrackBar.Position(),
               shown.toInt() >= 400 ? shown.toInt() : 1600);
      QCOMPARE(harness.Find<QSlider>("TrackBar1")->value(),
               harness.Form().Joint(1).TrackBar.Position());
    }
    if (field == QStringLiteral("Edit4")) {
      QCOMPARE(harness.Form().Joint(4).TrackBar.Position(), 1600);
    }
  }

  // The window sets every widget again after each event, the send tick's included; a field being
  // typed in must keep its cursor and its selection through that.
  void refreshKeepsTheCursorOfAField_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("value, no length limit") << "Edit1";
    QTest::newRow("joint name, length limit") << "Edit9";
    QTest::newRow("port") << "Edit7";
  }
  void refreshKeepsTheCursorOfAField() {
    QFETCH(QString, field);
    Harness harness({QStringLiteral("-k").toStdString()});
    auto* edit = harness.Find<QLineEdit>(field);
    // With three or more characters, a cursor at position 2 cannot be mistaken for one at the end,
    // where a plain setText would leave it.
    QVERIFY(edit->text().size() >= 3);
    edit->setFocus(Qt::OtherFocusReason);
    // Selecting one character from position 1 leaves the cursor behind it, at 2. Setting the text
    // anew without care would lose both the selection and this position.
    edit->setSelection(1, 1);
    harness.Window().Refresh();
    QCOMPARE(edit->cursorPosition(), 2);
    QCOMPARE(edit->selectionStart(), 1);
    QCOMPARE(edit->selectedText().size(), 1);
  }

  // Alt+Down is the speed box's own key for its list; Move Down's key wins there, as every menu
  // key does in a field.
  void moveDownWinsInTheSpeedBox() {
    Harness harness({}, WriteThreeLines);
    auto* list = harness.Find<QListView>("ListBox1");
    ClickLine(list, 0);
    QApplication::setActiveWindow(&harness.Window());
    auto* box = harness.Find<QComboBox>("ComboBox1");
    // The box is editable, so the focus and the key go to the line edit inside it, as they do when
    // a user types there.
    box->lineEdit()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(ShownLines(list), (QStringList{kLine1, kLine0, kLine2}));
    QCOMPARE(ShownSelection(list), 1);
    // The list staying closed shows that the box did not act on the key in addition to the menu.
    QVERIFY(!box->view()->isVisible());
  }

  // Only the menu's own keys are taken from a field; the rest of its editing keys stay its own.
  void fieldsKeepTheirEditingKeys_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("value") << "Edit1";
    QTest::newRow("joint name") << "Edit9";
    QTest::newRow("port") << "Edit7";
    QTest::newRow("lower limit") << "Edit15";
    QTest::newRow("speed") << "ComboBox1";
  }
  void fieldsKeepTheirEditingKeys() {
    QFETCH(QString, field);
    Harness harness({QStringLiteral("-k").toStdString()});
    QApplication::setActiveWindow(&harness.Window());
    QWidget* widget = harness.Find(field);
    auto* edit = qobject_cast<QLineEdit*>(widget);
    // The speed box is not a QLineEdit itself; the line edit inside it is tested in its place.
    if (edit == nullptr) {
      edit = qobject_cast<QComboBox*>(widget)->lineEdit();
    }
    QVERIFY(edit->text().size() >= 3);
    edit->setFocus(Qt::OtherFocusReason);
    // The cursor starts at neither end, so Ctrl+End and Ctrl+Home each have to move it to pass.
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(edit->cursorPosition(), edit->text().size());
    QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(edit->cursorPosition(), 0);
    // This step relies on the one before: from position 0 the selection up to the end covers the
    // whole text.
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(edit->selectedText(), edit->text());
  }

  void slidersWriteTheirFields() {
    Harness harness;
    auto* slider = harness.Find<QSlider>("TrackBar3");
    auto* field = harness.Find<QLineEdit>("Edit3");
    slider->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(field->text(), QStringLiteral("2800"));
    QTest::keyClick(slider, Qt::Key_Home);
    QCOMPARE(field->text(), QStringLiteral("400"));
    QCOMPARE(harness.Form().Joint(3).TrackBar.Position(), 400);

    // A drag of the handle to the right end.
    auto* other = harness.Find<QSlider>("TrackBar5");
    // The starting value of 1600 is the middle of 400 to 2800, so the handle lies at the centre of
    // the slider and the press lands on it.
    const QPoint handle(other->width() / 2, other->height() / 2);
    QTest::mousePress(other, Qt::LeftButton, {}, handle);
    QTest::mouseMove(other, QPoint(other->width() - 2, handle.y()));
    QTest::mouseRelease(other, Qt::LeftButton, {}, QPoint(other->width() - 2, handle.y()));
    // The exact value depends on how wide the style draws the handle and its groove, so a range is
    // checked here, and the field is compared with whatever position came out.
    QVERIFY(harness.Form().Joint(5).TrackBar.Position() > 2500);
    QCOMPARE(harness.Find<QLineEdit>("Edit5")->text(),
             QString::number(harness.Form().Joint(5).TrackBar.Position()));
  }

  // Edit15 is the lower limit and Edit16 the upper. A limit that fails its check on being left
  // goes back to 400 or 2800, whichever is its own.
  void leavingALimitFieldChecksIt_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("otherTyped");
    QTest::addColumn<QString>("leaveBy");
    QTest::addColumn<QString>("after");
    QTest::newRow("too high, click away") << "Edit15"
                                          << "3500"
                                          << ""
                                          << "click"
                                          << "400";
    QTest::newRow("too high, tab away") << "Edit15"
                                        << "3500"
                                        << ""
                                        << "tab"
                                        << "400";
    // 2803 - 100 = 2703 is the widest span accepted; the next row has 2804 - 100 = 2704 and is
    // reset.
    QTest::newRow("span 2703 stays") << "Edit15"
                                     << "100"
                                     << "2803"
                                     << "click"
                                     << "100";
    QTest::newRow("span 2704 is reset") << "Edit15"
                                        << "100"
                                        << "2804"
                                        << "click"
                                        << "400";
    QTest::newRow("upper below lower") << "Edit16"
                                       << "300"
                                       << ""
                                       << "click"
                                       << "2800";
    // The speed button does not take the focus, so the field is never left and 300 stays, though
    // the same value is reset in the row above.
    QTest::newRow("speed button keeps the focus") << "Edit16"
                                                  << "300"
                                                  << ""
                                                  << "speed"
                                                  << "300";
  }
  void leavingALimitFieldChecksIt() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, otherTyped);
    QFETCH(QString, leaveBy);
    QFETCH(QString, after);
    Harness harness({"-k"});
    auto* edit = harness.Find<QLineEdit>(field);
    // The other limit is typed first because moving on to the tested field leaves it and has it
    // checked too. It passes then, as 2803 against the untouched 400 is a span of just 2403.
    if (!otherTyped.isEmpty()) {
      auto* other = harness.Find<QLineEdit>(field == "Edit15" ? "Edit16" : "Edit15");
      SelectAllIn(other);
      TypeInto(other, otherTyped);
    }
    SelectAllIn(edit);
    TypeInto(edit, typed);
    // While the field still has the focus a wrong value stays as typed; the check belongs to
    // leaving it.
    QCOMPARE(edit->text(), typed);
    if (leaveBy == QStringLiteral("click")) {
      QTest::mouseClick(harness.Find("Edit1"), Qt::LeftButton);
    } else if (leaveBy == QStringLiteral("tab")) {
      QTest::keyClick(edit, Qt::Key_Tab);
    } else {
      QTest::mouseClick(harness.Find("SpeedButton2"), Qt::LeftButton);
    }
    QCOMPARE(edit->text(), after);
  }

  // Six joints with four buttons each make 24 rows. The calibration buttons are numbered from 5,
  // four to a joint: joint 1 has 5 to 8, and the last button of joint 6 is 5 + 4 * 5 + 3 = 28.
  void calibrationButtons_data() {
    QTest::addColumn<int>("joint");
    QTest::addColumn<int>("kind");  // 0 Min, 1 Max, 2 Def, 3 Res
    const std::array<const char*, 4> kinds = {"Min", "Max", "Def", "Res"};
    for (int k = 1; k <= 6; ++k) {
      for (int kind = 0; kind < 4; ++kind) {
        QTest::newRow(qPrintable(QStringLiteral("SpeedButton%1 %2 %3")
                                     .arg(5 + 4 * (k - 1) + kind)
                                     .arg(kinds.at(static_cast<std::size_t>(kind)))
                                     .arg(k)))
            << k << kind;
      }
    }
  }
  void calibrationButtons() {
    QFETCH(int, joint);
    QFETCH(int, kind);
    Harness harness({"-k"});
    auto* value = harness.Find<QLineEdit>(QStringLiteral("Edit%1").arg(joint));
    SelectAllIn(value);
    // Typing 900 moves the joint's slider there, and Min, Max and Def below take their value from
    // that position.
    TypeInto(value, QStringLiteral("900"));
    // A limit typed but not left: the button must not take the focus, so no check resets it.
    auto* upper = harness.Find<QLineEdit>("Edit16");
    SelectAllIn(upper);
    // 400 to 5000 is a span of 4600, far over the 2703 allowed. Had the button taken the focus,
    // the limit would have been reset to 2800 before the button could use it.
    TypeInto(upper, QStringLiteral("5000"));

    QTest::mouseClick(harness.Find(QStringLiteral("SpeedButton%1").arg(5 + 4 * (joint - 1) + kind)),
                      Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), upper);
    const Slider& slider = harness.Form().Joint(joint).TrackBar;
    const int def = harness.Form().Settings.DefaultPose.at(static_cast<std::size_t>(joint - 1));
    auto* widget = harness.Find<QSlider>(QStringLiteral("TrackBar%1").arg(joint));
    switch (kind) {
      // Min makes the current position the lower end and leaves the upper one alone; Max, below,
      // does the reverse.
      case 0:
        QCOMPARE(std::pair(slider.Min(), slider.Max()), std::pair(900, 2800));
        break;
      case 1:
        QCOMPARE(std::pair(slider.Min(), slider.Max()), std::pair(400, 900));
        break;
      // Def changes the stored default pose for this joint.
      case 2:
        QCOMPARE(def, 900);
        break;
      // Res takes its range from the two limit fields, 400 and the typed 5000, and sets position,
      // default and value field to the middle: (400 + 5000) / 2 = 2700.
      default:
        QCOMPARE(std::pair(slider.Min(), slider.Max()), std::pair(400, 5000));
        QCOMPARE(slider.Position(), 2700);
        QCOMPARE(def, 2700);
        QCOMPARE(value->text(), QStringLiteral("2700"));
        break;
    }
    // The slider on screen has to follow the form in both range and position, whichever button was
    // pressed.
    QCOMPARE(std::pair(widget->minimum(), widget->maximum()),
             std::pair(slider.Min(), slider.Max()));
    QCOMPARE(widget->value(), slider.Position());
  }

  void modeButtonsSwitchModes() {
    Harness harness;
    // Gives one digit for each of the four mode buttons in order, 1 for enabled, so "0100" means
    // that just SpeedButton2 can be clicked.
    const auto enabled = [&] {
      QString states;
      for (int n = 1; n <= 4; ++n) {
        states += harness.Find(QStringLiteral("SpeedButton%1").arg(n))->isEnabled() ? '1' : '0';
      }
      return states;
    };
    QCOMPARE(enabled(), QStringLiteral("0100"));
    QTest::mouseClick(harness.Find("SpeedButton2"), Qt::LeftButton);
    // Clicking SpeedButton2 disables that button, enables the other three and stops the timer;
    // SpeedButton1 brings back the state the program starts in.
    QCOMPARE(enabled(), QStringLiteral("1011"));
    QVERIFY(!harness.Form().Timer1.Enabled());
    QTest::mouseClick(harness.Find("SpeedButton1"), Qt::LeftButton);
    QCOMPARE(enabled(), QStringLiteral("0100"));
    QVERIFY(harness.Form().Timer1.Enabled());
  }

  void defaultButtonSetsTheDefaultPose() {
    Harness harness;
    QTest::mouseClick(harness.Find("Button3"), Qt::LeftButton);
    // The six values all differ, so a value that lands on the wrong joint is noticed.
    const std::array<int, 6> pose = {664, 1428, 1414, 1407, 2070, 2178};
    for (int k = 1; k <= 6; ++k) {
      QCOMPARE(harness.Find<QSlider>(QStringLiteral("TrackBar%1").arg(k))->value(),
               pose.at(static_cast<std::size_t>(k - 1)));
      QCOMPARE(harness.Find<QLineEdit>(QStringLiteral("Edit%1").arg(k))->text(),
               QString::number(pose.at(static_cast<std::size_t>(k - 1))));
    }
  }

  void speedBoxIsPickedOrTyped() {
    Harness harness;
    auto* box = harness.Find<QComboBox>("ComboBox1");
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_Down);
    // One key press down in the list picks the item, and its index and its text change together.
    QCOMPARE(harness.Form().Link.speed.ItemIndex(), 12);
    QCOMPARE(harness.Form().Link.speed.Text(), std::string("19200"));

    SelectAllIn(box->lineEdit());
    TypeInto(box->lineEdit(), QStringLiteral("9600"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // A typed speed belongs to no item of the list, so the index is -1 and the text alone carries
    // the value.
    QCOMPARE(harness.Form().Link.speed.ItemIndex(), -1);
    QCOMPARE(harness.Form().Link.speed.Text(), std::string("9600"));
    QCOMPARE(box->currentText(), QStringLiteral("9600"));
  }

  // The port field looks for devices when it takes the focus, so a link made while the program
  // runs is offered as well.
  void portFieldOffersWhatIsThereWhenFocused() {
    Harness harness;
    auto* port = harness.Find<QLineEdit>("Edit7");
    // The link is made after the program has started, so a search done just once at the start
    // would miss it. /dev/null serves as a device that is there on any Linux system.
    fs::create_symlink("/dev/null", harness.Folder() / "COM5");
    // A widget gets the real keyboard focus just in the active window, and it is the focus that
    // sets off the search.
    QApplication::setActiveWindow(&harness.Window());
    port->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), port);
    const auto* offered = qobject_cast<QStringListModel*>(port->completer()->model());
    QVERIFY(offered != nullptr);
    QVERIFY2(offered->stringList().contains(QStringLiteral("COM5")),
             qPrintable(offered->stringList().join(u' ')));
  }

  // Both ways of moving the selection have to reach the form: a click on row 2, then the Up key to
  // row 1.
  void listSelectionFollowsClicksAndKeys() {
    Harness harness({}, WriteThreeLines);
    auto* list = harness.Find<QListView>("ListBox1");
    QCOMPARE(ShownLines(list), QStringList({kLine0, kLine1, kLine2}));
    ClickLine(list, 2);
    QCOMPARE(harness.Form().ListBox1.ItemIndex(), 2);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(harness.Form().ListBox1.ItemIndex(), 1);
  }

  void failedConnectSaysWhyOnTheRedPicture_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("Button4") << "Button4";
    QTest::newRow("Ctrl+N") << "Ctrl+N";
    QTest::newRow("double-click Image1") << "Image1";
  }
  void failedConnectSaysWhyOnTheRedPicture() {
    QFETCH(QString, trigger);
    Harness harness;
    auto* red = harness.Find<QLabel>("Image1");
    // Nothing has been tried yet, so there is no reason to show; the text checked below must come
    // from this attempt.
    QCOMPARE(red->toolTip(), QString());
    ModalAnswerer answerer;
    if (trigger == QStringLiteral("Image1")) {
      DoubleClick(red);
    } else {
      Trigger(harness, trigger);
    }
    // A failed connection is told at the red picture and not in a box, unlike the errors of a
    // value field.
    QVERIFY(answerer.boxes.empty());
    QVERIFY(red->isVisible());
    QVERIFY(!harness.Find("Image2")->isVisible());
    QVERIFY2(red->toolTip().contains(QStringLiteral("cannot open port 'COM3': no such device")),
             qPrintable(red->toolTip()));
    // The same text comes up beside the square by itself, outlasting the key or button release
    // that ended the trigger, and moves nothing in the window.
    auto* tip = harness.Window().findChild<QLabel*>(QStringLiteral("PassingTip"));
    QVERIFY(tip != nullptr);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->text(), red->toolTip());
    QVERIFY(tip->isWindow());
    // The tip is a window of its own with a place on the screen, so the picture's rectangle is
    // brought to screen coordinates before the two are compared.
    const QRect square(red->mapToGlobal(QPoint(0, 0)), red->size());
    QVERIFY(!tip->frameGeometry().intersects(square));
    // The tip may be shifted up or down by at most the picture's own height, so it still reads as
    // belonging to it.
    QVERIFY(qAbs(tip->y() - square.top()) <= square.height());
    QCOMPARE(red->geometry(), QRect(356, 155, 57, 81));
    QCOMPARE(harness.Window().centralWidget()->size(), QSize(416, 289));
  }

  void failedConnectTipGoesAwayByItself() {
    Harness harness;
    QTest::mouseClick(harness.Find("Button4"), Qt::LeftButton);
    auto* tip = harness.Window().findChild<QLabel*>(QStringLiteral("PassingTip"));
    QVERIFY(tip->isVisible());
    // A mouse move and a key press would put away an ordinary tooltip; this one has to stay
    // through both.
    QTest::mouseMove(harness.Find("ListBox1"));
    QTest::keyClick(harness.Find("Edit1"), Qt::Key_Left);
    QVERIFY(tip->isVisible());
    // The limit is set by hand because the tip may stay longer than the five seconds QTRY_VERIFY
    // waits by default.
    QTRY_VERIFY_WITH_TIMEOUT(!tip->isVisible(), 15'000);
    // Still there on hover.
    QVERIFY(!harness.Find("Image1")->toolTip().isEmpty());
  }

  // The dialogs start in Models, made when missing, and the name is taken as typed, without an
  // extension added.
  void modelFilesGoThroughTheDialogs() {
    Harness harness({}, [](const fs::path& folder) { WriteThreeLines(folder); });
    const QString models = QString::fromStdString((harness.Folder() / "Models").string());
    QString startedIn;
    QString offered;
    QString typeName = QStringLiteral("walk");
    // One callback serves all four dialogs of the test. It holds the variables above by reference,
    // so changing typeName between two triggers decides what the next dialog is given.
    ModalAnswerer answerer([&](QWidget* modal) {
      auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      // "fileNameEdit" is the name Qt's own file dialog gives its input line; a modal window
      // without it is left alone.
      if (name == nullptr) {
        return;
      }
      startedIn = DialogFolder(modal);
      // An empty name stands for cancelling the dialog.
      if (typeName.isEmpty()) {
        QTest::keyClick(modal, Qt::Key_Escape);
        return;
      }
      offered = name->text();
      name->clear();
      TypeInto(name, typeName);
      QTest::keyClick(name, Qt::Key_Return);
    });

    Trigger(harness, QStringLiteral("Ctrl+Q"));
    QTRY_COMPARE(answerer.others, 1);
    QCOMPARE(startedIn, models);
    QCOMPARE(offered, QString());
    // The file has exactly the name typed, and its content is the list in the single-byte code
    // page with CR LF, the same form as TMP.
    QCOMPARE(test::ReadBytes(harness.Folder() / "Models" / "walk"),
             std::string(kLine0) + "\r\n" + kLine1 + "\r\n" + *ToAnsi(QString::fromUtf8(kLine2)) +
                 "\r\n");

    // The list is emptied first, so the lines seen after loading can come from nowhere but the
    // file.
    Trigger(harness, QStringLiteral("Ctrl+L"));
    QCOMPARE(harness.Form().ListBox1.Count(), 0);
    Trigger(harness, QStringLiteral("Ctrl+M"));
    QTRY_COMPARE(answerer.others, 2);
    QCOMPARE(startedIn, models);
    QCOMPARE(ShownLines(harness.Find<QListView>("ListBox1")),
             QStringList({kLine0, kLine1, kLine2}));

    // From here on both dialogs are cancelled, which must bring up no error box.
    typeName.clear();
    QTest::mouseClick(harness.Find("Button11"), Qt::LeftButton);
    QTRY_COMPARE(answerer.others, 3);
    QTest::mouseClick(harness.Find("Button12"), Qt::LeftButton);
    QTRY_COMPARE(answerer.others, 4);
    QVERIFY(answerer.boxes.empty());
  }

  // A Load that replaces a longer list leaves nothing selected, in the panel and on screen,
  // whichever line the removed rows took the selection from.
  void aLoadLeavesNothingSelected() {
    Harness harness({}, [](const fs::path& folder) {
      WriteThreeLines(folder);
      fs::create_directory(folder / "Models");
      // One line replaces three while row 2 is selected, so the selected row is among those that
      // vanish.
      std::ofstream(folder / "Models" / "short", std::ios::binary) << kPose << "\r\n";
    });
    ModalAnswerer answerer([&](QWidget* modal) {
      if (auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->clear();
        TypeInto(name, QStringLiteral("short"));
        QTest::keyClick(name, Qt::Key_Return);
      }
    });
    auto* list = harness.Find<QListView>("ListBox1");
    ClickLine(list, 2);
    QCOMPARE(harness.Form().ListBox1.ItemIndex(), 2);
    Trigger(harness, QStringLiteral("Ctrl+M"));
    QTRY_COMPARE(answerer.others, 1);
    QTRY_COMPARE(ShownLines(list), QStringList{kPose});
    // A selection that came back by a later event would show up during this wait; checked at once,
    // it could be missed.
    QTest::qWait(50);
    QCOMPARE(harness.Form().ListBox1.ItemIndex(), -1);
    QCOMPARE(ShownSelection(list), -1);
  }

  // A model file copied from Windows keeps its Windows-1251 name: Load lists it as it reads
  // there, and opens it.
  void aModelNamedOnWindowsLoads() {
    const QString name = QStringLiteral("ходьба");
    Harness harness({}, [&name](const fs::path& folder) {
      fs::create_directory(folder / "Models");
      // The file name itself is written in single bytes, as a copy from Windows has it, and is not
      // valid UTF-8.
      std::ofstream(folder / "Models" / *ToAnsi(name), std::ios::binary) << kPose << "\r\n";
    });
    QStringList listed;
    ModalAnswerer answerer([&](QWidget* modal) {
      if (auto* files = modal->findChild<QListWidget*>(QStringLiteral("FileList"))) {
        for (int row = 0; row < files->count(); ++row) {
          listed << files->item(row)->text();
        }
      }
      if (auto* field = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        TypeInto(field, name);
        QTest::keyClick(field, Qt::Key_Return);
      }
    });
    Trigger(harness, QStringLiteral("Ctrl+M"));
    QTRY_COMPARE(answerer.others, 1);
    // The callback appends to the list, so equality also means that the file was shown once and
    // nothing else with it.
    QCOMPARE(listed, QStringList{name});
    QTRY_COMPARE(ShownLines(harness.Find<QListView>("ListBox1")), QStringList{kPose});
    QVERIFY(answerer.boxes.empty());
  }

  // An error names a file in a Cyrillic folder as the system spells it, in UTF-8.
  void anErrorNamesAFileAsTheSystemSpellsIt() {
    Harness harness({}, [](const fs::path& folder) {
      fs::create_directories(folder / "Models" / "шаги");
      // A named pipe has a name like any file but is not a regular one, which makes loading fail
      // with an error that has to name it.
      QCOMPARE(::mkfifo((folder / "Models" / "шаги" / "поток").c_str(), 0600), 0);
    });
    ModalAnswerer answerer([](QWidget* modal) {
      if (auto* field = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        TypeInto(field, QStringLiteral("шаги/поток"));
        QTest::keyClick(field, Qt::Key_Return);
      }
    });
    Trigger(harness, QStringLiteral("Ctrl+M"));
    QTRY_COMPARE(answerer.boxes.size(), std::size_t{1});
    QVERIFY2(answerer.boxes[0].text.contains(QStringLiteral("/Models/шаги/поток")),
             qPrintable(answerer.boxes[0].text));
  }

  // Saving over a file that is there asks first; the first answer, "Yes", replaces it.
  void savingOverAFileAsksFirst() {
    Harness harness({}, [](const fs::path& folder) {
      WriteThreeLines(folder);
      fs::create_directory(folder / "Models");
      test::WriteBytes(folder / "Models" / "walk", "old\r\n");
    });
    // Return is pressed from the dialog's own loop: the question it brings up must not wait
    // inside the answerer's timer, which would then never come again to answer it.
    QPointer<QLineEdit> name;
    QTimer pressReturn;
    pressReturn.setSingleShot(true);
    // By the time the timer fires the dialog may be gone, and the QPointer is null then, so no key
    // is sent to a deleted field.
    connect(&pressReturn, &QTimer::timeout, this, [&name] {
      if (name != nullptr) {
        QTest::keyClick(name, Qt::Key_Return);
      }
    });
    ModalAnswerer answerer([&](QWidget* dialog) {
      // The dialog comes back to the answerer once the question has gone; still open, the
      // answer was not to replace.
      if (answerer.others > 1) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
      }
      name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      name->clear();
      TypeInto(name, QStringLiteral("walk"));
      // A zero delay fires as soon as control is back in an event loop, after this callback has
      // returned.
      pressReturn.start(0);
    });
    Trigger(harness, QStringLiteral("Ctrl+Q"));
    QTRY_COMPARE(answerer.boxes.size(), std::size_t{1});
    QVERIFY2(answerer.boxes[0].text.contains(QStringLiteral("walk")),
             qPrintable(answerer.boxes[0].text));
    QCOMPARE(answerer.boxes[0].buttons, 2);
    // The old content is gone entirely, not added to, so the answer did replace the file.
    QCOMPARE(test::ReadBytes(harness.Folder() / "Models" / "walk"),
             std::string(kLine0) + "\r\n" + kLine1 + "\r\n" + *ToAnsi(QString::fromUtf8(kLine2)) +
                 "\r\n");
  }

  // A million lines load, take a recorded line at their end and show it selected.
  void millionLinesStayUsable() {
    constexpr int kLines = 1'000'000;
    Harness harness({}, [](const fs::path& folder) {
      std::ofstream out(folder / "TMP", std::ios::binary);
      for (int i = 0; i < kLines; ++i) {
        out << "664, 1428, 1414, 1407, 2070, 2178,\r\n";
      }
    });
    auto* list = harness.Find<QListView>("ListBox1");
    QCOMPARE(list->model()->rowCount(), kLines);
    Trigger(harness, QStringLiteral("Ctrl+R"));
    // Recording appends one line, so the new row has index 1,000,000, the old count.
    QCOMPARE(list->model()->rowCount(), kLines + 1);
    QCOMPARE(ShownSelection(list), kLines);
    // Selecting the new line is not enough: the view must have scrolled so that the whole row lies
    // inside what is visible.
    QVERIFY(list->viewport()->rect().contains(list->visualRect(list->model()->index(kLines, 0))));
    QCOMPARE(list->model()->index(kLines, 0).data().toString(), QString(kPose));
  }
};

TARVIK_WINDOW_TEST(BindingTest);

}  // namespace
}  // namespace tarvik::window

#include "binding_test.moc"
