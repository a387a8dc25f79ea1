#include "cli/export_format.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "base/decimal.h"
#include "cli/c_player.h"
#include "cli/text_path.h"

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
     // what <stdint.h> declares beyond the int*_t and INT*_MAX families matched below
     "intptr_t", "uintptr_t", "intmax_t", "uintmax_t", "SIZE_MAX", "SIZE_WIDTH", "PTRDIFF_MIN",
     "PTRDIFF_MAX", "PTRDIFF_WIDTH", "SIG_ATOMIC_MIN", "SIG_ATOMIC_MAX", "SIG_ATOMIC_WIDTH",
     "WCHAR_MIN", "WCHAR_MAX", "WCHAR_WIDTH", "WINT_MIN", "WINT_MAX", "WINT_WIDTH",
     // macros compilers define in their GNU modes, which sketches are built in
     "linux", "unix", "i386", "AVR", "WIN32", "WIN64", "WINNT"});

// The names <stdint.h> declares or keeps for itself: int*_t and uint*_t types, and INT* and UINT*
// macros ending in _MAX, _MIN, _C or _WIDTH.
bool IsStdintName(std::string_view name) {
  if ((name.starts_with("int") || name.starts_with("uint")) && name.ends_with("_t")) {
    return true;
  }
  if (name.starts_with("INT") || name.starts_with("UINT")) {
    return name.ends_with("_MAX") || name.ends_with("_MIN") || name.ends_with("_C") ||
           name.ends_with("_WIDTH");
  }
  return false;
}

// The compiler's and the library's own: "__" anywhere (C++ reserves it, and the arrays' names
// are made by appending "_count" and the like), or "_" and a capital at the start (__FILE__,
// _Bool, _GNU_SOURCE).
bool IsReservedName(std::string_view name) {
  return name.find("__") != std::string_view::npos ||
         (name.size() > 1 && name[0] == '_' && name[1] >= 'A' && name[1] <= 'Z');
}

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The frame as the link builds it, for a sketch that makes its own poses. Letters are counted
// from 'A' and 'a' rather than looked up so that the function needs no table of its own; the
// offset is a long because an int may be 16 bits on a microcontroller.
constexpr std::string_view kFrameFunction = R"(
/* Writes the 13-character frame of six positions into frame (no terminating zero): each
   position's offset above the frame base, clamped into 0..2703, as two letters of A..Z a..z
   (value 52 * first + second), then '@'. */
static inline void NAME_build_frame(const uint16_t positions[6], char frame[13]) {
  int k;
  for (k = 0; k < 6; ++k) {
    long offset = (long)positions[k] - (long)NAME_frame_base;
    int digit;
    if (offset < 0) {
      offset = 0;
    } else if (offset > 2703) {
      offset = 2703;
    }
    digit = (int)(offset / 52);
    frame[2 * k] = (char)(digit < 26 ? 'A' + digit : 'a' + (digit - 26));
    digit = (int)(offset % 52);
    frame[2 * k + 1] = (char)(digit < 26 ? 'A' + digit : 'a' + (digit - 26));
  }
  frame[12] = '@';
}
)";

bool AnyNameSet(const ExportSource& source) {
  return std::any_of(source.jointNames.begin(), source.jointNames.end(),
                     [](const std::optional<std::string>& name) { return name.has_value(); });
}

std::string DefaultColumnName(std::size_t k) {
  return "p" + IntToStr(static_cast<long long>(k) + 1);
}

// The CSV's own columns, which no joint's may take.
constexpr auto kOwnColumns = std::to_array<std::string_view>({"line", "frame", "time_ms"});

