/*
 * Checks that list text splits into lines and is written back byte for byte, and that a refused
 * load or save gives the exact error text and leaves what was there in place. Most tests work on
 * one path in a scratch folder: they put raw bytes there or let SaveListFile do it, then compare
 * what LoadListFile returns or what lies on disk. The split rules are one table run through both
 * the file and SplitListText, so the two cannot drift apart.
 */
#include "store/list_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "scratch.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

using test::ErrorText;
using test::ReadBytes;
using test::WriteBytes;
using test::WriteProtected;
using Lines = PoseLines;
using Names = std::vector<std::string>;

class ListFile : public test::ScratchFolder {
 protected:
  [[nodiscard]] std::filesystem::path File() const { return folder() / "TMP"; }
};

struct SplitCase {
  // Becomes part of the test's name, where GoogleTest takes only letters, digits and underscores.
  const char* name;
  // A std::string, not a C string, because one row holds a zero byte that would cut it short.
  std::string bytes;
  Lines lines;
};

class ListFileSplits : public ListFile, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(ListFileSplits, GivesTheLines) {
  WriteBytes(File(), GetParam().bytes);
  EXPECT_EQ(LoadListFile(File()), GetParam().lines);
}

TEST_P(ListFileSplits, TextInMemorySplitsTheSame) {
  EXPECT_EQ(SplitListText(GetParam().bytes), GetParam().lines);
}

// An empty view may carry no buffer at all; the split must not hand that to memchr.
TEST(ListText, ViewWithoutABufferHasNoLines) {
  EXPECT_EQ(SplitListText(std::string_view()), Lines{});
}

using namespace std::string_literals;

