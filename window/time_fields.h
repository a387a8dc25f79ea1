#pragma once
// What the Play Settings and Pose Time dialogs share: a time field in milliseconds, captions from
// the panel, and the OK and Cancel row.

#include <QDialog>
#include <QFormLayout>
#include <QSpinBox>
#include <QString>

#include <string_view>

namespace tarvik::window {

// 0..the longest time a line may hold, in ms.
QSpinBox* TimeSpinBox(QWidget* parent, const QString& name);
// The panel's captions are plain ASCII.
inline QString Caption(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
// Adds OK and Cancel and runs the dialog; true when it was accepted.
bool RunWithOkCancel(QDialog& dialog, QFormLayout& layout);

}  // namespace tarvik::window
