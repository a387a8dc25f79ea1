#include "window/model_file_dialog.h"

#include <QCollator>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "window/file_name_text.h"

namespace tarvik::window {
namespace {

namespace fs = std::filesystem;

// The name's bytes as the file system has them. The text shown cannot stand in for them, since a
// name that is not UTF-8 would come back as other bytes.
constexpr int kNameRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

struct Entry {
  std::string name;
  QString shown;
  bool folder = false;
};

// Whether `name` was shown as UTF-8, its bytes read as they are.
bool ShownAsUtf8(const Entry& entry) {
  const QByteArray utf8 = entry.shown.toUtf8();
  return std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())) == entry.name;
}

// Two names whose bytes differ can show alike: "ходьба" in UTF-8 and in Windows-1251. Each
// Windows-1251 name that shows as another name does is marked so, and its bytes added where even
// that is taken, so that each name shown, and so each name typed, is one file.
void ShowApart(std::vector<Entry>& entries) {
  std::multiset<QString> shown;
  for (const Entry& entry : entries) {
    shown.insert(entry.shown);
  }
  for (Entry& entry : entries) {
    if (ShownAsUtf8(entry) || shown.count(entry.shown) < 2) {
      continue;
    }
    const QString plain = entry.shown;
    QString marked = plain + QStringLiteral(" (Windows-1251)");
    const QByteArray bytes(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
    for (int n = 1; shown.contains(marked); ++n) {
      marked =
          plain +
          QStringLiteral(" (Windows-1251, bytes %1)").arg(QString::fromLatin1(bytes.toHex(' ')));
      if (n > 1) {
        marked += QStringLiteral(" %1").arg(n);
      }
    }
    shown.erase(shown.find(plain));
    shown.insert(marked);
    entry.shown = marked;
  }
}

// Folders first, then by name as a person sorts them ("walk2" before "walk10"). Names starting
// with a dot are left out, as every file dialog does: among them are the program's own
// temporaries while a file is being replaced.
std::vector<Entry> ReadFolder(const fs::path& folder, std::error_code& error) {
  std::vector<Entry> entries;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::string name = it->path().filename().native();
    if (name.starts_with('.')) {
      continue;
    }
    std::error_code typeError;
    const bool isFolder = it->is_directory(typeError);
    QString shown = FileNameText(name);
    entries.push_back({std::move(name), std::move(shown), isFolder});
  }
  ShowApart(entries);
  // The C locale compares code points, which would sort "walk10" before "walk2" and "Бег"
  // apart from "бег"; there, names are sorted as English sorts them.
  QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(entries.begin(), entries.end(), [&collator](const Entry& a, const Entry& b) {
    if (a.folder != b.folder) {
      return a.folder;
    }
    const int order = collator.compare(a.shown, b.shown);
    return order != 0 ? order < 0 : a.name < b.name;
  });
  return entries;
}