// Joint k's column: the name calibration gave it, or "p<k>". A given name that is one of the
// CSV's own columns, any other joint's "p<j>", or a column an earlier joint has taken yields to
// "p<k>", so that no two columns (and no two JSON keys) are alike: a "p<k>" is then only ever
// joint k's.
std::string ColumnName(const ExportSource& source, std::size_t k) {
  const std::optional<std::string>& given = source.jointNames[k];
  if (!given || std::find(kOwnColumns.begin(), kOwnColumns.end(), *given) != kOwnColumns.end()) {
    return DefaultColumnName(k);
  }
  for (std::size_t j = 0; j < source.jointNames.size(); ++j) {
    if (j != k && *given == DefaultColumnName(j)) {
      return DefaultColumnName(k);
    }
    if (j < k && *given == ColumnName(source, j)) {
      return DefaultColumnName(k);
    }
  }
  return *given;
}

// Quoted when it holds what would split or end a field.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  }
  return quoted + "\"";
}

void WriteCHeader(std::ostream& out, std::size_t count, const ExportPoses& poses,
                  const ExportSource& source) {
  const std::string& name = source.name;
  const std::string guard = "TARVIK_POSES_" + name + "_H";
  out << "/* The poses of \"" << CommentSafe(source.fileName)
      << "\": positions of the joints right thigh, right knee,\n"
         "   right shin, left shin, left knee and left thigh, each pose's frame for base "
      << source.base
      << ",\n   and the time in ms to move into each pose from the one before.\n"
         "   Made by tarvik-cli export; change the model file, not this. */\n";
  out << "#ifndef " << guard << "\n#define " << guard << "\n\n#include <stdint.h>\n\n";
  out << "enum { " << name << "_count = " << count << " };\n\n";
  out << "/* The lower limit: a frame carries each position as its offset above it. */\n";
  out << "static const uint16_t " << name << "_frame_base = " << source.base << ";\n\n";
  out << JointNamesComment(source);
  out << "static const uint16_t " << name << "[][6] = {\n";
  poses([&](const ExportPose& pose) {
    out << "    {" << JoinedPositions(pose.positions, ", ") << "}, /* line " << pose.line
        << " */\n";
  });
  out << "};\n\n/* 13 characters each; the string's terminating zero is not part of a frame. */\n";
  out << "static const char* const " << name << "_frames[] = {\n";
  poses([&](const ExportPose& pose) {
    out << "    \"" << FrameText(pose.frame) << "\", /* line " << pose.line << " */\n";
  });
  out << "};\n\n/* A line without a time of its own takes the default, " << source.defaultTimeMs
      << " ms. */\n";
  out << "static const uint32_t " << name << "_times_ms[] = {\n";
  poses([&](const ExportPose& pose) {
    out << "    " << pose.timeMs.value_or(source.defaultTimeMs) << ", /* line " << pose.line
        << (pose.timeMs ? "" : ", default") << " */\n";
  });
  out << "};\n" << CFrameFunction(name) << "\n#endif /* " << guard << " */\n";
}

void WriteCsv(std::ostream& out, const ExportPoses& poses, const ExportSource& source) {
  out << "line";
  for (std::size_t k = 0; k < source.jointNames.size(); ++k) {
    out << "," << CsvField(ColumnName(source, k));
  }
  out << ",frame,time_ms\n";
  poses([&](const ExportPose& pose) {
    out << pose.line << "," << JoinedPositions(pose.positions, ",") << "," << FrameText(pose.frame)
        << ",";
    if (pose.timeMs) {
      out << *pose.timeMs;
    }
    out << "\n";
  });
}

void WriteJson(std::ostream& out, const ExportPoses& poses, const ExportSource& source) {
  const bool named = AnyNameSet(source);
  out << "[\n";
  bool first = true;
  poses([&](const ExportPose& pose) {
    out << (first ? "" : ",\n") << "  {\"line\": " << pose.line << ", \"positions\": ["
        << JoinedPositions(pose.positions, ", ") << "]";
    // The same positions by their joints' names, once calibration has named a joint.
    if (named) {
      out << ", \"joints\": {";
      for (std::size_t k = 0; k < pose.positions.size(); ++k) {
        out << (k > 0 ? ", " : "") << JsonQuoted(ColumnName(source, k)) << ": "
            << pose.positions[k];
      }
      out << "}";
    }
    out << ", \"frame\": " << JsonQuoted(FrameText(pose.frame)) << ", \"time_ms\": ";
    if (pose.timeMs) {
      out << *pose.timeMs;
    } else {
      out << "null";
    }
    out << "}";
    first = false;
  });
  out << (first ? "" : "\n") << "]\n";
}

}  // namespace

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

