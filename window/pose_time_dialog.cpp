/*
 * Asks for a pose time in a small form and returns the choice, or nothing on cancel. The
 * default-time box decides whether the number counts: ticking it greys the number and leaves the
 * choice's time unset. Each of the three inputs refreshes the length text through the same closure
 * that produces the result.
 */
#include "window/pose_time_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include "window/time_fields.h"

namespace tarvik::window {

std::optional<PoseTimeChoice> AskPoseTime(QWidget* parent, const QString& title,
                                          const PoseTimeQuestion& question) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("PoseTimeDialog"));
  dialog.setWindowTitle(title);
  auto* layout = new QFormLayout(&dialog);

  auto* time = TimeSpinBox(&dialog, QStringLiteral("PoseTimeMs"));
  // Without a time of its own and with a default of 500, the field is given 500 but stays greyed,
  // so unticking the default box starts from that number.
  time->setValue(question.current.ms.value_or(question.defaultTimeMs));
  time->setEnabled(question.current.ms.has_value());
  layout->addRow(Caption(TimeCaptions::kPoseTime), time);

  auto* useDefault = new QCheckBox(Caption(question.DefaultText()), &dialog);
  useDefault->setObjectName(QStringLiteral("PoseTimeDefault"));
  useDefault->setChecked(!question.current.ms.has_value());
  // Connected to setDisabled, not setEnabled, because a ticked box means the number is not used.
  QObject::connect(useDefault, &QCheckBox::toggled, time, &QWidget::setDisabled);
  layout->addRow(useDefault);

  auto* allLines = new QCheckBox(Caption(TimeCaptions::kAllLines), &dialog);
  allLines->setObjectName(QStringLiteral("PoseTimeAllLines"));
  allLines->setChecked(question.current.allLines);
  // With no line selected, every line is what there is to set.
  allLines->setEnabled(question.lineSelected);
  layout->addRow(allLines);

  auto* length = new QLabel(&dialog);
  length->setObjectName(QStringLiteral("PoseTimeLength"));
  layout->addRow(length);

  const auto chosen = [=] {
    PoseTimeChoice choice;
    if (!useDefault->isChecked()) {
      choice.ms = time->value();
    }
    choice.allLines = allLines->isChecked();
    return choice;
  };
  // The question is held by reference, which is enough because the dialog runs and closes before
  // this function returns.
  const auto showLength = [=, &question] {
    length->setText(Caption(question.LengthText(chosen())));
  };
  showLength();
  QObject::connect(time, &QSpinBox::valueChanged, length, showLength);
  QObject::connect(useDefault, &QCheckBox::toggled, length, showLength);
  QObject::connect(allLines, &QCheckBox::toggled, length, showLength);

  if (!RunWithOkCancel(dialog, *layout)) {
    return std::nullopt;
  }
  // Read after the dialog has closed but while it still exists, as the closure goes through its
  // child widgets.
  return chosen();
}

}  // namespace tarvik::window
