// Ten thousand random user events on the panel, connected to a live line, checking after each one
// what must always hold. The seed is printed; TARVIK_RANDOM_USE_SEED replays a run.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "link/port_unit.h"
#include "tests/reliability/reliability_support.h"

namespace tarvik::reliability {
namespace {

using test::PrintTo;  // NOLINT(misc-unused-using-decls)

constexpr int kEvents = 10000;
constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr std::size_t kBacklogLimit = PortUnit::kBacklogFrames * kFrameSize;

// An unset or empty variable gives the default seed. Other text is read as decimal digits up to
// the first character that is not one, so "12abc" seeds with 12 and text with no leading number
// seeds with 0, without any complaint.
std::uint64_t Seed() {
  // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before anything else runs
  const char* text = std::getenv("TARVIK_RANDOM_USE_SEED");
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : kDefaultSeed;
}

// One row of the suite: the name labels the run, the arguments go to the program at start.
struct UseCase {
  const char* name;
  std::vector<std::string> arguments;
};

// The test body loops over RandomEvent, which acts on the form and describes itself in event_,
// then notes what was sent and calls CheckInvariants. The sent_ and stream_ members carry on
// across events, so frames that arrive much later can still be matched with what was sent.
class RandomUse : public Session, public ::testing::WithParamInterface<UseCase> {
 protected:
  // Both ends can be drawn, and low must not exceed high. Every random choice takes its numbers
  // from the one engine, so adding, removing or reordering a draw changes the whole run that a
  // given seed replays.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool OneIn(int n) { return Pick(1, n) == 1; }
  // The keys must not be empty. A character listed more than once is drawn that much more often,
  // which is how callers weight digits and backspaces.
  char PickOf(std::string_view keys) {
    return keys[static_cast<std::size_t>(Pick(0, static_cast<int>(keys.size()) - 1))];
  }

  // A key typed into a field as an edit control does it: filtered, then over the selection (the
  // whole text, now and then) or at the end.
  void Type(Field& field, std::string_view keys) {
    if (!field.Usable()) {
      return;
    }
    // The field's own filter answers with the key to insert, or 0 for one it refuses, and a
    // refused key leaves the text alone.
    const char key = field.KeyPress(PickOf(keys));
    event_ = std::string("type '") + key + "' into " + std::string(field.Name());
    if (key == 0) {
      return;
    }
    // An empty start stands for a selection of the whole text: a character then replaces
    // everything, and a backspace just deletes it.
    std::string text = OneIn(3) ? std::string() : field.Text();
    if (key == Field::kBackspace) {
      if (!text.empty()) {
        text.pop_back();
      }
    } else if (field.MaxLength() == 0 || text.size() < field.MaxLength()) {
      text.push_back(key);
    }
    Do([&] { field.SetText(text); });
  }

  // The form's SpeedButton<n>: the four mode buttons, then Min, Max, Def and Res of each row.
  SpeedButton& SpeedButtonNumber(int n) {
    const ModeButtons& modes = form().Modes;
    if (n <= 4) {
      return *std::array{&modes.automatic, &modes.step, &modes.replay,
                         &modes.send}[static_cast<std::size_t>(n - 1)];
    }
    // Numbers from 5 up go four to a row: 5 is Min of joint 1, 13 gives 8 / 4 + 1 = 3 and 8 % 4 =
    // 0, so Min of joint 3, and 28 is Res of joint 6.
    JointRow& row = form().Joint((n - 5) / 4 + 1);
    return *std::array{&row.Min, &row.Max, &row.Def,
                       &row.Res}[static_cast<std::size_t>((n - 5) % 4)];
  }

  Field& AnyField() {
    switch (Pick(0, 3)) {
      case 0:
        return form().Joint(Pick(1, 6)).Name;
      case 1:
        return Pick(0, 1) == 0 ? form().Limits.lower : form().Limits.upper;
      case 2:
        return form().Link.port;
      default:
        return form().Joint(Pick(1, 6)).Value;
    }
  }

