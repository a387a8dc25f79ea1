#pragma once
// Windows-1251 as the system converts it (iconv): the one place that calls the system for it.

#include <QChar>
#include <QString>

#include <array>
#include <optional>
#include <string>

namespace tarvik::window {

// Each byte's character; none for a byte the code page leaves undefined.
std::array<std::optional<QChar>, 256> DecodeCodePage1251();

// Appends `text` in Windows-1251 to `out`; false when some character of it has no byte.
bool EncodeCodePage1251(const QString& text, std::string& out);

}  // namespace tarvik::window
