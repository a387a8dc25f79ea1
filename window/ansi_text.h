#pragma once
// The panel keeps names and pose lines as single-byte Windows-1251 text, as they are stored in
// the program's files; Qt draws UTF-16. These convert between the two at the widgets' edge.

#include <QString>
#include <QValidator>

#include <optional>
#include <string>
#include <string_view>

namespace tarvik::window {

// Every byte has a character: the one byte that Windows-1251 leaves undefined (0x98) is shown as
// the control character U+0098, so that converting back gives the same byte.
QString FromAnsi(std::string_view bytes);

// Empty when some character of `text` has no single-byte form.
std::optional<std::string> ToAnsi(const QString& text);

// Refuses, as the user types or pastes, any text with a character that the files cannot hold.
class AnsiValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace tarvik::window
