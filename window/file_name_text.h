#pragma once
// File names as the Linux window shows them. A name is bytes; most are UTF-8, but model files
// made on Windows and copied over keep their Windows-1251 bytes, and Qt's own file listing drops
// those names altogether. Each name is shown as its bytes read: UTF-8 when they are, Windows-1251
// otherwise.

#include <QString>

#include <filesystem>
#include <string_view>

namespace tarvik::window {

// Also for a text that may name files: the panel's messages.
QString FileNameText(std::string_view bytes);

// A path, one name at a time, so a Windows-1251 folder inside a UTF-8 home reads right.
QString PathText(const std::filesystem::path& path);

// What the user typed, as the path it names: UTF-8, the system's own.
std::filesystem::path TypedPath(const QString& text);

}  // namespace tarvik::window