class ModelFileDialog : public QDialog {
 public:
  ModelFileDialog(QWidget* parent, const QString& title, ModelFileUse use)
      : QDialog(parent), use_(use) {
    setObjectName(use == ModelFileUse::kOpen ? QStringLiteral("OpenDialog1")
                                             : QStringLiteral("SaveDialog1"));
    setWindowTitle(title);
    auto* layout = new QGridLayout(this);

    lookIn_->setObjectName(QStringLiteral("LookIn"));
    up_->setObjectName(QStringLiteral("FolderUp"));
    up_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    up_->setToolTip(QStringLiteral("Up one folder (Alt+Up)"));
    up_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    files_->setObjectName(QStringLiteral("FileList"));
    problem_->setObjectName(QStringLiteral("DialogProblem"));
    problem_->setWordWrap(true);
    problem_->hide();
    name_->setObjectName(QStringLiteral("fileNameEdit"));

    auto* lookInLabel = new QLabel(QStringLiteral("Look &in:"), this);
    lookInLabel->setBuddy(lookIn_);
    auto* nameLabel = new QLabel(QStringLiteral("File &name:"), this);
    nameLabel->setBuddy(name_);
    const QDialogButtonBox::StandardButton take =
        use == ModelFileUse::kOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save;
    auto* buttons = new QDialogButtonBox(take | QDialogButtonBox::Cancel, this);
    QPushButton* takeButton = buttons->button(take);
    takeButton->setDefault(true);

    layout->addWidget(lookInLabel, 0, 0);
    layout->addWidget(lookIn_, 0, 1);
    layout->addWidget(up_, 0, 2);
    layout->addWidget(files_, 1, 0, 1, 3);
    layout->addWidget(problem_, 2, 0, 1, 3);
    layout->addWidget(nameLabel, 3, 0);
    layout->addWidget(name_, 3, 1, 1, 2);
    layout->addWidget(buttons, 4, 0, 1, 3);
    resize(560, 400);

    connect(up_, &QToolButton::clicked, this, [this] { ShowFolder(folder_.parent_path()); });
    // There may be no current item, as after the list is cleared. A folder leaves the name field
    // alone, so a name typed for saving survives a walk through the list.
    connect(files_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
      if (item != nullptr && !item->data(kFolderRole).toBool()) {
        name_->setText(item->text());
      }
    });
    // Double-click only: Return in the list reaches the default button, which picks the item.
    connect(files_, &QListWidget::itemDoubleClicked, this, &ModelFileDialog::Pick);
    // Return presses this button wherever the focus is, so the focus tells what was meant: the
    // folder field, the list's current item, or the name. A mouse click moves the focus to the
    // button itself and so takes the name field.
    connect(takeButton, &QPushButton::clicked, this, [this] {
      if (lookIn_->hasFocus()) {
        GoToTypedFolder();
      } else if (files_->hasFocus() && files_->currentItem() != nullptr) {
        Pick(files_->currentItem());
      } else {
        PickTyped();
      }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // textEdited comes only from the user's typing; a setText in the code leaves the message
    // standing.
    connect(name_, &QLineEdit::textEdited, this, [this] { ShowProblem({}); });
    name_->setFocus();
  }

  void ShowFolder(const fs::path& folder) {
    std::error_code error;
    // Dots are resolved in the text alone, without following links: "/a/b/.." becomes "/a/", and
    // the step below makes that "/a".
    folder_ = fs::absolute(folder, error).lexically_normal();
    // With the slash kept, parent_path() of "/a/b/" would be "/a/b" and the up button would stay
    // where it is. The root has no relative part, so it keeps its slash, and its up button is
    // disabled.
    if (folder_.has_relative_path() && !folder_.has_filename()) {
      folder_ = folder_.parent_path();  // "/a/b/" as "/a/b"
    }
    lookIn_->setText(PathText(folder_));
    up_->setEnabled(folder_.has_relative_path());
    files_->clear();
    const std::vector<Entry> entries = ReadFolder(folder_, error);
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const Entry& entry : entries) {
      auto* item = new QListWidgetItem(entry.folder ? folderIcon : fileIcon, entry.shown, files_);
      item->setData(kNameRole,
                    QByteArray(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
      item->setData(kFolderRole, entry.folder);
    }
    // An empty text also clears the message left by an earlier attempt. Entries read before an
    // error stay listed above the message.
    ShowProblem(error ? QStringLiteral("The folder cannot be read: %1")
                            .arg(QString::fromStdString(error.message()))
                      : QString());
  }

  // `name` in the name field as the list shows it, selected, and its entry made current when the
  // folder holds it.
  void Offer(const fs::path& name) {
    const QByteArray bytes(name.native().data(), static_cast<qsizetype>(name.native().size()));
    name_->setText(FileNameText(name.native()));
    for (int row = 0; row < files_->count(); ++row) {
      if (files_->item(row)->data(kNameRole).toByteArray() == bytes) {
        files_->setCurrentRow(row);
        name_->setText(files_->item(row)->text());
        break;
      }
    }
    name_->selectAll();
  }

  [[nodiscard]] const std::optional<fs::path>& Chosen() const { return chosen_; }

 private:
  [[nodiscard]] fs::path PathOf(const QListWidgetItem* item) const {
    const QByteArray bytes = item->data(kNameRole).toByteArray();
    return folder_ / std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }

  void Pick(const QListWidgetItem* item) {
    if (item->data(kFolderRole).toBool()) {
      ShowFolder(PathOf(item));
      name_->setFocus();
    } else {
      Choose(PathOf(item), item->text());
    }
  }

  // The name typed is first looked for among the names shown, which is how a Windows-1251 name
  // is typed; else it is a path of the system's own, relative to the folder shown.
  void PickTyped() {
    const QString text = name_->text();
    if (text.isEmpty()) {
      return;
    }
    QListWidgetItem* current = files_->currentItem();
    if (current != nullptr && current->text() == text) {
      Pick(current);
      return;
    }
    for (int row = 0; row < files_->count(); ++row) {
      if (files_->item(row)->text() == text) {
        Pick(files_->item(row));
        return;
      }
    }
    const fs::path typed = folder_ / TypedPath(text);
    std::error_code error;
    if (fs::is_directory(typed, error)) {
      ShowFolder(typed);
      name_->clear();
    } else if (use_ == ModelFileUse::kSave || fs::exists(typed, error)) {
      Choose(typed, text);
    } else {
      ShowProblem(QStringLiteral("There is no file \u201c%1\u201d.").arg(text));
    }
  }

  void GoToTypedFolder() {
    const fs::path typed = folder_ / TypedPath(lookIn_->text());
    std::error_code error;
    if (fs::is_directory(typed, error)) {
      ShowFolder(typed);
      name_->setFocus();
    } else {
      ShowProblem(QStringLiteral("\u201c%1\u201d is not a folder.").arg(lookIn_->text()));
    }
  }

  // `shown` names the file as the list shows it, so that the question names the very file.
  void Choose(fs::path path, const QString& shown) {
    std::error_code error;
    if (use_ == ModelFileUse::kSave && fs::exists(path, error)) {
      QMessageBox question(
          QMessageBox::Warning, windowTitle(),
          QStringLiteral("\u201c%1\u201d is there already.\nDo you want to replace it?").arg(shown),
          QMessageBox::Yes | QMessageBox::No, this);
      question.setDefaultButton(QMessageBox::No);
      if (question.exec() != QMessageBox::Yes) {
        return;
      }
    }
    chosen_ = std::move(path);
    accept();
  }

  void ShowProblem(const QString& text) {
    problem_->setText(text);
    problem_->setVisible(!text.isEmpty());
  }

  ModelFileUse use_;
  // These are created in this order, before the constructor's body adds the buttons, and Qt's
  // default tab order follows creation: folder field, up button, list, name, buttons.
  QLineEdit* lookIn_ = new QLineEdit(this);
  QToolButton* up_ = new QToolButton(this);
  QListWidget* files_ = new QListWidget(this);
  QLabel* problem_ = new QLabel(this);
  QLineEdit* name_ = new QLineEdit(this);
  fs::path folder_;
  std::optional<fs::path> chosen_;
};

}  // namespace

std::optional<fs::path> AskModelFile(QWidget* parent, const QString& title, ModelFileUse use,
                                     const fs::path& folder, const fs::path& offeredName) {
  ModelFileDialog dialog(parent, title, use);
  dialog.ShowFolder(folder);
  if (!offeredName.empty()) {
    dialog.Offer(offeredName);
  }
  // Only Choose accepts the dialog, and it sets chosen_ first, so an accepted dialog has a path.
  if (dialog.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  return dialog.Chosen();
}

}  // namespace tarvik::window
