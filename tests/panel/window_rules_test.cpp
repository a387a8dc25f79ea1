// What both windows show around a command, seen through a surface that records what the rules
// have it do.

#include "panel/window_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "panel/main.h"
#include "tests/panel/panel_session.h"

namespace tarvik {
namespace {

using std::chrono::milliseconds;

// Stands in for a window by storing each call in order, as a counter or a vector entry. A test
// therefore sees how often the rules called and with what, and no real timer runs. To judge a
// single step, a test clears a vector or notes a counter first.
class RecordingSurface final : public WindowSurface {
 public:
  struct Tip {
    // The name arrives as a view, so a copy is kept that stays valid after the call returns.
    std::string control;
    std::string text;
    TipText kind;
  };
  struct Item {
    Command command;
    bool enabled;
    bool checked;
  };

  void Draw() override { ++draws; }
  void ShowTip(std::string_view control, const std::string& text, TipText kind) override {
    tips.push_back({std::string(control), text, kind});
  }
  void ShowMenuItem(Command command, bool enabled, bool checked) override {
    items.push_back({command, enabled, checked});
  }
  // An empty interval is stored as it comes and stands for a stopped timer, so the last entry of
  // each vector is that timer's present state.
  void RunTimer(WindowTimer timer, std::optional<milliseconds> interval) override {
    (timer == WindowTimer::kSend ? send : play).push_back(interval);
  }
  void WatchPort() override { ++watches; }

  int draws = 0;
  int watches = 0;
  std::vector<Tip> tips;
  std::vector<Item> items;
  std::vector<std::optional<milliseconds>> send;
  std::vector<std::optional<milliseconds>> play;
};

class WindowRulesTest : public test::PanelTest {
 protected:
  // The session starts first because the rules are built on its form. Until this has run, rules()
  // would dereference an empty optional, so each test calls it before anything else.
  void StartRules(std::vector<std::string> arguments = {}) {
    Start(std::move(arguments));
    rules_.emplace(form(), surface_);
  }
  WindowRules& rules() { return *rules_; }
  RecordingSurface& surface() { return surface_; }

