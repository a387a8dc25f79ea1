// Files the program finds at start that it did not write itself: a settings file of the wrong
// size, records with odd values, working lists with odd bytes, special files in their place. The
// start must finish, do what is defined, and leave a panel that stores and starts again soundly.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>

#include "store/settings_record.h"
#include "tests/reliability/reliability_support.h"

namespace tarvik::reliability {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)
using namespace std::string_literals;

// Parameterised tests that put a crafted record, list, pipe or link into the session's folder,
// start the program on it, and check the errors shown, the state of the panel and what the exit
// leaves on disk. The file has to be in place before Start, because the start is what reads it.
// Settings travel as bytes: RecordBytes turns a record into file content, and Decode turns the
// stored file back into a record to inspect. The settings tests then Restart on the file the
// program itself wrote and expect no error from it. Some expected numbers come from values set in
// the helpers, so a changed helper value has to be followed into the tests.
constexpr const char* kShortFile = "Read beyond end of file";

// A record unlike the defaults in every field the panel shows.
TSettingsRecord Unusual() {
  // Starts from the defaults so that fields not set here stay valid. The size test expects some of
  // these values back by number: position 1000, port 7 as "COM7", limits 300 and 2900, and 1000 as
  // the last entry of the default pose. Change them in both places.
  TSettingsRecord record = DefaultSettings();
  record.DefaultPose = {500, 600, 700, 800, 900, 1000};
  record.SliderMin.fill(450);
  record.SliderMax.fill(2700);
  record.SliderPosition = {1000, 1100, 1200, 1300, 1400, 1500};
  record.LowerLimit = 300;
  record.UpperLimit = 2900;
  record.SpeedIndex = 12;
  record.PortNumber = 7;
  SetJointName(record.JointName[0], "KNEE");
  record.AutoMode = 0;
  return record;
}

std::string RecordBytes(const TSettingsRecord& record) {
  // A string rather than the fixed-size array, so that a test can cut the record short or append a
  // tail with resize and substr.
  const SettingsBytes bytes = EncodeSettings(record);
  return {bytes.begin(), bytes.end()};
}

TSettingsRecord Decode(const std::string& bytes) {
  // The buffer starts zeroed and takes at most one record's worth of bytes. A short file therefore
  // decodes with zeros in the fields it does not reach, and whatever follows the record in a long
  // file is ignored.
  SettingsBytes record{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
  return DecodeSettings(record);
}

// What the panel shows of the stored settings, to compare one run with the next.
struct Shown {
  std::array<int, 6> min{}, max{}, position{};
  std::array<std::string, 6> names;
  std::string port, speed;
  int lower = 0, upper = 0;
  bool autoMode = false;
  // Defaulted, so a field added to Shown is compared between runs without further work, but
  // ShownBy has to fill it or both sides just hold its initial value.
  bool operator==(const Shown&) const = default;
};

Shown ShownBy(TForm1& form) {
  Shown shown;
  for (int k = 1; k <= 6; ++k) {
    // The form numbers its joints from 1 to 6, the arrays from 0 to 5.
    const auto i = static_cast<std::size_t>(k - 1);
    shown.min[i] = form.Joint(k).TrackBar.Min();
    shown.max[i] = form.Joint(k).TrackBar.Max();
    shown.position[i] = form.Joint(k).TrackBar.Position();
    shown.names[i] = form.Joint(k).Caption.Caption();
  }
  shown.port = form.Link.port.Text();
  shown.speed = form.Link.speed.Text();
  shown.lower = form.StartLowerLimit();
  shown.upper = form.StartUpperLimit();
  shown.autoMode = form.Timer1.Enabled();
  return shown;
}

// Every slider within its range and its field showing it, or the run is not sound.
void ExpectSoundJoints(TForm1& form) {
  for (int k = 1; k <= 6; ++k) {
    const Slider& slider = form.Joint(k).TrackBar;
    // The two checks together also catch a reversed range: with Min above Max no position can
    // satisfy both. They are EXPECTs, so one bad joint does not hide the others.
    EXPECT_LE(slider.Min(), slider.Position()) << "joint " << k;
    EXPECT_LE(slider.Position(), slider.Max()) << "joint " << k;
  }
}

// --- The settings file's size --------------------------------------------------------------------

struct SizeCase {
  const char* name;
  std::size_t size;
};

class SettingsFileOfSize : public Session, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SettingsFileOfSize, IsReadAsFarAsItGoesAndRewrittenWhole) {
  // The file is cut or extended to the given size, read once by Start, rewritten by the exit, and
  // read again by Restart. That second read must succeed even when the first one found the file
  // too short.
  const std::size_t size = GetParam().size;
  std::string bytes = RecordBytes(Unusual());
  bytes.resize(size);
  // Runs only for files longer than the record. The letter depends on the offset, so a tail that
  // was shifted, cut or overwritten by the exit would differ from these bytes in the comparison
  // below.
  for (std::size_t at = kSettingsRecordSize; at < size; ++at) {
    bytes[at] = static_cast<char>('a' + at % 26);
  }
  WriteBytes(ConfigPath(), bytes);
  Start();

