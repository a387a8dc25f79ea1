#include "window/form_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "window/ansi_text.h"

namespace tarvik::window {
namespace {

QString Named(std::string_view name) {
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The widgets of one open dialog, kept in step with its form.
class FormWidgets {
 public:
  FormWidgets(QDialog& dialog, DialogForm& form) : dialog_(dialog), form_(form) {}

  void Build(QVBoxLayout& outer);
  // What is greyed and what the notes read, after any change.
  void Refresh();

 private:
  QWidget* Make(std::size_t field);
  // The stack of column `column`, made with those before it when it is first named.
  QVBoxLayout& Column(std::size_t column);

  QDialog& dialog_;
  DialogForm& form_;
  QHBoxLayout* columns_ = nullptr;
  std::vector<QVBoxLayout*> stacks_;  // each column's groups, top to bottom
  std::vector<QFormLayout*> rows_;    // the rows before any group, then each group's
  std::vector<QWidget*> widgets_;
};

QVBoxLayout& FormWidgets::Column(std::size_t column) {
  while (stacks_.size() <= column) {
    auto* stack = new QVBoxLayout;
    columns_->addLayout(stack);
    stack->addStretch();
    stacks_.push_back(stack);
  }
  return *stacks_[column];
}

QWidget* FormWidgets::Make(std::size_t field) {
  const DialogField& row = form_.Field(field);
  const QString text = FromAnsi(form_.Text(field));
  switch (row.kind) {
    case FieldKind::kNumber: {
      auto* number = new QSpinBox(&dialog_);
      number->setRange(row.min, row.max);
      if (!row.unit.empty()) {
        number->setSuffix(QStringLiteral(" ") + FromAnsi(row.unit));
      }
      number->setValue(form_.Value(field));
      QObject::connect(number, &QSpinBox::valueChanged, &dialog_, [this, field](int value) {
        form_.SetValue(field, value);
        Refresh();
      });
      return number;
    }
    case FieldKind::kCheck: {
      auto* check = new QCheckBox(text, &dialog_);
      check->setChecked(form_.Value(field) != 0);
      QObject::connect(check, &QCheckBox::toggled, &dialog_, [this, field](bool on) {
        form_.SetValue(field, on ? 1 : 0);
        Refresh();
      });
      return check;
    }
    case FieldKind::kChoice: {
      auto* choice = new QComboBox(&dialog_);
      for (const std::string_view entry : row.choices) {
        choice->addItem(FromAnsi(entry));
      }
      choice->setCurrentIndex(form_.Value(field));
      QObject::connect(choice, &QComboBox::currentIndexChanged, &dialog_, [this, field](int entry) {
        form_.SetValue(field, entry);
        Refresh();
      });
      return choice;
    }
    case FieldKind::kGroup:
      return new QGroupBox(text, &dialog_);
    case FieldKind::kNote:
      break;
  }
  return new QLabel(text, &dialog_);
}

void FormWidgets::Build(QVBoxLayout& outer) {
  columns_ = new QHBoxLayout;
  outer.addLayout(columns_);
  // The rows before any group.
  auto* top = new QWidget(&dialog_);
  QFormLayout* rows = rows_.emplace_back(new QFormLayout(top));
  rows->setContentsMargins(0, 0, 0, 0);
  Column(0).insertWidget(0, top);
  for (std::size_t field = 0; field < form_.Count(); ++field) {
    const DialogField& row = form_.Field(field);
    QWidget* widget = Make(field);
    widget->setObjectName(Named(row.name));
    widgets_.push_back(widget);
    switch (row.kind) {
      case FieldKind::kGroup: {
        QVBoxLayout& stack = Column(static_cast<std::size_t>(std::max(row.column, 0)));
        // Above the column's closing stretch.
        stack.insertWidget(stack.count() - 1, widget);
        rows = rows_.emplace_back(new QFormLayout(widget));
        break;
      }
      case FieldKind::kNumber:
      case FieldKind::kChoice:
        rows->addRow(FromAnsi(form_.Text(field)), widget);
        break;
      case FieldKind::kCheck:
      case FieldKind::kNote:
        rows->addRow(widget);
        break;
    }
  }
  Refresh();
}

void FormWidgets::Refresh() {
  for (std::size_t field = 0; field < widgets_.size(); ++field) {
    widgets_[field]->setEnabled(form_.Enabled(field));
    if (form_.Field(field).kind == FieldKind::kNote) {
      static_cast<QLabel*>(widgets_[field])->setText(FromAnsi(form_.Text(field)));
    }
  }
}

}  // namespace

bool RunFormDialog(QWidget* parent, DialogForm& form) {
  const DialogDescription& description = form.Description();
  QDialog dialog(parent);
  dialog.setObjectName(Named(description.name));
  dialog.setWindowTitle(FromAnsi(description.title));
  auto* outer = new QVBoxLayout(&dialog);
  FormWidgets widgets(dialog, form);
  widgets.Build(*outer);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  outer->addWidget(buttons);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace tarvik::window