 private:
  // Declared before the rules that are given it, so it is destroyed after them.
  RecordingSurface surface_;
  std::optional<WindowRules> rules_;
};

// The tips add up over the test: none after typing a port name, one after the failed connect, two
// after the one that works. The second has empty text, which is what hides the first.
TEST_F(WindowRulesTest, SayBesideTheRedSquareWhyAConnectFailedAndHideThatOnceItWorks) {
  StartRules();
  rules().Run([&] { form().Link.port.SetText("COM9"); });
  EXPECT_TRUE(surface().tips.empty()) << "no port was tried";
  rules().Run(Command::Connect);
  ASSERT_EQ(surface().tips.size(), 1U);
  EXPECT_EQ(surface().tips[0].control, "Image1");
  EXPECT_EQ(surface().tips[0].text, form().PortUnit.OpenFailureText());
  EXPECT_FALSE(surface().tips[0].text.empty());
  EXPECT_EQ(surface().tips[0].kind, TipText::kPath);
  // The red square's tooltip says the same.
  const Tooltip red = TooltipOf(form(), form().Link.red);
  EXPECT_EQ(red.text, surface().tips[0].text);
  EXPECT_EQ(red.kind, TipText::kPath);
  // A failed connect changes the tooltip of the red square alone; another control still shows its
  // own hint.
  EXPECT_EQ(TooltipOf(form(), form().Joint(1).TrackBar).text, form().Joint(1).TrackBar.Hint());

  rules().Run([&] { form().Link.port.SetText("COM3"); });
  rules().Run(Command::Connect);
  ASSERT_TRUE(form().PortUnit.PortConnected);
  ASSERT_EQ(surface().tips.size(), 2U);
  EXPECT_EQ(surface().tips[1].control, "Image1");
  EXPECT_EQ(surface().tips[1].text, "");
}

TEST_F(WindowRulesTest, ShowTheNoticeOfWhatWasTypedBesideItsField) {
  StartRules({"-k"});
  rules().Run([&] { form().Limits.lower.SetText("1000"); });
  ASSERT_EQ(surface().tips.size(), 1U);
  EXPECT_EQ(surface().tips[0].control, "Edit15");
  EXPECT_EQ(surface().tips[0].text, form().Limits.lower.Hint());
  EXPECT_EQ(surface().tips[0].kind, TipText::kAnsi);
}

// Every call into a menu costs; only a change reaches the window.
TEST_F(WindowRulesTest, GiveAMenuItemOnlyWhenItsStateChanges) {
  StartRules();
  // The first refresh passes on only the items that start disabled, so an item missing from this
  // list is one that starts enabled.
  rules().Refresh();
  std::vector<Command> given;
  for (const RecordingSurface::Item& item : surface().items) {
    EXPECT_FALSE(item.enabled);
    given.push_back(item.command);
  }
  EXPECT_EQ(given, (std::vector<Command>{Command::Stop, Command::Undo, Command::Redo,
                                         Command::PoseTime, Command::SetTime, Command::MirrorLines,
                                         Command::DuplicateLines, Command::DeleteLines}));
  surface().items.clear();
  rules().Refresh();
  EXPECT_TRUE(surface().items.empty());

  // One recorded line gives something to undo and a pose to time, so two items turn on. Redo and
  // the others stay disabled and are not given again.
  rules().Run(Command::Record);
  given.clear();
  for (const RecordingSurface::Item& item : surface().items) {
    EXPECT_TRUE(item.enabled);
    given.push_back(item.command);
  }
  EXPECT_EQ(given, (std::vector<Command>{Command::Undo, Command::PoseTime}));
  surface().items.clear();
  // Here the check mark changes and not the enabled state, which is still enough to pass the item
  // on, once.
  rules().Run(Command::MirrorOpposite);
  ASSERT_EQ(surface().items.size(), 1U);
  EXPECT_EQ(surface().items[0].command, Command::MirrorOpposite);
  EXPECT_EQ(surface().items[0].checked, form().CommandChecked(Command::MirrorOpposite));
}

TEST_F(WindowRulesTest, RunTheSendTimerAsThePanelSaysAndStopBothTimersAtTheEnd) {
  StartRules();
  rules().Refresh();
  rules().Refresh();
  // The expected interval is read from the panel's own timer. Two refreshes leave one entry in
  // send, since an unchanged send timer is not passed on again, but two in play.
  const std::optional<milliseconds> sending =
      form().SendTimer().Enabled() ? std::optional(milliseconds(form().SendTimer().Interval()))
                                   : std::nullopt;
  EXPECT_EQ(surface().send, (std::vector<std::optional<milliseconds>>{sending}));
  // No play: the play timer is stopped at every refresh.
  EXPECT_EQ(surface().play, (std::vector<std::optional<milliseconds>>(2, std::nullopt)));
  const int draws = surface().draws;

  rules().Run(Command::Exit);
  ASSERT_TRUE(form().ProcessEnding());
  EXPECT_EQ(surface().draws, draws) << "nothing is drawn once the run has ended";
  // Calling back() on an empty vector is undefined, so the test ends here if nothing was recorded.
  ASSERT_FALSE(surface().send.empty());
  EXPECT_EQ(surface().send.back(), std::nullopt);
  EXPECT_EQ(surface().play.back(), std::nullopt);
}

TEST_F(WindowRulesTest, TypeOnlyTheKeysTheFieldTakes) {
  StartRules();
  EXPECT_TRUE(rules().TypeKey(form().Joint(1).Value, '7'));
  EXPECT_TRUE(rules().TypeKey(form().Joint(1).Value, Field::kBackspace));
  EXPECT_FALSE(rules().TypeKey(form().Joint(1).Value, 'x'));
}

TEST_F(WindowRulesTest, SelectALineOnlyWhenTheUserChoseAnother) {
  StartRules();
  Fill({"664, 1428,", "700, 1500,"}, 0);
  const int draws = surface().draws;
  rules().SelectLine(0);
  EXPECT_EQ(surface().draws, draws) << "the panel's own choice runs nothing";
  rules().SelectLine(1);
  EXPECT_EQ(form().Poses().ItemIndex(), 1);
  EXPECT_EQ(surface().draws, draws + 1);
}

TEST_F(WindowRulesTest, KeepTheWindowWhenTheExitIsRefused) {
  StartRules();
  // With no digits after COM the port number is an empty text, which gives the error expected
  // below and refuses the exit.
  rules().Run([&] { form().Link.port.SetText("COM"); });
  // Read after the edit, so the one extra draw belongs to the refused Close.
  const int draws = surface().draws;
  EXPECT_FALSE(rules().Close());
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"'' is not a valid integer value"}));
  EXPECT_EQ(surface().draws, draws + 1);
  rules().Run([&] { form().Link.port.SetText("COM3"); });
  EXPECT_TRUE(rules().Close());
  EXPECT_TRUE(form().ProcessEnding());
  EXPECT_TRUE(rules().Close()) << "a window whose run has ended just goes";
}

}  // namespace
}  // namespace tarvik