  void RandomEvent() {
    const int kind = Pick(0, 99);
    if (kind < 15) {
      Slider& slider = form().Joint(Pick(1, 6)).TrackBar;
      // Aims up to 100 past either end, because CheckInvariants expects the slider to stay within
      // its range whatever it is told.
      const int to = Pick(slider.Min() - 100, slider.Max() + 100);
      event_ = "drag " + std::string(slider.Name()) + " to " + std::to_string(to);
      Do([&] { slider.SetPosition(to); });
    } else if (kind < 30) {
      // Forty of the 48 keys are digits, so values grow long enough to be out of range, while the
      // rest try deleting and characters that are not digits.
      Type(form().Joint(Pick(1, 6)).Value, "0123456789012345678901234567890123456789\b\b\ba-+ .");
    } else if (kind < 36) {
      Type(OneIn(2) ? form().Limits.lower : form().Limits.upper, "0123456789\b\bx-");
    } else if (kind < 40) {
      Type(form().Link.port, "COM3x5-\b\b");
      // Random typing soon spoils the name, so one time in four it is put back to the one the line
      // answers to.
      if (OneIn(4) && form().Link.port.Usable()) {
        event_ = "fix the port name";
        Do([&] { form().Link.port.SetText("COM3"); });
      }
    } else if (kind < 43) {
      Type(form().Joint(Pick(1, 6)).Name, "ABCxyz 09\xC1\xE5\xFF\b");
    } else if (kind < 46) {
      Field& field = AnyField();
      event_ = "leave " + std::string(field.Name());
      Do([&] { field.FocusLeave(); });
    } else if (kind < 56) {
      // Every button but Exit; the model dialogs are answered with cancel.
      const Command command = kCommands.at(static_cast<std::size_t>(Pick(2, 13) - 1));
      event_ = "click " + std::string(form().CommandButton(command).Name());
      Do([&] { form().Press(command); });
    } else if (kind < 68) {
      // Half the clicks go to the four mode buttons. An even draw over all 28 would give them only
      // one in seven.
      SpeedButton& button = SpeedButtonNumber(OneIn(2) ? Pick(1, 4) : Pick(5, 28));
      event_ = "click " + std::string(button.Name());
      Do([&] { button.Click(); });
    } else if (kind < 74) {
      // Both ends lie outside the list: -1 is before the first line and Count() is one past the
      // last. With an empty list these are the only two choices.
      const int index = Pick(-1, form().ListBox1.Count());
      event_ = "select line " + std::to_string(index);
      Do([&] { form().ListBox1.SetItemIndex(index); });
      if (OneIn(2)) {
        event_ += " and double-click it";
        Do([&] { form().ListBox1.DoubleClick(); });
      }
    } else if (kind < 78) {
      // Mostly a user who puts the port and speed right before connecting, so that much of the
      // run happens on the line.
      if (!form().PortUnit.PortConnected && !OneIn(4)) {
        event_ = "set COM3 at 9600 and connect";
        Do([&] {
          form().Link.port.SetText("COM3");
          form().Link.speed.SetItemIndex(11);
        });
      } else {
        event_ = "connect or disconnect";
      }
      Do([&] {
        // Picks 2 to 5 all connect, so four in six do. The state is not looked at first, so
        // connecting twice and disconnecting while disconnected are tried too.
        switch (Pick(0, 5)) {
          case 0:
            form().Press(Command::Disconnect);
            break;
          case 1:
            form().Link.green.DoubleClick();
            break;
          case 2:
            form().Link.red.DoubleClick();
            break;
          default:
            form().Press(Command::Connect);
            break;
        }
      });
    } else if (kind < 81) {
      SpeedBox& box = form().Link.speed;
      if (box.Usable()) {
        const int index = Pick(-1, 20);
        event_ = "pick speed " + std::to_string(index);
        Do([&] {
          if (OneIn(3)) {
            // Typed speeds run from "-1200" through "0" to "24000", with "fast" as text that is no
            // number at all.
            box.SetText(OneIn(2) ? std::to_string(index * 1200) : "fast");
          } else {
            box.SetItemIndex(index);
          }
        });
      }
    } else if (kind < 95) {
      event_ = "tick";
      Do([&] { form().Timer1.Tick(); });
    } else if (kind < 98) {
      event_ = "drain the line";
      // The robot's end is read only here and after the last event, so frames pile up in between
      // and the backlog gets a chance to fill.
      DrainAndCheck();
    } else {
      event_ = "about";
      Do([&] { form().About1Click(); });
    }
    // The event loop hands on the backlog whenever the port takes more.
    if (form().PortUnit.WantsWrite() && OneIn(2)) {
      Flush();
    }
  }

  void DrainAndCheck() {
    // Drain is handed Flush so that frames still waiting in the backlog move on as the reader
    // makes room.
    const std::vector<std::string> frames = stream_.Feed(line_->Drain([this] { return Flush(); }));
    EXPECT_EQ(stream_.PendingBytes(), 0U) << "the line stopped inside a frame";
    sent_.Match(frames);
    // The last pose is only owed on a connection that has sent something. The comparison uses the
    // last frame ever received, not this batch, which is empty when nothing was sent since the
    // previous drain.
    if (form().PortUnit.PortConnected && sentSinceConnect_) {
      EXPECT_EQ(stream_.Last(), LastSentText(form().PortUnit)) << "the last pose was lost";
    }
  }

