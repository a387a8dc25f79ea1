/*
 * Builds the bounded millisecond field and runs a form dialog modally until it is accepted or
 * rejected.
 */
#include "window/time_fields.h"

#include <QDialogButtonBox>

#include "panel/time_questions.h"
#include "store/pose_time.h"

namespace tarvik::window {

QSpinBox* TimeSpinBox(QWidget* parent, const QString& name) {
  auto* field = new QSpinBox(parent);
  field->setObjectName(name);
  field->setRange(0, kMaxPoseTimeMs);
  field->setSuffix(QStringLiteral(" ") + Caption(TimeCaptions::kMs));
  return field;
}

bool RunWithOkCancel(QDialog& dialog, QFormLayout& layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // The row goes below those already there, so callers add their fields first.
  layout.addRow(buttons);
  // Escape rejects the dialog too, giving false.
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace tarvik::window
