// Ten thousand random user events on the panel, connected to a live line, checking after each one
// what must always hold. The seed is printed; TARVIK_RANDOM_USE_SEED replays a run.

#include <gtest/gtest.h>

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

std::uint64_t Seed() {
  // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before anything else runs
  const char* text = std::getenv("TARVIK_RANDOM_USE_SEED");
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : kDefaultSeed;
}

struct UseCase {
  const char* name;
  std::vector<std::string> arguments;
};

class RandomUse : public Session, public ::testing::WithParamInterface<UseCase> {
 protected:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool OneIn(int n) { return Pick(1, n) == 1; }
  char PickOf(std::string_view keys) {
    return keys[static_cast<std::size_t>(Pick(0, static_cast<int>(keys.size()) - 1))];
  }

  // A key typed into a field as an edit control does it: filtered, then over the selection (the
  // whole text, now and then) or at the end.
  void Type(Field& field, std::string_view keys) {
    if (!field.Usable()) {
      return;
    }
    const char key = field.KeyPress(PickOf(keys));
    event_ = std::string("type '") + key + "' into " + std::string(field.Name());
    if (key == 0) {
      return;
    }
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

  Field& AnyField() {
    switch (Pick(0, 3)) {
      case 0:
        return form().Joint(Pick(1, 6)).Name;
      case 1:
        return Pick(0, 1) == 0 ? form().Edit15 : form().Edit16;
      case 2:
        return form().Edit7;
      default:
        return form().Joint(Pick(1, 6)).Value;
    }
  }

  void RandomEvent() {
    const int kind = Pick(0, 99);
    if (kind < 15) {
      Slider& slider = form().Joint(Pick(1, 6)).TrackBar;
      const int to = Pick(slider.Min() - 100, slider.Max() + 100);
      event_ = "drag " + std::string(slider.Name()) + " to " + std::to_string(to);
      Do([&] { slider.SetPosition(to); });
    } else if (kind < 30) {
      Type(form().Joint(Pick(1, 6)).Value, "0123456789012345678901234567890123456789\b\b\ba-+ .");
    } else if (kind < 36) {
      Type(OneIn(2) ? form().Edit15 : form().Edit16, "0123456789\b\bx-");
    } else if (kind < 40) {
      Type(form().Edit7, "COM3x5-\b\b");
      if (OneIn(4) && form().Edit7.Usable()) {
        event_ = "fix the port name";
        Do([&] { form().Edit7.SetText("COM3"); });
      }
    } else if (kind < 43) {
      Type(form().Joint(Pick(1, 6)).Name, "ABCxyz 09\xC1\xE5\xFF\b");
    } else if (kind < 46) {
      Field& field = AnyField();
      event_ = "leave " + std::string(field.Name());
      Do([&] { field.FocusLeave(); });
    } else if (kind < 56) {
      // Every button but Exit; the model dialogs are answered with cancel.
      const int n = Pick(2, 13);
      event_ = "click Button" + std::to_string(n);
      Do([&] { form().ButtonNumber(n).Click(); });
    } else if (kind < 68) {
      const int n = OneIn(2) ? Pick(1, 4) : Pick(5, 28);
      event_ = "click SpeedButton" + std::to_string(n);
      Do([&] { form().SpeedButtonNumber(n).Click(); });
    } else if (kind < 74) {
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
          form().Edit7.SetText("COM3");
          form().ComboBox1.SetItemIndex(11);
        });
      } else {
        event_ = "connect or disconnect";
      }
      Do([&] {
        switch (Pick(0, 5)) {
          case 0:
            form().Button5.Click();
            break;
          case 1:
            form().Image2.DoubleClick();
            break;
          case 2:
            form().Image1.DoubleClick();
            break;
          default:
            form().Button4.Click();
            break;
        }
      });
    } else if (kind < 81) {
      SpeedBox& box = form().ComboBox1;
      if (box.Usable()) {
        const int index = Pick(-1, 20);
        event_ = "pick speed " + std::to_string(index);
        Do([&] {
          if (OneIn(3)) {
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
    const std::vector<std::string> frames = stream_.Feed(line_->Drain([this] { return Flush(); }));
    EXPECT_EQ(stream_.PendingBytes(), 0U) << "the line stopped inside a frame";
    sent_.Match(frames);
    if (form().PortUnit.PortConnected && sentSinceConnect_) {
      EXPECT_EQ(stream_.Last(), LastSentText(form().PortUnit)) << "the last pose was lost";
    }
  }

  void CheckInvariants() {
    const TForm1& f = form();
    const bool autoLook = !f.SpeedButton1.Enabled() && f.SpeedButton2.Enabled() &&
                          !f.SpeedButton3.Enabled() && !f.SpeedButton4.Enabled() &&
                          f.Timer1.Enabled();
    const bool stepLook = f.SpeedButton1.Enabled() && !f.SpeedButton2.Enabled() &&
                          f.SpeedButton3.Enabled() && f.SpeedButton4.Enabled() &&
                          !f.Timer1.Enabled();
    EXPECT_TRUE(autoLook != stepLook) << "the mode buttons and the timer disagree";

    const bool connected = f.PortUnit.PortConnected;
    EXPECT_EQ(f.PortUnit.IsOpen(), connected);
    EXPECT_EQ(f.Image2.Visible(), connected);
    EXPECT_EQ(f.Image1.Visible(), !connected);
    EXPECT_EQ(f.Edit7.Enabled(), !connected);
    EXPECT_EQ(f.ComboBox1.Enabled(), !connected);

    for (const Slider* slider :
         {&f.TrackBar1, &f.TrackBar2, &f.TrackBar3, &f.TrackBar4, &f.TrackBar5, &f.TrackBar6}) {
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
  TakeErrors();

  std::size_t errorsShown = 0;
  int connectedEvents = 0;
  for (int n = 0; n < kEvents; ++n) {
    const bool wasConnected = form().PortUnit.PortConnected;
    const std::size_t sentBefore = sent_.Count();
    RandomEvent();
    sent_.Note(form().PortUnit);
    if (!wasConnected && form().PortUnit.PortConnected) {
      sentSinceConnect_ = false;
    }
    sentSinceConnect_ = sentSinceConnect_ || sent_.Count() != sentBefore;
    connectedEvents += form().PortUnit.PortConnected ? 1 : 0;
    errorsShown += TakeErrors().size();
    CheckInvariants();
    if (HasFailure()) {
      ADD_FAILURE() << "after event " << n << " (" << event_ << ") of the run with seed " << seed;
      return;
    }
  }
  DrainAndCheck();
  std::cout << connectedEvents << " events while connected, " << sent_.Count() << " frames sent, "
            << stream_.Count() << " received, " << errorsShown << " errors shown\n";
  // A run that never reached the robot or never raised an error explored too little.
  EXPECT_GT(sent_.Count(), 100U) << "seed " << seed;
  EXPECT_GT(stream_.Count(), 0U) << "seed " << seed;
  EXPECT_GT(errorsShown, 0U) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Panel, RandomUse,
                         ::testing::Values(UseCase{"Normal", {}}, UseCase{"Calibration", {"-k"}}),
                         test::RowName());

}  // namespace
}  // namespace tarvik::reliability
