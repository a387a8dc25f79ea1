#include "window/play_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace tarvik::window {

std::optional<PlaySettings> AskPlaySettings(QWidget* parent, const QString& title,
                                            const PlaySettings& current) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("PlaySettingsDialog"));
  dialog.setWindowTitle(title);
  auto* layout = new QFormLayout(&dialog);

  auto* defaultTime = new QSpinBox(&dialog);
  defaultTime->setObjectName(QStringLiteral("PlayDefaultTime"));
  defaultTime->setRange(PlaySettings::kMinDefaultTimeMs, PlaySettings::kMaxDefaultTimeMs);
  defaultTime->setSuffix(QStringLiteral(" ms"));
  defaultTime->setValue(current.defaultTimeMs);
  layout->addRow(QStringLiteral("Default time"), defaultTime);

  auto* inBetween = new QCheckBox(QStringLiteral("In-between frames"), &dialog);
  inBetween->setObjectName(QStringLiteral("PlayInBetween"));
  inBetween->setChecked(current.inBetween);
  layout->addRow(inBetween);

  auto* easing = new QComboBox(&dialog);
  easing->setObjectName(QStringLiteral("PlayEasing"));
  easing->addItem(QStringLiteral("Linear"));
  easing->addItem(QStringLiteral("Ease in and out"));
  easing->setCurrentIndex(current.easing == Easing::kEaseInOut ? 1 : 0);
  easing->setEnabled(current.inBetween);
  QObject::connect(inBetween, &QCheckBox::toggled, easing, &QWidget::setEnabled);
  layout->addRow(QStringLiteral("Easing"), easing);

  auto* loop = new QCheckBox(QStringLiteral("Loop"), &dialog);
  loop->setObjectName(QStringLiteral("PlayLoop"));
  loop->setChecked(current.loop);
  layout->addRow(loop);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addRow(buttons);

  if (dialog.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  PlaySettings chosen;
  chosen.defaultTimeMs = defaultTime->value();
  chosen.inBetween = inBetween->isChecked();
  chosen.easing = easing->currentIndex() == 1 ? Easing::kEaseInOut : Easing::kLinear;
  chosen.loop = loop->isChecked();
  return chosen;
}

}  // namespace tarvik::window