  void CheckInvariants() {
    const TForm1& f = form();
    const bool autoLook = !f.Modes.automatic.Enabled() && f.Modes.step.Enabled() &&
                          !f.Modes.replay.Enabled() && !f.Modes.send.Enabled() &&
                          f.Timer1.Enabled();
    const bool stepLook = f.Modes.automatic.Enabled() && !f.Modes.step.Enabled() &&
                          f.Modes.replay.Enabled() && f.Modes.send.Enabled() && !f.Timer1.Enabled();
    // The two looks differ on the automatic button and so cannot both be true. A failure here
    // means that the panel shows a mixture of them.
    EXPECT_TRUE(autoLook != stepLook) << "the mode buttons and the timer disagree";

    const bool connected = f.PortUnit.PortConnected;
    EXPECT_EQ(f.PortUnit.IsOpen(), connected);
    EXPECT_EQ(f.Link.green.Visible(), connected);
    EXPECT_EQ(f.Link.red.Visible(), !connected);
    EXPECT_EQ(f.Link.port.Enabled(), !connected);
    EXPECT_EQ(f.Link.speed.Enabled(), !connected);

    for (const Slider* slider :
         {&f.Joint(1).TrackBar, &f.Joint(2).TrackBar, &f.Joint(3).TrackBar, &f.Joint(4).TrackBar,
          &f.Joint(5).TrackBar, &f.Joint(6).TrackBar}) {
      EXPECT_LE(slider->Min(), slider->Position()) << slider->Name();
      EXPECT_LE(slider->Position(), slider->Max()) << slider->Name();
    }
    EXPECT_LE(f.PortUnit.BacklogBytes(), kBacklogLimit);
    EXPECT_TRUE(Running());
  }

  std::mt19937_64 random_;
  std::unique_ptr<RobotEnd> line_;
  FrameStream stream_;
  SentFrames sent_;
  std::string event_;
  bool sentSinceConnect_ = false;
};

TEST_P(RandomUse, KeepsEveryInvariantAfterEveryEvent) {
  const std::uint64_t seed = Seed();
  std::cout << "random use seed " << seed << " (set TARVIK_RANDOM_USE_SEED to replay)\n";
  RecordProperty("seed", std::to_string(seed));
  random_.seed(seed);
  line_ = std::make_unique<RobotEnd>(Folder());
  Start(GetParam().arguments);
  // Errors raised by the start itself are thrown away, so that the count below covers only those
  // the events caused.
  TakeErrors();

  std::size_t errorsShown = 0;
  int connectedEvents = 0;
  for (int n = 0; n < kEvents; ++n) {
    const bool wasConnected = form().PortUnit.PortConnected;
    const std::size_t sentBefore = sent_.Count();
    RandomEvent();
    sent_.Note(form().PortUnit);
    if (!wasConnected && form().PortUnit.PortConnected) {
      // Cleared before the next statement adds this event's own frames, so an event that both
      // connects and sends counts as having sent.
      sentSinceConnect_ = false;
    }
    sentSinceConnect_ = sentSinceConnect_ || sent_.Count() != sentBefore;
    connectedEvents += form().PortUnit.PortConnected ? 1 : 0;
    errorsShown += TakeErrors().size();
    CheckInvariants();
    // Stops at the first broken event, since later checks would mostly repeat its damage and hide
    // which event caused it.
    if (HasFailure()) {
      ADD_FAILURE() << "after event " << n << " (" << event_ << ") of the run with seed " << seed;
      return;
    }
  }
  // Frames still on their way are matched too, before the totals are printed and judged.
  DrainAndCheck();
  std::cout << connectedEvents << " events while connected, " << sent_.Count() << " frames sent, "
            << stream_.Count() << " received, " << errorsShown << " errors shown\n";
  // A run that never reached the robot or never raised an error explored too little.
  EXPECT_GT(sent_.Count(), 100U) << "seed " << seed;
  EXPECT_GT(stream_.Count(), 0U) << "seed " << seed;
  EXPECT_GT(errorsShown, 0U) << "seed " << seed;
}

// Both rows use the same seed and differ in the start arguments.
INSTANTIATE_TEST_SUITE_P(Panel, RandomUse,
                         ::testing::Values(UseCase{"Normal", {}}, UseCase{"Calibration", {"-k"}}),
                         test::RowName());

}  // namespace
}  // namespace tarvik::reliability
