#include "window/ansi_text.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstddef>

namespace tarvik::window {
namespace {

constexpr unsigned char kUndefinedByte = 0x98;
constexpr char16_t kUndefinedStandIn = u'\u0098';

// One conversion descriptor for the duration of one call; Windows-1251 is stateless, so nothing
// carries over between calls.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Ok()) {
      iconv_close(cd_);
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  [[nodiscard]] bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }  // NOLINT

  // Converts as much of [in, in + inLeft) as it can into `out`; returns false on a character it
  // cannot convert, leaving `in` at it.
  bool Run(char*& in, std::size_t& inLeft, std::string& out) {
    std::array<char, 512> buffer{};
    while (inLeft > 0) {
      char* dst = buffer.data();
      std::size_t dstLeft = buffer.size();
      const std::size_t rc = iconv(cd_, &in, &inLeft, &dst, &dstLeft);
      out.append(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
        return false;
      }
    }
    return true;
  }

 private:
  iconv_t cd_;
};

// Each byte's character, decoded once: the window converts every caption and every drawn line
// of the list on each refresh, and opening a converter costs far more than the conversion.
const std::array<QChar, 256>& DecodingTable() {
  static const std::array<QChar, 256> table = [] {
    std::array<QChar, 256> decoded{};
    for (std::size_t byte = 0; byte < decoded.size(); ++byte) {
      decoded[byte] = QChar(static_cast<char16_t>(byte));
    }
    Converter conv("UTF-8", "CP1251");
    if (!conv.Ok()) {
      return decoded;
    }
    for (std::size_t byte = 0; byte < decoded.size(); ++byte) {
      char source = static_cast<char>(byte);
      char* in = &source;
      std::size_t inLeft = 1;
      std::string utf8;
      if (conv.Run(in, inLeft, utf8)) {
        const QString character =
            QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        if (character.size() == 1) {
          decoded[byte] = character.front();
        }
      } else if (byte == kUndefinedByte) {
        // Only the undefined byte can stop a single-byte decoder.
        decoded[byte] = QChar(kUndefinedStandIn);
      }
    }
    return decoded;
  }();
  return table;
}

}  // namespace

QString FromAnsi(std::string_view bytes) {
  const std::array<QChar, 256>& table = DecodingTable();
  QString result(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = result.data();
  for (const char byte : bytes) {
    *out++ = table[static_cast<unsigned char>(byte)];
  }
  return result;
}

std::optional<std::string> ToAnsi(const QString& text) {
  Converter conv("CP1251", "UTF-8");
  if (!conv.Ok()) {
    return std::nullopt;
  }
  std::string result;
  result.reserve(static_cast<std::size_t>(text.size()));
  // The stand-in splits the text; each piece between stand-ins goes through iconv as a whole.
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = text.indexOf(QChar(kUndefinedStandIn), start);
    if (end < 0) {
      end = text.size();
    }
    QByteArray utf8 = text.mid(start, end - start).toUtf8();
    char* in = utf8.data();
    auto inLeft = static_cast<std::size_t>(utf8.size());
    if (!conv.Run(in, inLeft, result)) {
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