  const bool whole = size >= kSettingsRecordSize;
  // The inner parentheses are needed: they join the newline to a std::string first. Without them
  // two plain character pointers would be added, which does not compile.
  EXPECT_EQ(TakeErrors(), whole ? Lines{} : Lines{kShortFile + ("\n" + ConfigPath().string())});
  // A short file leaves the design state, but its limits are what was read of them.
  EXPECT_EQ(form().Joint(1).TrackBar.Position(), whole ? 1000 : 664);
  EXPECT_EQ(form().Link.port.Text(), whole ? "COM7" : "COM3");
  // The limits are checked at their own offsets. A file of 50 bytes holds the whole lower limit
  // but not the upper one, so it gives 300 and 0, while an empty file gives 0 for both.
  EXPECT_EQ(form().StartLowerLimit(), size >= 50 ? 300 : 0);
  EXPECT_EQ(form().StartUpperLimit(), size >= 52 ? 2900 : 0);
  ExpectSoundJoints(form());
  // 1000 or 664, depending on whether the record was whole. It is remembered here because both the
  // stored record and the panel after the restart must show the same value.
  const int position = form().Joint(1).TrackBar.Position();

  ASSERT_TRUE(Exit());
  const std::string after = ReadBytes(ConfigPath());
  // A short file grows to one whole record, and a longer one keeps its length, because the exit
  // replaces the record at the front and leaves the tail.
  ASSERT_EQ(after.size(), std::max(size, kSettingsRecordSize));
  // substr throws when its start lies past the end of the string, so the start is held to the size
  // of a short file. Both sides are then empty, and for a long file both are the tail.
  EXPECT_EQ(after.substr(kSettingsRecordSize), bytes.substr(std::min(size, kSettingsRecordSize)));
  const TSettingsRecord stored = Decode(after);
  EXPECT_EQ(stored.SliderPosition[0], position);
  // The default pose is never taken from the window: it keeps what was read, zero for the rest.
  EXPECT_EQ(stored.DefaultPose[5], size >= 12 ? 1000 : 0);

  Restart();
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_EQ(form().Joint(1).TrackBar.Position(), position);
}

// The sizes cover an empty file, one that ends between the two limits, two neighbouring sizes, and
// two with a tail, the largest being 10 shifted left by 20 bits, or 10485760 bytes.
INSTANTIATE_TEST_SUITE_P(Start, SettingsFileOfSize,
                         ::testing::Values(SizeCase{"Empty", 0}, SizeCase{"Bytes50", 50},
                                           SizeCase{"Bytes120", 120}, SizeCase{"Bytes121", 121},
                                           SizeCase{"Bytes200", 200},
                                           SizeCase{"TenMegabytes", 10U << 20U}),
                         test::RowName());

// --- Odd values in a whole record ----------------------------------------------------------------

struct RecordCase {
  const char* name;
  // Plain function pointers, which work because the lambdas in the table capture nothing. edit
  // changes a default record before it is written, and check looks at the panel after the start.
  void (*edit)(TSettingsRecord&);
  void (*check)(TForm1&);
};

void SetNameLength(TSettingsRecord& record, std::uint8_t length) {
  // All ten letters are written first and only then is the length byte in front of them replaced,
  // so the length can disagree with the text. Lengths 11 and 255 must still show just the ten
  // letters, and 0 must show none.
  SetJointName(record.JointName[0], "ABCDEFGHIJ");
  record.JointName[0][0] = length;
}

class RecordWith : public Session, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordWith, StartsAsDefinedAndComesBackTheSameAfterAnExit) {
  TSettingsRecord record = DefaultSettings();
  GetParam().edit(record);
  WriteBytes(ConfigPath(), RecordBytes(record));
  Start();
  EXPECT_TRUE(TakeErrors().empty());
  // The case's check runs before the snapshot is taken, so anything it does to the panel is part
  // of the state that has to come back after the restart.
  GetParam().check(form());
  ExpectSoundJoints(form());
  const Shown before = ShownBy(form());

  ASSERT_TRUE(Exit());
  const TSettingsRecord stored = Decode(ReadBytes(ConfigPath()));
  // Whatever length was read, even 255, the exit must write lengths that fit their slots.
  for (const NameSlot& slot : stored.JointName) {
    EXPECT_LE(slot[0], kJointNameMax);
  }
  Restart();
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_EQ(ShownBy(form()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Start, RecordWith,
    ::testing::Values(
        RecordCase{"NameLength0", [](TSettingsRecord& r) { SetNameLength(r, 0); },
                   [](TForm1& f) { EXPECT_EQ(f.Joint(1).Caption.Caption(), ""); }},
        RecordCase{"NameLength10", [](TSettingsRecord& r) { SetNameLength(r, 10); },
                   [](TForm1& f) { EXPECT_EQ(f.Joint(1).Caption.Caption(), "ABCDEFGHIJ"); }},
        RecordCase{"NameLength11", [](TSettingsRecord& r) { SetNameLength(r, 11); },
                   [](TForm1& f) { EXPECT_EQ(f.Joint(1).Caption.Caption(), "ABCDEFGHIJ"); }},
        RecordCase{"NameLength255", [](TSettingsRecord& r) { SetNameLength(r, 255); },
                   [](TForm1& f) { EXPECT_EQ(f.Joint(1).Name.Text(), "ABCDEFGHIJ"); }},
        RecordCase{"MinAboveMax",
                   [](TSettingsRecord& r) {
                     // The maximum of 1000 lies below the minimum of 2000 and is not taken: the
                     // range becomes 2000 to 2800, and the position of 1500 is raised to 2000.
                     r.SliderMin[0] = 2000;
                     r.SliderMax[0] = 1000;
                     r.SliderPosition[0] = 1500;
                   },
                   [](TForm1& f) {
                     EXPECT_EQ(f.Joint(1).TrackBar.Min(), 2000);
                     EXPECT_EQ(f.Joint(1).TrackBar.Max(), 2800);
                     EXPECT_EQ(f.Joint(1).Value.Text(), "2000");
                   }},
        RecordCase{"MaxBelowTheDesignMin",
                   [](TSettingsRecord& r) {
                     // A maximum of 300 is not taken either, so 2800 stays, and the position of
                     // 350 is raised to 400.
                     r.SliderMax[1] = 300;
                     r.SliderPosition[1] = 350;
                   },
                   [](TForm1& f) {
                     EXPECT_EQ(f.Joint(2).TrackBar.Max(), 2800);
                     EXPECT_EQ(f.Joint(2).TrackBar.Position(), 400);
                   }},
        RecordCase{"LimitsReversed",
                   [](TSettingsRecord& r) {
                     // A typed value would have to be at least 2800 and at most 400 at once. The
                     // typed 1500 therefore stays in the field while the slider keeps its 1600.
                     r.LowerLimit = 2800;
                     r.UpperLimit = 400;
                   },
                   [](TForm1& f) {
                     // No typed value lies within them, so none moves a slider.
                     EXPECT_TRUE(f.Dispatch([&] { f.Joint(1).Value.SetText("1500"); }));
                     EXPECT_EQ(f.Joint(1).TrackBar.Position(), 1600);
                     EXPECT_EQ(f.Joint(1).Value.Text(), "1500");
                   }},
        RecordCase{"PositionsOutsideTheRanges",
                   [](TSettingsRecord& r) {
                     // 65535 is the largest value a 16-bit field can hold, and 0 the smallest.
                     // They end at the two ends of the range, 2800 and 400.
                     r.SliderPosition[0] = 65535;
                     r.SliderPosition[1] = 0;
                   },
                   [](TForm1& f) {
                     EXPECT_EQ(f.Joint(1).TrackBar.Position(), 2800);
                     EXPECT_EQ(f.Joint(2).TrackBar.Position(), 400);
                   }},
        RecordCase{"SpeedIndexBeyondTheList", [](TSettingsRecord& r) { r.SpeedIndex = 200; },
                   [](TForm1& f) { EXPECT_EQ(f.Link.speed.ItemIndex(), -1); }},
        RecordCase{"AutoModeNeitherZeroNorOne", [](TSettingsRecord& r) { r.AutoMode = 7; },
                   [](TForm1& f) { EXPECT_TRUE(f.Timer1.Enabled()); }}),
    test::RowName());

// --- Positions too large for the record ----------------------------------------------------------

struct WideCase {
  const char* name;
  const char* upper;
  // The low 16 bits of upper: 140000 - 2 * 65536 = 8928.
  int storedMax;
  int storedPosition;
  // The stored position once the next start has fitted it into the range that ends at storedMax.
  // It equals storedPosition when that already lies inside.
  int restartedPosition;
};

class PositionBeyond16Bits : public Session, public ::testing::WithParamInterface<WideCase> {};

TEST_P(PositionBeyond16Bits, IsStoredAsItsLowBitsAndTheNextStartIsSound) {
  const WideCase& c = GetParam();
  Start({"-k"});
  // "Res" does not take the focus, so the upper field is not checked before it.
  ASSERT_TRUE(Do([&] { form().Limits.upper.SetText(c.upper); }));
  ASSERT_TRUE(Do([&] { form().Joint(1).Res.Click(); }));
  // Makes sure the case really needs more than 16 bits. With the slider starting at 400, an upper
  // end of 140000 gives the middle (400 + 140000) / 2 = 70200. A smaller position would be stored
  // unchanged and the checks below would prove nothing.
  ASSERT_GT(form().Joint(1).TrackBar.Position(), 65535);

  ASSERT_TRUE(Exit());
  const TSettingsRecord stored = Decode(ReadBytes(ConfigPath()));
  EXPECT_EQ(stored.SliderMax[0], c.storedMax);
  EXPECT_EQ(stored.UpperLimit, c.storedMax);
  EXPECT_EQ(stored.SliderPosition[0], c.storedPosition);
  EXPECT_EQ(stored.DefaultPose[0], c.storedPosition);

  Restart();
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_EQ(form().Joint(1).TrackBar.Position(), c.restartedPosition);
  ExpectSoundJoints(form());
}

INSTANTIATE_TEST_SUITE_P(
    Calibration, PositionBeyond16Bits,
    // 140000 keeps 8928 and its middle 70200 keeps 4664; 131472 and its middle 65936 both keep
    // 400, so the next start pins the slider at 400.
    ::testing::Values(WideCase{"WithinTheNextRange", "140000", 8928, 4664, 4664},
                      WideCase{"PinnedByTheNextRange", "131472", 400, 400, 400}),
    test::RowName());

// --- The working list's bytes --------------------------------------------------------------------

struct ListCase {
  const char* name;
  // A std::string and not a character pointer, because the bytes may include NULs, at which a C
  // string would end.
  std::string bytes;
  PoseLines lines;
};

// The form in which the exit writes a list: each line is followed by CR LF, the last one too. A
// file that came without a final line end therefore gains one.
std::string JoinCrLf(const PoseLines& lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string MegabyteLine() {
  std::string line;
  // Adds six bytes at a time until a mebibyte is reached, so the line ends slightly above it:
  // 174763 pieces make 1048578 bytes.
  while (line.size() < (1U << 20U)) {
    line += "1234, ";
  }
  return line;
}

class WorkingListOf : public Session, public ::testing::WithParamInterface<ListCase> {};

TEST_P(WorkingListOf, LoadsEveryByteReplaysWithoutHarmAndIsWrittenBackWithCrLf) {
  const ListCase& c = GetParam();
  WriteBytes(TmpPath(), c.bytes);
  RobotEnd line(Folder());
  Start();
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_EQ(form().ListBox1.Lines(), c.lines);

  Connect();
  ASSERT_TRUE(Do([&] { form().Modes.step.Click(); }));
  for (int n = 0; n < form().ListBox1.Count(); ++n) {
    // The result is not asserted, since the list may hold lines such as "b" or an empty one that
    // are no pose. What counts is that the sliders stay within their ranges after each of them.
    Do([&] {
      form().ListBox1.SetItemIndex(n);
      form().Modes.replay.Click();
    });
    ExpectSoundJoints(form());
  }
  FrameStream stream;
  stream.Feed(line.Drain([this] { return Flush(); }));
  // Nothing may be left pending: the bytes the replay sent must divide into whole frames, with no
  // part of one at the end.
  EXPECT_EQ(stream.PendingBytes(), 0U);

  ASSERT_TRUE(Exit());
  EXPECT_EQ(ReadBytes(TmpPath()), JoinCrLf(c.lines));
}

// CR LF, a lone LF and a lone CR each end a line, and empty lines are kept. In MixedLineEnds the
// run after "d" is CR LF, CR LF, LF, CR: the first ends "d" and the other three give three empty
// lines before "e". The s suffix in NulBytes keeps the bytes after the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Start, WorkingListOf,
    ::testing::Values(ListCase{"NulBytes",
                               "1, 2, 3, 4, 5, 6,\0\r\n\0\r\na\0b"s,
                               {"1, 2, 3, 4, 5, 6,\0"s, "\0"s, "a\0b"s}},
                      ListCase{"MegabyteLines",
                               MegabyteLine() + "\r\n" + MegabyteLine().substr(1),
                               {MegabyteLine(), MegabyteLine().substr(1)}},
                      ListCase{"NoLineEnd",
                               "664, 1428, 1414, 1407, 2070, 2178,",
                               {"664, 1428, 1414, 1407, 2070, 2178,"}},
                      ListCase{"MixedLineEnds",
                               "1, 2, 3, 4, 5, 6,\r\nb\nc\rd\r\n\r\n\n\re",
                               {"1, 2, 3, 4, 5, 6,", "b", "c", "d", "", "", "", "e"}}),
    test::RowName());

// --- Special files where the program's files should be -------------------------------------------

enum class Special { kPipe, kPipeWithAWriter, kLinkToItself, kLinkToZeros, kLinkToNull };

struct SpecialCase {
  const char* name;
  const char* file;  // "TMP" or "config.dt"
  Special special;
  const char* error;  // the start of the error shown at start, after the file's path for TMP
  bool exitStores;    // else the exit is refused and the program stays open
  // The type of the node at the path itself after the exit. It is read without following links, so
  // a link counts as a link whatever it leads to.
  fs::file_type left;
};

class SpecialFileAs : public Session, public ::testing::WithParamInterface<SpecialCase> {
 protected:
  void TearDown() override {
    if (writer_ >= 0) {
      close(writer_);
    }
  }
  // The test's own end of the pipe, or -1 when the case opens none. It stays open until TearDown,
  // so that the pipe has a writer during both the start and the exit.
  int writer_ = -1;
};

// A pipe or a device is never read as a file: one with a writer that never writes would hold up
// the start, and /dev/zero would fill the memory.
TEST_P(SpecialFileAs, HoldsUpNeitherTheStartNorTheExit) {
  const SpecialCase& c = GetParam();
  const fs::path path = Folder() / c.file;
  switch (c.special) {
    case Special::kPipe:
    case Special::kPipeWithAWriter:
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      if (c.special == Special::kPipeWithAWriter) {
        // On Linux, opening a pipe for both reading and writing succeeds at once with nobody at
        // the other end, whereas a write-only, non-blocking open would fail without a reader. With
        // this descriptor open, a read of the empty pipe would wait instead of reporting the end
        // of the file.
        writer_ = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer_, 0);
      }
      break;
    case Special::kLinkToItself:
      // The target is a bare name, resolved in the link's own folder, so the link leads back to
      // itself and following it fails with too many levels of links.
      fs::create_symlink(c.file, path);
      break;
    case Special::kLinkToZeros:
      fs::create_symlink("/dev/zero", path);
      break;
    case Special::kLinkToNull:
      fs::create_symlink("/dev/null", path);
      break;
  }
  Start();
  const Lines errors = TakeErrors();
  // Errors for TMP name the file before the reason, while those for config.dt begin with the
  // reason itself.
  const std::string expected = std::string(c.file) == "TMP"
                                   ? "Cannot open file \"" + path.string() + "\". " + c.error
                                   : c.error;
  ASSERT_EQ(errors.size(), 1U);
  // rfind with position 0 can only match at the very start, so this tests for a prefix and lets
  // the message go on after it.
  EXPECT_EQ(errors[0].rfind(expected, 0), 0U) << errors[0];
  EXPECT_TRUE(Running());
  // The two files differ here: a refused TMP does not keep the program from closing, but an
  // unusable config.dt makes the exit fail and the program stay open.
  EXPECT_EQ(Exit(), c.exitStores);
  EXPECT_EQ(Running(), !c.exitStores);
  EXPECT_EQ(fs::symlink_status(path).type(), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Start, SpecialFileAs,
    ::testing::Values(
        // The list is refused unread, so the exit leaves it for the user rather than replace it.
        SpecialCase{"TmpAPipe", "TMP", Special::kPipe, "Not a regular file", true,
                    fs::file_type::fifo},
        SpecialCase{"TmpAPipeWithAWriter", "TMP", Special::kPipeWithAWriter, "Not a regular file",
                    true, fs::file_type::fifo},
        SpecialCase{"TmpALinkToZeros", "TMP", Special::kLinkToZeros, "Not a regular file", true,
                    fs::file_type::symlink},
        SpecialCase{"TmpALinkToNull", "TMP", Special::kLinkToNull, "Not a regular file", true,
                    fs::file_type::symlink},
        SpecialCase{"TmpALinkToItself", "TMP", Special::kLinkToItself, "", true,
                    fs::file_type::symlink},
        SpecialCase{"ConfigAPipe", "config.dt", Special::kPipe, "Not a regular file\n", false,
                    fs::file_type::fifo},
        SpecialCase{"ConfigAPipeWithAWriter", "config.dt", Special::kPipeWithAWriter,
                    "Not a regular file\n", false, fs::file_type::fifo},
        SpecialCase{"ConfigALinkToZeros", "config.dt", Special::kLinkToZeros,
                    "Not a regular file\n", false, fs::file_type::symlink},
        SpecialCase{"ConfigALinkToItself", "config.dt", Special::kLinkToItself,
                    "I/O error 40 (Too many levels of symbolic links)\n", false,
                    fs::file_type::symlink}),
    test::RowName());

// --- Where the program writes --------------------------------------------------------------------

struct NodeCase {
  const char* name;
  // A null pointer selects mkfifo in the test; otherwise a link named "node" is made to this path.
  const char* linkTo;  // nothing: a pipe
};

class SaveModelsOnto : public Session, public ::testing::WithParamInterface<NodeCase> {};

// A device or a pipe chosen in the save dialog stays what it was: nothing is renamed over it.
TEST_P(SaveModelsOnto, ANodeIsRefusedWithTheReasonAndLeftAsItWas) {
  const fs::path node = Folder() / "node";
  if (GetParam().linkTo == nullptr) {
    ASSERT_EQ(mkfifo(node.c_str(), 0644), 0);
  } else {
    fs::create_symlink(GetParam().linkTo, node);
  }
  // Taken without following links, so for the link cases the later checks show that the link
  // itself was not replaced by a regular file.
  const fs::file_type type = fs::symlink_status(node).type();
  Start();
  ASSERT_TRUE(Do([&] { form().ListBox1.SetLines({"1, 2, 3, 4, 5, 6,"}); }));
  frontEnd().dialogAnswers.emplace_back(node);
  EXPECT_FALSE(Do([&] { form().Press(Command::SaveModel); }));
  EXPECT_EQ(TakeErrors(),
            Lines{"Cannot create file \"" + node.string() + "\". Not a regular file"});
  EXPECT_EQ(fs::symlink_status(node).type(), type);
  EXPECT_TRUE(Running());
  // A refused model save does not stand in the way of the exit, and the node is looked at once
  // more after it.
  EXPECT_TRUE(Exit());
  EXPECT_EQ(fs::symlink_status(node).type(), type);
}

INSTANTIATE_TEST_SUITE_P(Save, SaveModelsOnto,
                         ::testing::Values(NodeCase{"Pipe", nullptr},
                                           NodeCase{"LinkToNull", "/dev/null"},
                                           NodeCase{"LinkToZeros", "/dev/zero"},
                                           NodeCase{"LinkToATerminal", "/dev/tty"}),
                         test::RowName());

struct LinkedCase {
  const char* name;
  const char* file;  // in the program's folder, a link into a folder of its own
};

class LinkedFileIn : public Session, public ::testing::WithParamInterface<LinkedCase> {};

// A user who links config.dt, TMP or a model elsewhere keeps the link: the file it leads to is
// what is read and replaced.
TEST_P(LinkedFileIn, IsWrittenWhereTheLinkLeadsAndTheLinkStays) {
  const fs::path shared = Folder() / "shared";
  fs::create_directory(shared);
  const fs::path link = Folder() / GetParam().file;
  // The target does not exist yet and is relative to the folder holding the link. The start must
  // take such a dangling link as a missing file, without an error, and the first save creates the
  // target.
  fs::create_symlink("shared/target", link);
  Start();
  EXPECT_TRUE(TakeErrors().empty());
  ASSERT_TRUE(Do([&] { form().ListBox1.SetLines({"1, 2, 3, 4, 5, 6,"}); }));
  // Only the model needs a save command and a dialog answer. The settings and the working list are
  // written by the exit.
  if (std::string(GetParam().file) == "walk") {
    frontEnd().dialogAnswers.emplace_back(link);
    EXPECT_TRUE(Do([&] { form().Press(Command::SaveModel); }));
  }
  ASSERT_TRUE(Exit());
  EXPECT_TRUE(fs::is_symlink(link));
  const std::string stored = ReadBytes(shared / "target");
  if (std::string(GetParam().file) == "config.dt") {
    EXPECT_EQ(stored.size(), kSettingsRecordSize);
  } else {
    EXPECT_EQ(stored, "1, 2, 3, 4, 5, 6,\r\n");
  }
  // Exactly one entry, the target: no temporary or backup file may remain beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Save, LinkedFileIn,
                         ::testing::Values(LinkedCase{"Settings", "config.dt"},
                                           LinkedCase{"WorkingList", "TMP"},
                                           LinkedCase{"Model", "walk"}),
                         test::RowName());

}  // namespace
}  // namespace tarvik::reliability
