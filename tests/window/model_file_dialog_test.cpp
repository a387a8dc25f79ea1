/*
 * Drives the model file dialog as a user would and checks which path comes back, which question
 * boxes came up and what the dialog showed. Each dialog test builds a temporary folder and hands
 * RunDialog, often through RunOpen, a callback that types, clicks and reads the widgets by object
 * name. AskModelFile blocks until the dialog closes, so the callback must be armed before that
 * call and can only store what it sees in locals of the test. The comparisons follow once the
 * dialog is gone. File names are handled as raw bytes on disk and as shown text in the widgets,
 * and the tests hold the two against each other.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window/harness.h"
#include "tests/support/window/test_main.h"
#include "window/ansi_text.h"
#include "window/file_name_text.h"
#include "window/model_file_dialog.h"

namespace tarvik::window {
namespace {

using test::DoubleClick;
using test::ModalAnswerer;
using test::TypeInto;

namespace fs = std::filesystem;

// The result of ToAnsi is dereferenced unchecked, so pass only text that Windows-1251 can hold.
std::string Cp1251(const char* utf8) { return *ToAnsi(QString::fromUtf8(utf8)); }

// A Models folder as it comes from a Windows machine and from this one side by side: a
// Windows-1251 name, a UTF-8 one, numbered walks, a folder, and names a file dialog hides.
struct ModelsFolder {
  // Must stay the first member: the initialisers of the two paths below read it, and members are
  // initialised in the order they are declared.
  test::TempFolder temp;
  fs::path models = temp.Path() / "Models";
  fs::path windowsName = models / Cp1251("ходьба");
  ModelsFolder() {
    // Makes Models as well as the folder inside it, so it has to come before the files are
    // written.
    fs::create_directories(models / "old");
    test::WriteBytes(windowsName, "1, 1, 1, 1, 1, 1,\r\n");
    test::WriteBytes(models / "бег", "");
    // Compared as plain text, walk10 would come before walk2; the pair shows whether numbers are
    // ordered by value.
    test::WriteBytes(models / "walk10", "");
    test::WriteBytes(models / "walk2", "");
    test::WriteBytes(models / "old" / "inner", "");
    test::WriteBytes(models / ".tarvik-41-1.new", "");
  }
};

// Gives the names as shown, not their bytes, in row order, so a comparison with the result checks
// the sorting too.
QStringList Listed(QWidget* dialog) {
  auto* files = dialog->findChild<QListWidget*>(QStringLiteral("FileList"));
  QStringList names;
  for (int row = 0; row < files->count(); ++row) {
    names << files->item(row)->text();
  }
  return names;
}

// Matches the whole shown text, so "walk" does not find "walk2". Returns null when no row has the
// name.
QListWidgetItem* ItemNamed(QWidget* dialog, const QString& name) {
  auto* files = dialog->findChild<QListWidget*>(QStringLiteral("FileList"));
  const QList<QListWidgetItem*> found = files->findItems(name, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.constFirst();
}

// The name must be in the list at that moment, for the lookup is not checked before its rectangle
// is taken.
void ClickItem(QWidget* dialog, const QString& name, bool twice) {
  auto* files = dialog->findChild<QListWidget*>(QStringLiteral("FileList"));
  // The rectangle is in the viewport's coordinates, which is why the clicks go to the viewport and
  // not to the list itself.
  const QPoint at = files->visualItemRect(ItemNamed(dialog, name)).center();
  if (twice) {
    DoubleClick(files->viewport(), at);
  } else {
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
  }
}

QLineEdit* Field(QWidget* dialog, const char* name) {
  return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Clears the field first, or the text would be added to a name already offered or a folder already
// shown. Serves the file name and the folder field alike.
void TypeAndReturn(QLineEdit* field, const QString& text) {
  field->clear();
  TypeInto(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

// What one run of the dialog left behind: `chosen` is empty after a cancel, and `questions` holds
// the boxes the answerer recorded.
struct Outcome {
  std::optional<fs::path> chosen;
  std::vector<test::SeenBox> questions;
};

// Runs the dialog, `act` doing what a user does in it; anything left open is then cancelled. A
// question is answered by its first button, Yes. The user acts from the dialog's own loop: a
// question it brings up must not wait inside the answerer's timer, which would then never come
// again to answer it.
Outcome RunDialog(bool saving, const fs::path& folder, const fs::path& offered,
                  const std::function<void(QWidget*)>& act) {
  // Also tells the first call of the answerer, which brings the file dialog, from later ones: it
  // is null only until then.
  QPointer<QWidget> shown;
  QTimer user;
  user.setSingleShot(true);
  QObject::connect(&user, &QTimer::timeout, [&act, &shown] {
    act(shown);
    // `act` may have closed the dialog by choosing a file; Escape is for one still open, which
    // would otherwise keep AskModelFile from returning.
    if (shown->isVisible()) {
      QTest::keyClick(shown, Qt::Key_Escape);
    }
  });
  ModalAnswerer answerer([&](QWidget* dialog) {
    if (shown == nullptr) {  // else back from a question
      shown = dialog;
      user.start(0);
    }
  });
  Outcome outcome;
  // Blocks until the dialog closes, with the timer and the answerer working from inside it.
  outcome.chosen =
      AskModelFile(nullptr, QStringLiteral("Tarvik"),
                   saving ? ModelFileUse::kSave : ModelFileUse::kOpen, folder, offered);
  outcome.questions = answerer.boxes;
  return outcome;
}

// For tests that open with no name offered and have no use for the questions.
std::optional<fs::path> RunOpen(const fs::path& folder, const std::function<void(QWidget*)>& act) {
  return RunDialog(false, folder, {}, act).chosen;
}

class ModelFileDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void namesShowAsTheirBytesRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ascii") << QByteArray("walk.txt") << QStringLiteral("walk.txt");
    QTest::newRow("utf-8") << QByteArray("ходьба.txt") << QStringLiteral("ходьба.txt");
    QTest::newRow("windows-1251") << QByteArray::fromStdString(Cp1251("ходьба.txt"))
                                  << QStringLiteral("ходьба.txt");
    // 0x98 alone is not valid UTF-8 and Windows-1251 gives it no character, so it shows as the
    // code point of the same number. The "z" also ends the hex escape, which would take in a
    // following hex digit.
    QTest::newRow("1251 undefined byte") << QByteArray("a\x98z") << QStringLiteral("a\u0098z");
    // Each folder of a path by its own bytes.
    QTest::newRow("path") << QByteArray::fromStdString("/home/юля/" + Cp1251("шаги") + "/бег")
                          << QStringLiteral("/home/юля/шаги/бег");
  }
  void namesShowAsTheirBytesRead() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(PathText(fs::path(bytes.toStdString())), shown);
  }

  // Folders first, numbers in order, hidden names left out; cancelling chooses nothing.
  void everyNameIsListed() {
    const ModelsFolder folder;
    // Filled in the callback and compared after the run: a failing QCOMPARE returns from the
    // function it stands in, which in the callback would be the lambda and not the test.
    QStringList listed;
    QString lookIn;
    const auto chosen = RunOpen(folder.models, [&](QWidget* dialog) {
      listed = Listed(dialog);
      lookIn = Field(dialog, "LookIn")->text();
    });
    QCOMPARE(chosen, std::nullopt);
    QCOMPARE(lookIn, PathText(folder.models));
    QCOMPARE(listed,
             QStringList({QStringLiteral("old"), QStringLiteral("walk2"), QStringLiteral("walk10"),
                          QStringLiteral("бег"), QStringLiteral("ходьба")}));
  }

  // However it is picked, the Windows-1251 name comes back as its own bytes; saving over it
  // asks first.
  void aWindows1251NameIsChosen_data() {
    QTest::addColumn<bool>("saving");
    // 0 to 3 in the order of the rows below; the switch in the test takes 3 as its default. With
    // both purposes that makes eight rows.
    QTest::addColumn<int>("how");
    for (const bool saving : {false, true}) {
      const char* purpose = saving ? "save, " : "open, ";
      QTest::addRow("%styped", purpose) << saving << 0;
      QTest::addRow("%sclicked, then the button", purpose) << saving << 1;
      QTest::addRow("%sdouble-clicked", purpose) << saving << 2;
      QTest::addRow("%soffered, then Return", purpose) << saving << 3;
    }
  }
  void aWindows1251NameIsChosen() {
    QFETCH(bool, saving);
    QFETCH(int, how);
    const ModelsFolder folder;
    const QString name = QStringLiteral("ходьба");
    QString offeredText;
    const fs::path offered = how == 3 ? folder.windowsName.filename() : fs::path();
    const Outcome outcome = RunDialog(saving, folder.models, offered, [&](QWidget* dialog) {
      QLineEdit* field = Field(dialog, "fileNameEdit");
      switch (how) {
        case 0:
          TypeAndReturn(field, name);
          break;
        case 1:
          ClickItem(dialog, name, false);
          // Asks for no object name, so it relies on the confirming button being the first push
          // button found.
          QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
          break;
        case 2:
          ClickItem(dialog, name, true);
          break;
        default:
          // The selected text, not the whole: this also checks that the offered name starts out
          // selected, so that typing would replace it.
          offeredText = field->selectedText();
          QTest::keyClick(field, Qt::Key_Return);
          break;
      }
    });
    // Paths compare by their bytes, so the same name in UTF-8 would fail here although it looks
    // the same.
    QCOMPARE(outcome.chosen, std::optional<fs::path>(folder.windowsName));
    if (how == 3) {
      QCOMPARE(offeredText, name);
    }
    QCOMPARE(outcome.questions.size(), std::size_t{saving ? 1U : 0U});
    if (saving) {
      QCOMPARE(outcome.questions[0].text,
               QStringLiteral("\u201cходьба\u201d is there already.\nDo you want to replace it?"));
      QCOMPARE(outcome.questions[0].buttons, 2);
    }
  }

  // "ходьба.txt" in UTF-8 and in Windows-1251 show apart, and each way of naming one means that
  // one, in the list, the field and the question.
  void namesThatShowAlikeAreShownApart_data() {
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("windows");
    const QString utf8 = QStringLiteral("ходьба.txt");
    // The mark appears only where two names would look the same: in the Models folder the lone
    // Windows-1251 name is listed without it.
    const QString marked = QStringLiteral("ходьба.txt (Windows-1251)");
    QTest::newRow("utf-8 typed") << true << utf8 << false;
    QTest::newRow("windows-1251 typed as shown") << true << marked << true;
    QTest::newRow("utf-8 offered") << false << utf8 << false;
    QTest::newRow("windows-1251 offered, as after its Load") << false << marked << true;
  }
  void namesThatShowAlikeAreShownApart() {
    QFETCH(bool, typed);
    QFETCH(QString, name);
    QFETCH(bool, windows);
    const test::TempFolder temp;
    const fs::path utf8 = temp.Path() / "ходьба.txt";
    const fs::path windows1251 = temp.Path() / Cp1251("ходьба.txt");
    // Two separate files: the name takes 16 bytes in UTF-8, two for each Cyrillic letter, and 10
    // in Windows-1251.
    test::WriteBytes(utf8, "utf-8\r\n");
    test::WriteBytes(windows1251, "windows-1251\r\n");
    const fs::path meant = windows ? windows1251 : utf8;
    QStringList listed;
    QString offeredText;
    const Outcome outcome =
        RunDialog(true, temp.Path(), typed ? fs::path() : meant.filename(), [&](QWidget* dialog) {
          listed = Listed(dialog);
          QLineEdit* field = Field(dialog, "fileNameEdit");
          // Read before anything is typed, as TypeAndReturn clears the field.
          offeredText = field->text();
          if (typed) {
            TypeAndReturn(field, name);
          } else {
            QTest::keyClick(field, Qt::Key_Return);
          }
        });
    QCOMPARE(listed, QStringList({QStringLiteral("ходьба.txt"),
                                  QStringLiteral("ходьба.txt (Windows-1251)")}));
    if (!typed) {
      QCOMPARE(offeredText, name);
    }
    QCOMPARE(outcome.chosen, std::optional<fs::path>(meant));
    QCOMPARE(outcome.questions.size(), std::size_t{1});
    QCOMPARE(
        outcome.questions[0].text,
        QStringLiteral("\u201c%1\u201d is there already.\nDo you want to replace it?").arg(name));
  }

  // A name that is not there is a new file for Save, in UTF-8, asked about by no one.
  void saveTakesANewName() {
    const ModelsFolder folder;
    const Outcome outcome = RunDialog(true, folder.models, {}, [](QWidget* dialog) {
      // "бег" exists in the folder, so a match on only the start of the name would show up as a
      // question or a wrong path.
      TypeAndReturn(Field(dialog, "fileNameEdit"), QStringLiteral("бег2"));
    });
    QCOMPARE(outcome.chosen, std::optional<fs::path>(folder.models / "бег2"));
    QVERIFY(outcome.questions.empty());
  }

  // In by a double-click, by the name typed or by a path typed in the folder field; out by Up.
  void foldersAreEnteredAndLeft() {
    const ModelsFolder folder;
    QStringList inOld;
    QStringList afterUp;
    QString typedFolder;
    const auto chosen = RunOpen(folder.models, [&](QWidget* dialog) {
      ClickItem(dialog, QStringLiteral("old"), true);
      // Read straight after the double-click with no wait, so the list has to be filled anew
      // before the click returns.
      inOld = Listed(dialog);
      QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("FolderUp")),
                        Qt::LeftButton);
      afterUp = Listed(dialog);
      TypeAndReturn(Field(dialog, "LookIn"), PathText(folder.models / "old"));
      typedFolder = Field(dialog, "LookIn")->text();
      // The typed path led into "old"; this goes back to Models, where the name "old" typed next
      // can be found. Return on a folder's name enters it and leaves the dialog open for "inner".
      QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("FolderUp")),
                        Qt::LeftButton);
      TypeAndReturn(Field(dialog, "fileNameEdit"), QStringLiteral("old"));
      TypeAndReturn(Field(dialog, "fileNameEdit"), QStringLiteral("inner"));
    });
    QCOMPARE(inOld, QStringList{QStringLiteral("inner")});
    // The five names that everyNameIsListed spells out.
    QCOMPARE(afterUp.size(), qsizetype{5});
    QCOMPARE(typedFolder, PathText(folder.models / "old"));
    QCOMPARE(chosen, std::optional<fs::path>(folder.models / "old" / "inner"));
  }

  // What cannot be opened is said in the dialog, which stays open.
  void whatIsNotThereIsSaidSo_data() {
    // The object name of the line edit to type into, so one test body serves both fields.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    QTest::newRow("no such file") << "fileNameEdit"
                                  << "walk3"
                                  << QStringLiteral("There is no file \u201cwalk3\u201d.");
    QTest::newRow("no such folder")
        << "LookIn"
        << "/nowhere" << QStringLiteral("\u201c/nowhere\u201d is not a folder.");
  }
  void whatIsNotThereIsSaidSo() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, said);
    const ModelsFolder folder;
    bool stayedOpen = false;
    QString shown;
    const auto chosen = RunOpen(folder.models, [&](QWidget* dialog) {
      TypeAndReturn(Field(dialog, field.toLatin1().constData()), typed);
      // Has to be read here, since RunDialog sends Escape as soon as the callback returns.
      stayedOpen = dialog->isVisible();
      shown = dialog->findChild<QLabel*>(QStringLiteral("DialogProblem"))->text();
    });
    QVERIFY(stayedOpen);
    QCOMPARE(shown, said);
    QCOMPARE(chosen, std::nullopt);
  }

  void aFolderThatCannotBeReadIsSaidSo() {
    const test::TempFolder temp;
    QString shown;
    QStringList listed;
    // "gone" is never created, so the dialog starts on a folder it cannot list. Nothing is typed:
    // the message must be there from the start.
    RunOpen(temp.Path() / "gone", [&](QWidget* dialog) {
      listed = Listed(dialog);
      shown = dialog->findChild<QLabel*>(QStringLiteral("DialogProblem"))->text();
    });
    QVERIFY(listed.isEmpty());
    // Only the beginning is fixed; the reason after the colon is left open and is printed if the
    // check fails.
    QVERIFY2(shown.startsWith(QStringLiteral("The folder cannot be read: ")), qPrintable(shown));
  }
};

TARVIK_WINDOW_TEST(ModelFileDialogTest);

}  // namespace
}  // namespace tarvik::window

#include "model_file_dialog_test.moc"
