/*
 * Turns name bytes into text, choosing the encoding for each part of a path separately; typed text
 * goes back to bytes as UTF-8 only.
 */
#include "window/file_name_text.h"

#include <QByteArray>
#include <QStringDecoder>

#include <string>

#include "window/ansi_text.h"

namespace tarvik::window {

QString FileNameText(std::string_view bytes) {
  // Stateless makes a sequence cut off at the end an error too, so such a name also falls back to
  // FromAnsi.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QString text = utf8.decode(view);
  if (utf8.hasError()) {
    return FromAnsi(bytes);
  }
  return text;
}

QString PathText(const std::filesystem::path& path) {
  const std::string& bytes = path.native();
  QString text;
  std::size_t start = 0;
  // Slashes are kept where they stand: "/a" gives an empty name, then "/", then "a".
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('/', start);
    if (end == std::string::npos) {
      end = bytes.size();
    }
    text += FileNameText(std::string_view(bytes).substr(start, end - start));
    if (end == bytes.size()) {
      break;
    }
    text += QLatin1Char('/');
    start = end + 1;
  }
  return text;
}

std::filesystem::path TypedPath(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return {std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()))};
}

}  // namespace tarvik::window
