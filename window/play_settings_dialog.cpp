/*
 * Builds a form from the current settings, runs it, and reads the widgets back into a new
 * PlaySettings when it is accepted. One closure does that reading both for the length text shown
 * while the dialog is open and for the final result, so the two cannot disagree. The widgets are
 * children of the dialog on the stack, so they must be read before the function returns.
 */
#include "window/play_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include "window/time_fields.h"

namespace tarvik::window {

std::optional<PlaySettings> AskPlaySettings(QWidget* parent, const QString& title,
                                            const PlaySettingsQuestion& question) {
  const PlaySettings& current = question.current;
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("PlaySettingsDialog"));
  dialog.setWindowTitle(title);
  auto* layout = new QFormLayout(&dialog);

  auto* defaultTime = TimeSpinBox(&dialog, QStringLiteral("PlayDefaultTime"));
  defaultTime->setValue(current.defaultTimeMs);
  layout->addRow(Caption(TimeCaptions::kDefaultTime), defaultTime);

  auto* inBetween = new QCheckBox(Caption(TimeCaptions::kInBetween), &dialog);
  inBetween->setObjectName(QStringLiteral("PlayInBetween"));
  inBetween->setChecked(current.inBetween);
  layout->addRow(inBetween);

  auto* easing = new QComboBox(&dialog);
  easing->setObjectName(QStringLiteral("PlayEasing"));
  for (const std::string_view entry : TimeCaptions::kEasings) {
    easing->addItem(Caption(entry));
  }
  // The list position stands for the easing: EasingEntry turns the value into a position here and
  // EasingOfEntry turns it back below, so both must match the order in which the entries were
  // added.
  easing->setCurrentIndex(EasingEntry(current.easing));
  // Easing shapes the in-between frames only.
  easing->setEnabled(current.inBetween);
  QObject::connect(inBetween, &QCheckBox::toggled, easing, &QWidget::setEnabled);
  layout->addRow(Caption(TimeCaptions::kEasing), easing);

  auto* loop = new QCheckBox(Caption(TimeCaptions::kLoop), &dialog);
  loop->setObjectName(QStringLiteral("PlayLoop"));
  loop->setChecked(current.loop);
  layout->addRow(loop);

  auto* length = new QLabel(&dialog);
  length->setObjectName(QStringLiteral("PlayLength"));
  layout->addRow(length);

  // Copies the widget pointers, not their values, so each call sees what is set at that moment. A
  // greyed easing list still has its index, so the easing is returned even with in-between frames
  // off.
  const auto chosen = [=] {
    PlaySettings settings;
    settings.defaultTimeMs = defaultTime->value();
    settings.inBetween = inBetween->isChecked();
    settings.easing = EasingOfEntry(easing->currentIndex());
    settings.loop = loop->isChecked();
    return settings;
  };
  const auto showLength = [=, &question] {
    length->setText(Caption(question.LengthText(chosen())));
  };
  // The starting value was set before the signal is connected, so the first text has to be filled
  // in by hand.
  showLength();
  QObject::connect(defaultTime, &QSpinBox::valueChanged, length, showLength);

  if (!RunWithOkCancel(dialog, *layout)) {
    return std::nullopt;
  }
  return chosen();
}

}  // namespace tarvik::window