// A file or joint name inside a comment, made unable to end it or to become more than a comment:
// a line end (a backslash before one splices the lines, "*\" newline "/" ending the comment) and
// any other control character become a space, and "*/", "/*" and "??" (the start of a trigraph,
// "??/" being a backslash) are parted by one.
std::string CommentSafe(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      safe += ' ';
      continue;
    }
    if (!safe.empty()) {
      const char before = safe.back();
      if ((before == '*' && c == '/') || (before == '/' && c == '*') ||
          (before == '?' && c == '?')) {
        safe += ' ';
      }
    }
    safe += c;
  }
  return safe;
}

std::string JointNamesComment(const ExportSource& source) {
  if (!AnyNameSet(source)) {
    return {};
  }
  std::string text = "/* The joints as calibration named them:";
  for (std::size_t k = 0; k < source.jointNames.size(); ++k) {
    text += (k > 0 ? ", " : " ") + CommentSafe(ColumnName(source, k));
  }
  return text + ". */\n";
}

std::string CFrameFunction(const std::string& name) { return Named(kFrameFunction, name); }

std::string Named(std::string_view text, const std::string& name) {
  std::string result(text);
  for (std::size_t at = result.find("NAME"); at != std::string::npos;
       at = result.find("NAME", at + name.size())) {
    result.replace(at, 4, name);
  }
  return result;
}

std::optional<ExportFormat> ParseExportFormat(std::string_view text) {
  if (text == "c-header") {
    return ExportFormat::kCHeader;
  }
  if (text == "c-player") {
    return ExportFormat::kCPlayer;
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
  // A trailing "_" would make "name__count".
  return std::find(kKeywords.begin(), kKeywords.end(), name) == kKeywords.end() &&
         !IsStdintName(name) && !IsReservedName(name) && !name.ends_with('_');
}

std::string NameFromFileName(const std::filesystem::path& file) {
  std::string name;
  // A run of characters an identifier cannot hold is one "_", and none is left at either end, so
  // that the name holds no "__" and the arrays' names made from it none either.
  for (const char c : TextOfPath(file.stem())) {
    if (IsIdentifierChar(c) && c != '_') {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  if (!name.empty() && name.back() == '_') {
    name.pop_back();
  }
  if (IsCIdentifier(name)) {
    return name;
  }
  const std::string prefixed = "poses_" + name;
  return name.empty() ? "poses" : IsCIdentifier(prefixed) ? prefixed : "poses";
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

void WriteExport(std::ostream& out, ExportFormat format, std::size_t count,
                 const ExportPoses& poses, const ExportSource& source) {
  switch (format) {
    case ExportFormat::kCHeader:
      WriteCHeader(out, count, poses, source);
      return;
    case ExportFormat::kCPlayer:
      WriteCPlayer(out, count, poses, source);
      return;
    case ExportFormat::kCsv:
      WriteCsv(out, poses, source);
      return;
    case ExportFormat::kJson:
      WriteJson(out, poses, source);
      return;
  }
}

std::string ExportText(ExportFormat format, std::span<const ExportPose> poses,
                       const ExportSource& source) {
  std::ostringstream text;
  WriteExport(
      text, format, poses.size(),
      [&](const std::function<void(const ExportPose&)>& onPose) {
        for (const ExportPose& pose : poses) {
          onPose(pose);
        }
      },
      source);
  return text.str();
}

}  // namespace tarvik::cli
