#include "window/play_settings_dialog.h"

#include <QCheckBox>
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

  auto* interval = new QSpinBox(&dialog);
  interval->setObjectName(QStringLiteral("PlayInterval"));
  interval->setRange(PlaySettings::kMinIntervalMs, PlaySettings::kMaxIntervalMs);
  interval->setSuffix(QStringLiteral(" ms"));
  interval->setValue(current.intervalMs);
  layout->addRow(QStringLiteral("Interval"), interval);

  auto* steps = new QSpinBox(&dialog);
  steps->setObjectName(QStringLiteral("PlaySteps"));
  steps->setRange(0, PlaySettings::kMaxSteps);
  steps->setValue(current.steps);
  layout->addRow(QStringLiteral("Steps between poses"), steps);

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
  return PlaySettings{interval->value(), steps->value(), loop->isChecked()};
}

}  // namespace tarvik::window
