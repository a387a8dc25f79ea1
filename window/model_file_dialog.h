#pragma once
// The Load and Save dialogs of the Linux window. Qt's own file dialog leaves out every name that
// is not UTF-8, and model files copied from Windows keep their Windows-1251 names; these list
// every name, each shown as window/file_name_text.h reads it. A folder is entered by a
// double-click, by its name typed, or by a path typed in the folder field. Two names that would
// show alike (one in UTF-8, one in Windows-1251) are shown apart, the Windows-1251 one marked so;
// a name typed as one listed is that one file, whatever its bytes; any other name is a new file
// named in UTF-8.

#include <QString>
#include <QWidget>

#include <filesystem>
#include <optional>

namespace tarvik::window {

enum class ModelFileUse { kOpen, kSave };

// Modal, starting in `folder` with `offeredName` picked when it is there; the file chosen, or
// nothing when the user cancels. Open takes only a file that is there; Save asks before it
// takes one that is.
std::optional<std::filesystem::path> AskModelFile(QWidget* parent, const QString& title,
                                                  ModelFileUse use,
                                                  const std::filesystem::path& folder,
                                                  const std::filesystem::path& offeredName);

}  // namespace tarvik::window
