#include "cli/export_format.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/decimal.h"

namespace tarvik::cli {
namespace {

constexpr auto kKeywords = std::to_array<std::string_view>(
    {// C, up to C23
     "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else",
     "enum", "extern", "float", "for", "goto", "if", "inline", "int", "long", "register",
     "restrict", "return", "short", "signed", "sizeof", "static", "struct", "switch", "typedef",
     "union", "unsigned", "void", "volatile", "while", "_Alignas", "_Alignof", "_Atomic", "_Bool",
     "_Complex", "_Generic", "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local",
     "_BitInt", "_Decimal32", "_Decimal64", "_Decimal128", "typeof", "typeof_unqual", "alignas",
     "alignof", "bool", "constexpr", "false", "nullptr", "static_assert", "thread_local", "true",
     // C++ on top of those
     "and", "and_eq", "asm", "bitand", "bitor", "catch", "char8_t", "char16_t", "char32_t", "class",
     "compl", "concept", "consteval", "constinit", "const_cast", "co_await", "co_return",
     "co_yield", "decltype", "delete", "dynamic_cast", "explicit", "export", "friend", "mutable",
     "namespace", "new", "noexcept", "not", "not_eq", "operator", "or", "or_eq", "private",
     "protected", "public", "reinterpret_cast", "requires", "static_cast", "template", "this",
     "throw", "try", "typeid", "typename", "using", "virtual", "wchar_t", "xor", "xor_eq",
     // what the header's own include declares
     "uint16_t", "int16_t", "uint8_t", "int8_t", "uint32_t", "int32_t", "uint64_t", "int64_t"});

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string FrameLiteral(const TPositionFrame& frame) {
  std::string literal = "\"";
  literal.append(FrameText(frame)).append("\"");
  return literal;
}

std::string JoinedPositions(const Pose& pose, std::string_view separator) {
  std::string text;
  for (std::size_t k = 0; k < pose.size(); ++k) {
    if (k > 0) {
      text += separator;
    }
    text += IntToStr(pose[k]);
  }
  return text;
}

// A file name may hold "*/", which would end the comment early.
std::string CommentSafe(std::string text) {
  for (std::size_t at = text.find("*/"); at != std::string::npos; at = text.find("*/", at)) {
    text.replace(at, 2, "* /");
  }
  return text;
}

std::string CHeader(std::span<const ExportPose> poses, const ExportSource& source) {
  const std::string& name = source.name;
  const std::string guard = "TARVIK_POSES_" + name + "_H";
  std::string text;
  text += "/* The poses of \"" + CommentSafe(source.fileName) +
          "\": positions of the joints right thigh, right knee,\n"
          "   right shin, left shin, left knee and left thigh, and each pose's frame for base " +
          IntToStr(source.base) +
          ".\n   Made by tarvik-cli export; change the model file, not this. */\n";
  text += "#ifndef " + guard + "\n#define " + guard + "\n\n#include <stdint.h>\n\n";
  text +=
      "enum { " + name + "_count = " + IntToStr(static_cast<long long>(poses.size())) + " };\n\n";
  text += "static const uint16_t " + name + "[][6] = {\n";
  for (const ExportPose& pose : poses) {
    text += "    {" + JoinedPositions(pose.positions, ", ") + "}, /* line " + IntToStr(pose.line) +
            " */\n";
  }
  text += "};\n\n/* 13 characters each; the string's terminating zero is not part of a frame. */\n";
  text += "static const char* const " + name + "_frames[] = {\n";
  for (const ExportPose& pose : poses) {
    text += "    " + FrameLiteral(pose.frame) + ", /* line " + IntToStr(pose.line) + " */\n";
  }
  text += "};\n\n#endif /* " + guard + " */\n";
  return text;
}

std::string Csv(std::span<const ExportPose> poses) {
  std::string text = "line,p1,p2,p3,p4,p5,p6,frame\n";
  for (const ExportPose& pose : poses) {
    text += IntToStr(pose.line) + "," + JoinedPositions(pose.positions, ",") + "," +
            std::string(FrameText(pose.frame)) + "\n";
  }
  return text;
}

std::string Json(std::span<const ExportPose> poses) {
  std::string text = "[\n";
  for (std::size_t i = 0; i < poses.size(); ++i) {
    const ExportPose& pose = poses[i];
    text += "  {\"line\": " + IntToStr(pose.line) + ", \"positions\": [" +
            JoinedPositions(pose.positions, ", ") +
            "], \"frame\": " + JsonQuoted(FrameText(pose.frame)) + "}";
    text += i + 1 < poses.size() ? ",\n" : "\n";
  }
  text += "]\n";
  return text;
}

}  // namespace

std::optional<ExportFormat> ParseExportFormat(std::string_view text) {
  if (text == "c-header") {
    return ExportFormat::kCHeader;
  }
  if (text == "csv") {
    return ExportFormat::kCsv;
  }
  if (text == "json") {
    return ExportFormat::kJson;
  }
  return std::nullopt;
}

bool IsCIdentifier(std::string_view name) {
  if (name.empty() || IsDigit(name.front()) ||
      !std::all_of(name.begin(), name.end(), IsIdentifierChar)) {
    return false;
  }
  return std::find(kKeywords.begin(), kKeywords.end(), name) == kKeywords.end();
}

std::string NameFromFileName(const std::filesystem::path& file) {
  std::string name = file.stem().string();
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !IsIdentifierChar(c); }, '_');
  if (IsCIdentifier(name)) {
    return name;
  }
  return name.empty() ? "poses" : "poses_" + name;
}

std::string JsonQuoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (byte < 0x20) {
          std::array<char, 8> escape{};
          std::snprintf(escape.data(), escape.size(), "\\u%04x", byte);
          quoted += escape.data();
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

std::string ExportText(ExportFormat format, std::span<const ExportPose> poses,
                       const ExportSource& source) {
  switch (format) {
    case ExportFormat::kCHeader:
      return CHeader(poses, source);
    case ExportFormat::kCsv:
      return Csv(poses);
    case ExportFormat::kJson:
      return Json(poses);
  }
  return {};
}

}  // namespace tarvik::cli
