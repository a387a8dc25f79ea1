#include "window/ansi_text.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "window/code_page.h"

namespace tarvik::window {
namespace {

constexpr unsigned char kUndefinedByte = 0x98;
constexpr char16_t kUndefinedStandIn = u'\u0098';

// Each byte's character, decoded once: the window converts every caption and every drawn line
// of the list on each refresh, and asking the system costs far more than the lookup. A byte the
// code page leaves undefined keeps its Latin-1 character, which for the one undefined byte is
// the stand-in.
const std::array<QChar, 256>& DecodingTable() {
  static const std::array<QChar, 256> table = [] {
    static_assert(kUndefinedStandIn == kUndefinedByte);
    const std::array<std::optional<QChar>, 256> system = DecodeCodePage1251();
    std::array<QChar, 256> decoded{};
    for (std::size_t byte = 0; byte < decoded.size(); ++byte) {
      decoded[byte] = system[byte].value_or(QChar(static_cast<char16_t>(byte)));
    }
    return decoded;
  }();
  return table;
}

// The code page's lower half is ASCII, as are the texts of a run that names nothing in Cyrillic:
// those are converted without the table or the system, whose converter each field's check would
// otherwise open at every text the window sets.
bool IsAscii(std::string_view bytes) {
  return std::ranges::all_of(bytes,
                             [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}
bool IsAscii(const QString& text) {
  return std::ranges::all_of(text, [](QChar c) { return c.unicode() < 0x80; });
}

}  // namespace

QString FromAnsi(std::string_view bytes) {
  if (IsAscii(bytes)) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  const std::array<QChar, 256>& table = DecodingTable();
  QString result(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = result.data();
  for (const char byte : bytes) {
    *out++ = table[static_cast<unsigned char>(byte)];
  }
  return result;
}

std::optional<std::string> ToAnsi(const QString& text) {
  if (IsAscii(text)) {
    return text.toLatin1().toStdString();
  }
  std::string result;
  result.reserve(static_cast<std::size_t>(text.size()));
  // The stand-in splits the text; each piece between stand-ins is converted as a whole.
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = text.indexOf(QChar(kUndefinedStandIn), start);
    if (end < 0) {
      end = text.size();
    }
    if (!EncodeCodePage1251(text.mid(start, end - start), result)) {
      return std::nullopt;
    }
    if (end == text.size()) {
      break;
    }
    result += static_cast<char>(kUndefinedByte);
    start = end + 1;
  }
  return result;
}

QValidator::State AnsiValidator::validate(QString& input, int& /*pos*/) const {
  return ToAnsi(input) ? Acceptable : Invalid;
}

}  // namespace tarvik::window
