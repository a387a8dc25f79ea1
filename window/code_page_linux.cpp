#include <iconv.h>

#include <cerrno>
#include <cstddef>

#include "window/code_page.h"

namespace tarvik::window {
namespace {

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

}  // namespace

std::array<std::optional<QChar>, 256> DecodeCodePage1251() {
  std::array<std::optional<QChar>, 256> decoded{};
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
      const QString character = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
      if (character.size() == 1) {
        decoded[byte] = character.front();
      }
    }
  }
  return decoded;
}

bool EncodeCodePage1251(const QString& text, std::string& out) {
  Converter conv("CP1251", "UTF-8");
  if (!conv.Ok()) {
    return false;
  }
  QByteArray utf8 = text.toUtf8();
  char* in = utf8.data();
  auto inLeft = static_cast<std::size_t>(utf8.size());
  return conv.Run(in, inLeft, out);
}

}  // namespace tarvik::window
