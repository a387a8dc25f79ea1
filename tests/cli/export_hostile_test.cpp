// Exports from hostile joint names and --name values: every header compiles as C and as C++,
// every SVG parses as XML, every CSV header names each column once. A name export cannot take
// is refused, with nothing written.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/export_format.h"
#include "store/settings_file.h"
#include "store/settings_record.h"
#include "tests/cli/cli_test_support.h"
#include "tests/support/child_process.h"

namespace tarvik::cli {
namespace {

using test::ChildProcess;

constexpr const char* kModel =
    "664, 1428, 1414, 1407, 2070, 2178, 900,\r\n400, 400, 400, 400, 400, 400,\r\n";

// Uses every array and the function, so that each name the header makes is compiled.
std::string SketchFor(const std::string& name) {
  return "#include \"poses.h\"\nint main(void) {\n  char frame[13];\n  " + name + "_build_frame(" +
         name + "[0], frame);\n  return (int)(" + name + "_count + " + name + "_frame_base + " +
         name + "_times_ms[0]) + frame[0] + " + name + "_frames[0][0];\n}\n";
}

// The host's compilers in strict and in GNU modes: the GNU ones define "linux" and "unix", the
// old standards have trigraphs.
std::vector<std::vector<std::string>> Compilers() {
  std::vector<std::vector<std::string>> compilers = {
      {TARVIK_SKETCH_CXX, "-x", "c++", "-std=c++11", "-Wall", "-Wextra", "-pedantic", "-Werror"},
      {TARVIK_SKETCH_CXX, "-x", "c++", "-std=gnu++17", "-Wall", "-Wextra", "-Werror"}};
#ifdef TARVIK_SKETCH_CC
  compilers.push_back(
      {TARVIK_SKETCH_CC, "-x", "c", "-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror"});
  compilers.push_back({TARVIK_SKETCH_CC, "-x", "c", "-std=gnu11", "-Wall", "-Wextra", "-Werror"});
#endif
  return compilers;
}

// Compiles `header` with each compiler; the first failure's output, or empty.
std::string CompileFailure(const TempFolder& folder, const std::string& header,
                           const std::string& name) {
  WriteBytes(folder / "poses.h", header);
  WriteBytes(folder / "sketch.c", SketchFor(name));
  for (std::vector<std::string> command : Compilers()) {
    command.insert(command.end(), {"-c", folder / "sketch.c", "-o", folder / "sketch.o"});
    ChildProcess child(command);
    if (child.Wait() != 0) {
      return command[3] + ": " + child.ErrorOutput() + "\n" + header;
    }
  }
  return {};
}

// The columns named twice in the CSV's first line (a field quoted, with a comma in it, counts
// whole).
std::vector<std::string> RepeatedColumns(const std::string& csv) {
  const std::string header = csv.substr(0, csv.find('\n'));
  std::vector<std::string> fields(1);
  bool quoted = false;
  char before = 0;
  for (const char c : header) {
    const bool previousQuote = before == '"';
    before = c;
    if (c == '"') {
      // A quote inside quotes is written twice: the second reopens, and one is kept.
      if (!quoted && previousQuote) {
        fields.back() += '"';
      }
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  std::set<std::string> seen;
  std::vector<std::string> repeated;
  for (const std::string& field : fields) {
    if (!seen.insert(field).second) {
      repeated.push_back(field);
    }
  }
  return repeated;
}

struct JointNamesCase {
  const char* name;
  std::array<const char*, kJointCount> joints;  // Windows-1251, as calibration stores them
};

class HostileJointNames : public ::testing::TestWithParam<JointNamesCase> {};

TEST_P(HostileJointNames, ExportCompilesParsesAndNamesEachColumnOnce) {
  const TempFolder folder;
  TSettingsRecord settings = DefaultSettings();
  for (std::size_t k = 0; k < settings.JointName.size(); ++k) {
    SetJointName(settings.JointName[k], GetParam().joints[k]);
  }
  StoreSettings(folder.Path(), settings);
  WriteBytes(folder / "walk.txt", kModel);
  const auto exported = [&](const std::vector<std::string>& args) {
    std::vector<std::string> line = args;
    line.insert(line.begin() + 1, folder / "walk.txt");
    const CliRun run = RunCliIn(folder.Path(), line);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    return run.out;
  };

  const std::string failure =
      CompileFailure(folder, exported({"export", "--format", "c-header"}), "walk");
  EXPECT_EQ(failure, "");
  EXPECT_EQ(RepeatedColumns(exported({"export", "--format", "csv"})), std::vector<std::string>{});

#ifdef TARVIK_XMLLINT
  exported({"plot", "-o", folder / "walk.svg"});
  ChildProcess lint({TARVIK_XMLLINT, "--noout", folder / "walk.svg"});
  EXPECT_EQ(lint.Wait(), 0) << lint.ErrorOutput() << ReadBytes(folder / "walk.svg");
#else
  GTEST_SKIP() << "no xmllint to parse the SVG (scripts/install-deps test)";
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Export, HostileJointNames,
    ::testing::Values(
        JointNamesCase{"BackslashNewlineSplicesTheComment",
                       {"*\\\n/ x", "SERVO 2", "SERVO 3", "SERVO 4", "SERVO 5", "SERVO 6"}},
        JointNamesCase{"Trigraph", {"a?\?/", "?\?/\n*/", "SERVO 3", "SERVO 4", "SERVO 5", "b"}},
        JointNamesCase{"CommentMarks", {"*/", "/*", "//", "\\", "*\\", "*\r/"}},
        JointNamesCase{"UndefinedWindows1251Byte",
                       {"a\x98z", "\xC1\xE5\xE4\xF0\xEE", "SERVO 3", "SERVO 4", "SERVO 5", "\x98"}},
        JointNamesCase{"ControlAndXmlCharacters",
                       {"\x01\x1f", "<&>\"'", "]]>", "\x7f", "SERVO 5", "&amp;"}},
        JointNamesCase{"TheCsvsOwnColumns",
                       {"line", "frame", "time_ms", "f\"rame", "\"line\"", "SERVO 6"}},
        JointNamesCase{"AlikeAndOthersColumns", {"p2", "p2", "knee", "knee", "p1", "p6"}}),
    RowName());

struct NameCase {
  const char* name;
  const char* given;
  bool accepted;
};

class HostileName : public ::testing::TestWithParam<NameCase> {};

// A name is taken only where the header it makes compiles.
TEST_P(HostileName, IsRefusedOrCompiles) {
  const TempFolder folder;
  WriteBytes(folder / "walk.txt", kModel);
  const CliRun run = RunCliIn(folder.Path(), {"export", folder / "walk.txt", "--format", "c-header",
                                              "--name", GetParam().given});
  if (!GetParam().accepted) {
    EXPECT_EQ(run.status, kExitBadInput);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("is not a C identifier"), std::string::npos) << run.err;
    return;
  }
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(CompileFailure(folder, run.out, GetParam().given), "");
}

INSTANTIATE_TEST_SUITE_P(Export, HostileName,
                         ::testing::Values(NameCase{"Plain", "walk", true},
                                           NameCase{"UnderscoreFirst", "_walk_2", true},
                                           NameCase{"AllCapitals", "WALK", true},
                                           NameCase{"StdintLimit", "UINT16_MAX", false},
                                           NameCase{"StdintSize", "SIZE_MAX", false},
                                           NameCase{"StdintConstant", "INT8_C", false},
                                           NameCase{"StdintType", "int_least8_t", false},
                                           NameCase{"CompilersOwn", "__FILE__", false},
                                           NameCase{"ReservedCapital", "_Bool", false},
                                           NameCase{"DoubleUnderscore", "walk__fast", false},
                                           NameCase{"TrailingUnderscore", "walk_", false},
                                           NameCase{"GnuMacro", "linux", false},
                                           NameCase{"GnuUnix", "unix", false}),
                         RowName());

// A name made from the file is always one export takes.
TEST(HostileFileName, GivesANameThatCompiles) {
  for (const char* file : {"__FILE__.txt", "UINT16_MAX.txt", "walk  fast!.txt", "_Bool.txt",
                           "\xD1\x85\xD0\xBE.txt", "linux.txt", "-.txt"}) {
    SCOPED_TRACE(file);
    const TempFolder folder;
    WriteBytes(folder / file, kModel);
    const CliRun run = RunCliIn(folder.Path(), {"export", folder / file, "--format", "c-header"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(CompileFailure(folder, run.out, NameFromFileName(folder / file)), "");
  }
}

}  // namespace
}  // namespace tarvik::cli