// CR LF is one end, while a CR or LF by itself is one each. In "a\r\r\nb" the first CR ends "a",
// the CR LF ends an empty line, and "b" counts although nothing ends it. The s suffix in the last
// row keeps the literal's full length past its zero byte.
INSTANTIATE_TEST_SUITE_P(
    ListFile, ListFileSplits,
    ::testing::Values(SplitCase{"MixedLineEndsNoFinal", "a\rb\nc", {"a", "b", "c"}},
                      SplitCase{"CrLfGivesNoExtraLine", "a\r\nb\r\n", {"a", "b"}},
                      SplitCase{"LfOnly", "a\nb\n", {"a", "b"}},
                      SplitCase{"LoneCrAtTheEnd", "a\r", {"a"}},
                      SplitCase{"EmptyLineInTheMiddle", "a\r\n\r\nb\r\n", {"a", "", "b"}},
                      SplitCase{"CrBeforeCrLf", "a\r\r\nb", {"a", "", "b"}},
                      SplitCase{"LfThenCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
                      SplitCase{"OnlyALineEnd", "\r\n", {""}}, SplitCase{"Empty", "", {}},
                      SplitCase{"BytesKept", "x\0y\xC0\xFF \t\r\n"s, {"x\0y\xC0\xFF \t"s}}),
    [](const auto& row) { return std::string(row.param.name); });

// The empty last line must survive: each line gets its own CR LF, so the file ends in two of them
// and reads back as two lines, not one or three.
TEST_F(ListFile, SaveWritesEveryLineWithCrLfAndReadsBack) {
  const Lines lines{"664, 1428, 1414, 1407, 2070, 2178,", ""};
  SaveListFile(File(), lines);
  EXPECT_EQ(ReadBytes(File()), "664, 1428, 1414, 1407, 2070, 2178,\r\n\r\n");
  EXPECT_EQ(LoadListFile(File()), lines);
}

// Going from 1000 bytes to 6 would show any old tail left behind. The mode is 0640, which a new
// file under the common mask 022 would not get by itself.
TEST_F(ListFile, SaveReplacesALongerFileWholeKeepingItsPermissions) {
  WriteBytes(File(), std::string(1000, 'x'));
  namespace fs = std::filesystem;
  const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(File(), kept);
  SaveListFile(File(), {"a", "b"});
  EXPECT_EQ(ReadBytes(File()), "a\r\nb\r\n");
  EXPECT_EQ(fs::status(File()).permissions(), kept);
  // No lines means no bytes, not a lone line end, which would read back as one empty line.
  SaveListFile(File(), {});
  EXPECT_EQ(ReadBytes(File()), "");
  EXPECT_EQ(Entries(), Names{"TMP"});
}

TEST_F(ListFile, MissingFileCannotBeOpened) {
  const auto path = folder() / "none.txt";
  EXPECT_EQ(ErrorText([&] { LoadListFile(path); }),
            "Cannot open file \"" + path.string() + "\". No such file or directory");
}

// A save does not create the missing parent folder.
TEST_F(ListFile, MissingFolderCannotTakeAFile) {
  const auto path = folder() / "Models" / "walk.txt";
  EXPECT_EQ(ErrorText([&] { SaveListFile(path, {"1,"}); }),
            "Cannot create file \"" + path.string() + "\". No such file or directory");
}

TEST_F(ListFile, FolderInPlaceOfTheFileStaysAndIsNamed) {
  std::filesystem::create_directory(File());
  EXPECT_EQ(ErrorText([&] { SaveListFile(File(), {"1,"}); }),
            "Cannot create file \"" + File().string() + "\". Is a directory");
  EXPECT_EQ(ErrorText([&] { LoadListFile(File()); }),
            "Cannot open file \"" + File().string() + "\". Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(File()));
  EXPECT_EQ(Entries(), Names{"TMP"});
}

TEST_F(ListFile, FailedSaveLeavesTheOldFileWhole) {
  WriteBytes(File(), "old\r\n");
  // Set up after the old file is written, since the folder takes no new file from here on, and
  // held until the test ends.
  const WriteProtected guard(folder());
  if (!guard.binds()) {
    GTEST_SKIP() << test::kWritesIgnorePermissions;
  }

  EXPECT_EQ(ErrorText([&] { SaveListFile(File(), {"new"}); }),
            "Cannot create file \"" + File().string() + "\". Permission denied");
  EXPECT_EQ(ReadBytes(File()), "old\r\n");
  EXPECT_EQ(Entries(), Names{"TMP"});
}

struct EndCase {
  const char* name;
  const char* end;
};

class ListFileMillionLines : public ListFile, public ::testing::WithParamInterface<EndCase> {};

// Also guards against a split that searches the rest of the file for every line.
TEST_P(ListFileMillionLines, LoadsEveryLine) {
  constexpr int kCount = 1'000'000;
  std::string text;
  // The longest line takes 39 bytes: 6 digits, 31 of fixed text and 2 for CR LF. So 40 each avoids
  // regrowing the buffer.
  text.reserve(static_cast<std::size_t>(kCount) * 40);
  for (int i = 0; i < kCount; ++i) {
    text += std::to_string(i);
    text += ", 1428, 1414, 1407, 2070, 2178,";
    text += GetParam().end;
  }
  WriteBytes(File(), text);

  const Lines lines = LoadListFile(File());
  // Stops the test on a wrong count, before the indexing below could read out of range.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(lines.front(), "0, 1428, 1414, 1407, 2070, 2178,");
  EXPECT_EQ(lines[500'000], "500000, 1428, 1414, 1407, 2070, 2178,");
  EXPECT_EQ(lines.back(), "999999, 1428, 1414, 1407, 2070, 2178,");
}

// With LF alone, a search for the next CR runs to the end of the text, and the other way round.
// Repeating it per line would mean a million scans of up to 38 MB.
INSTANTIATE_TEST_SUITE_P(ListFile, ListFileMillionLines,
                         ::testing::Values(EndCase{"CrLf", "\r\n"}, EndCase{"Lf", "\n"},
                                           EndCase{"Cr", "\r"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvik
