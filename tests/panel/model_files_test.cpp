// Loading and saving model files through the dialogs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

using test::PanelTest;
using test::ReadBytes;
using test::WriteBytes;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Starts each test with an empty Models folder and two lines in the list, the second selected, so
// that a test can tell whether the lines and the selection were kept.
class ModelFiles : public PanelTest {
 protected:
  void SetUp() override {
    fs::create_directory(Models());
    Start();
    ASSERT_TRUE(Do([&] {
      form().ListBox1.SetLines({"work 1", "work 2"});
      form().ListBox1.SetItemIndex(1);
    }));
  }
  [[nodiscard]] fs::path Models() const { return Folder() / "Models"; }
  // Queues the answer before the command is pressed, because the dialog opens and is answered
  // within that press. An empty optional stands for Cancel. The result is false when loading ends
  // in an error.
  bool Load(std::optional<fs::path> answer) {
    frontEnd().dialogAnswers.push_back(std::move(answer));
    return Do([&] { form().Press(Command::LoadModel); });
  }
  bool Save(std::optional<fs::path> answer) {
    frontEnd().dialogAnswers.push_back(std::move(answer));
    return Do([&] { form().Press(Command::SaveModel); });
  }
};

// Save offers the file loaded last, or saved last; a Load that fails offers nothing new to Save.
TEST_F(ModelFiles, DialogsStartInModelsAndOfferTheirLastChoice) {
  const fs::path walk = Models() / "walk";
  const fs::path other = Models() / "other";
  WriteBytes(walk, "1\r\n");
  ASSERT_TRUE(Save(std::nullopt));
  ASSERT_TRUE(Load(walk));
  ASSERT_TRUE(Load(std::nullopt));
  ASSERT_TRUE(Save(std::nullopt));
  ASSERT_TRUE(Save(other));
  EXPECT_FALSE(Load(Models() / "gone"));
  ASSERT_TRUE(Save(std::nullopt));

  // The calls count from 0 in the order above: Save cancelled, Load of walk, Load cancelled, Save
  // cancelled, Save to other, the failed Load and the last Save.
  const auto& calls = frontEnd().dialogCalls;
  ASSERT_EQ(calls.size(), 7U);
  for (const auto& call : calls) {
    EXPECT_EQ(call.startFolder, Models());
  }
  EXPECT_EQ(calls[0].previous, fs::path());
  EXPECT_EQ(calls[1].previous, fs::path());
  EXPECT_EQ(calls[2].previous, walk);
  EXPECT_EQ(calls[3].previous, walk) << "Save offers the file loaded";
  EXPECT_EQ(calls[6].previous, other);
  // The failed Load still becomes the Open dialog's own last choice, while Save goes on offering
  // "other".
  EXPECT_EQ(form().OpenDialog1.FileName, Models() / "gone");
  TakeErrors();
}

TEST_F(ModelFiles, LoadReplacesTheListWithTheFilesLines) {
  // Bare line feeds separate lines as well, and the last line counts without a line ending.
  WriteBytes(Models() / "steps", "a\nb\nc");
  ASSERT_TRUE(Load(Models() / "steps"));
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{"a", "b", "c"}));
  EXPECT_EQ(form().ListBox1.ItemIndex(), -1);
}

TEST_F(ModelFiles, CancellingLoadChangesNothingAtFirstAndLaterUse) {
  ASSERT_TRUE(Load(std::nullopt));
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{"work 1", "work 2"}));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);

  WriteBytes(Models() / "a", "from a\r\n");
  ASSERT_TRUE(Load(Models() / "a"));
  // Recording makes the list differ from the file loaded last, so a Cancel that read that file
  // again would be noticed.
  ASSERT_TRUE(Do([&] { form().Press(Command::Record); }));
  const PoseLines edited = form().ListBox1.Lines();
  ASSERT_TRUE(Load(std::nullopt));
  EXPECT_EQ(form().ListBox1.Lines(), edited);
}

TEST_F(ModelFiles, AFailedLoadShowsTheErrorAndKeepsTheList) {
  EXPECT_FALSE(Load(Models() / "missing"));
  const Lines errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1U);
  // rfind with position 0 can only match at the very start, so this checks how the message begins.
  EXPECT_EQ(errors[0].rfind("Cannot open file", 0), 0U) << errors[0];
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{"work 1", "work 2"}));
  EXPECT_EQ(form().ListBox1.ItemIndex(), 1);
}

TEST_F(ModelFiles, SaveWritesExactlyTheChosenNameAndReplacesAnOldFile) {
  const fs::path walk = Models() / "walk";
  ASSERT_TRUE(Save(walk));
  EXPECT_EQ(ReadBytes(walk), "work 1\r\nwork 2\r\n");
  // A single entry under the chosen name shows that no extension was added and no other file was
  // left beside it.
  const std::vector<fs::directory_entry> entries(fs::directory_iterator(Models()), {});
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].path(), walk);

  // The second text is shorter than the first, 6 bytes against 16, so any remains of the old file
  // would show.
  ASSERT_TRUE(Do([&] { form().ListBox1.SetLines({"only"}); }));
  ASSERT_TRUE(Save(walk));
  EXPECT_EQ(ReadBytes(walk), "only\r\n");
}

TEST_F(ModelFiles, CancellingSaveWritesNothing) {
  const fs::path walk = Models() / "walk";
  ASSERT_TRUE(Save(std::nullopt));
  EXPECT_TRUE(fs::is_empty(Models()));

  ASSERT_TRUE(Save(walk));
  // The list is emptied first, so that a Cancel that wrote anyway would change the file.
  ASSERT_TRUE(Do([&] { form().ListBox1.Clear(); }));
  ASSERT_TRUE(Save(std::nullopt));
  EXPECT_EQ(ReadBytes(walk), "work 1\r\nwork 2\r\n");
  EXPECT_EQ(form().SaveDialog1.FileName, walk);
}

TEST_F(ModelFiles, SavedAndLoadedAgainGivesTheSameList) {
  ASSERT_TRUE(Save(Models() / "round"));
  // Without clearing the list, a Load that did nothing would pass too.
  ASSERT_TRUE(Do([&] { form().ListBox1.Clear(); }));
  ASSERT_TRUE(Load(Models() / "round"));
  EXPECT_EQ(form().ListBox1.Lines(), (PoseLines{"work 1", "work 2"}));
}

// Without "Models" a dialog would open beside it and offer "Models" as the file's name.
TEST_F(PanelTest, TheFirstDialogMakesTheModelsFolder) {
  // Uses PanelTest directly, as the ModelFiles fixture would have made the folder beforehand.
  Start();
  const fs::path models = Folder() / "Models";
  ASSERT_FALSE(fs::exists(models));
  frontEnd().dialogAnswers.emplace_back(std::nullopt);
  ASSERT_TRUE(Do([&] { form().Press(Command::SaveModel); }));
  EXPECT_TRUE(fs::is_directory(models));
  ASSERT_EQ(frontEnd().dialogCalls.size(), 1U);
  EXPECT_EQ(frontEnd().dialogCalls[0].startFolder, models);

  // Made again for a Load, once it has gone.
  fs::remove(models);
  ASSERT_TRUE(Do([&] { form().Press(Command::LoadModel); }));
  EXPECT_TRUE(fs::is_directory(models));
  EXPECT_EQ(frontEnd().dialogCalls.back().startFolder, models);
}

// With the name taken by a file the folder cannot be made. The dialog then starts one level up, no
// error is shown and the file keeps its contents.
TEST_F(PanelTest, AFileNamedModelsIsLeftAndTheDialogsStartInTheProgramsFolder) {
  WriteBytes(Folder() / "Models", "mine\r\n");
  Start();
  ASSERT_TRUE(Do([&] { form().Press(Command::LoadModel); }));
  ASSERT_EQ(frontEnd().dialogCalls.size(), 1U);
  EXPECT_EQ(frontEnd().dialogCalls[0].startFolder, Folder());
  EXPECT_EQ(ReadBytes(Folder() / "Models"), "mine\r\n");
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace tarvik
