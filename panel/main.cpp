/*
 * Sets up the panel's controls in their design state, ties their events to the handlers and gives
 * front ends their ways in. The constructor builds the controls, lists them, takes visibility and
 * slider placement from the layout table and binds the handlers last. From then on a front end
 * passes its events to Dispatch; a click on a command button goes on through Run to the handler in
 * the command table. A tarvik::Error thrown on the way ends the event and is shown in the error
 * box.
 */
#include "panel/main.h"

#include <cstddef>
#include <string>
#include <utility>

#include "base/decimal.h"
#include "base/error.h"
#include "base/version.h"
#include "link/frame.h"
#include "link/port_device.h"
#include "panel/hints.h"
#include "panel/layout.h"

namespace tarvik {

namespace {

constexpr int kDesignMin = 400;
constexpr int kDesignMax = 2800;
constexpr int kDesignSpeedIndex = 11;  // "9600"
constexpr int kSendIntervalMs = 200;

// The design captions, Windows-1251 bytes of "Бедро R", "Колено R", "Голень R", "Голень L",
// "Колено L", "Бедро L": the panel holds text in the code page the names are stored in.
constexpr std::array<const char*, 6> kDesignCaptions = {
    "\xC1\xE5\xE4\xF0\xEE R",     "\xCA\xEE\xEB\xE5\xED\xEE R", "\xC3\xEE\xEB\xE5\xED\xFC R",
    "\xC3\xEE\xEB\xE5\xED\xFC L", "\xCA\xEE\xEB\xE5\xED\xEE L", "\xC1\xE5\xE4\xF0\xEE L"};
constexpr Pose kDesignPositions = {664, 1428, 1414, 1407, 2070, 2178};

// `k` must be 1..6: 1 gives 664 and 6 gives 2178.
int DesignPosition(int k) { return kDesignPositions[static_cast<std::size_t>(k - 1)]; }

// With `i` from 1 to 4, row 1 gets numbers 5 to 8 and row 6 gets 25 to 28; numbers 1 to 4 belong
// to the mode buttons.
std::string SpeedButtonName(int k, int i) { return "SpeedButton" + IntToStr(4 * k + i); }

// The name comes from the index and the caption from the command listed there, so index 3 is
// "Button4". CommandButton looks a button up by the command's own value, so kCommands must list
// the commands in the order of their values.
Button CommandButtonDesign(std::size_t i) {
  return {"Button" + IntToStr(static_cast<long long>(i) + 1),
          std::string(CommandRowOf(kCommands[i]).button)};
}

JointRow JointRowDesign(std::size_t i) { return JointRow(static_cast<int>(i) + 1); }

// Controls can be neither copied nor moved: an array of them is built in place, element i by
// make(i).
template <typename T, typename Make, std::size_t... I>
std::array<T, sizeof...(I)> BuiltInPlace(Make make, std::index_sequence<I...> /*indices*/) {
  // Each result is built straight into its element, which is why T needs no move constructor; the
  // braces also make the calls run in index order.
  return {make(I)...};
}

}  // namespace

// Row 1 becomes TrackBar1, Edit1, Edit9, Label1 and SpeedButton5 to SpeedButton8. The names must
// match the layout table, which is searched by them.
JointRow::JointRow(int k)
    : TrackBar("TrackBar" + IntToStr(k), kDesignMin, kDesignMax, DesignPosition(k)),
      Value("Edit" + IntToStr(k), IntToStr(DesignPosition(k))),
      Name("Edit" + IntToStr(k + 8), "SERVO " + IntToStr(k)),
      Caption("Label" + IntToStr(k), kDesignCaptions[static_cast<std::size_t>(k - 1)]),
      Min(SpeedButtonName(k, 1), "Min"),
      Max(SpeedButtonName(k, 2), "Max"),
      Def(SpeedButtonName(k, 3), "Def"),
      Res(SpeedButtonName(k, 4), "Res") {
  Name.SetMaxLength(kJointNameMax);
  Min.SetHint(std::string(kMinHint));
  Max.SetHint(std::string(kMaxHint));
  Def.SetHint(std::string(kDefHint));
  Res.SetHint(std::string(kResHint));
}

TForm1::TForm1(FrontEnd& frontEnd) : TForm1(frontEnd, OpenPortDevice) {}

TForm1::TForm1(FrontEnd& frontEnd, OpenDevice openDevice)
    : Edit7("Edit7", "COM3"),
      Edit15("Edit15", IntToStr(kDesignMin)),
      Edit16("Edit16", IntToStr(kDesignMax)),
      ComboBox1("ComboBox1", kDesignSpeedIndex),
      Image1("Image1"),
      Image2("Image2"),
      SpeedButton1("SpeedButton1", "A"),
      SpeedButton2("SpeedButton2", "1"),
      SpeedButton3("SpeedButton3", ">"),
      SpeedButton4("SpeedButton4", "<"),
      Label8("Label8", "Max"),
      Label9("Label9", "Min"),
      Label10("Label10", "Port"),
      Label12("Label12", "Speed"),
      ListBox1("ListBox1"),
      Timer1("Timer1", kSendIntervalMs),
      PortUnit(frontEnd.ProgramFolder(), std::move(openDevice)),
      frontEnd_(frontEnd),
      programFolder_(frontEnd.ProgramFolder()),
      caption_(kDesignCaption),
      joints_(BuiltInPlace<JointRow>(JointRowDesign, std::make_index_sequence<kJointCount>())),
      buttons_(
          BuiltInPlace<Button>(CommandButtonDesign, std::make_index_sequence<kCommands.size()>())) {
  // The order of the form's names, which is the order the front ends and tests walk them in.
  for (JointRow& row : joints_) {
    // The list holds plain pointers to members of this object. The form can be neither copied nor
    // moved, so they stay valid as long as it lives.
    controls_.push_back(&row.TrackBar);
  }
  for (JointRow& row : joints_) {
    controls_.push_back(&row.Value);
  }
  controls_.push_back(&Edit7);
  for (JointRow& row : joints_) {
    controls_.push_back(&row.Name);
  }
  controls_.insert(controls_.end(), {&Edit15, &Edit16});
  for (JointRow& row : joints_) {
    controls_.push_back(&row.Caption);
  }
  controls_.insert(controls_.end(), {&Label8, &Label9, &Label10, &Label12, &ComboBox1, &ListBox1,
                                     &SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4});
  for (JointRow& row : joints_) {
    controls_.insert(controls_.end(), {&row.Min, &row.Max, &row.Def, &row.Res});
  }
  for (Button& button : buttons_) {
    controls_.push_back(&button);
  }
  controls_.insert(controls_.end(), {&Image1, &Image2, &Timer1});

  // The normal layout's visibility and slider placement.
  for (Control* control : controls_) {
    // The timer has no place in the table, so its visibility is left alone.
    if (const ControlPlace* place = FindPlace(control->Name()); place != nullptr) {
      control->SetVisible(place->shownNormal);
    }
  }
  for (JointRow& row : joints_) {
    // Every slider must have a place in the table, since the result is used without a null test.
    const Rect& place = FindPlace(row.TrackBar.Name())->normal;
    row.TrackBar.SetLeft(place.left);
    row.TrackBar.SetWidth(place.width);
  }
  Edit16.SetHint(std::string(kLimitHint));
  // The start limits are still 0 here, so the base these tooltips name is provisional until a
  // later refresh; calibration_ is still false, so no notice is raised.
  RefreshHints();
  // The design look is auto mode.
  SpeedButton1.SetEnabled(false);
  SpeedButton3.SetEnabled(false);
  SpeedButton4.SetEnabled(false);
  // Bound last, so that setting up the controls above cannot run a handler on a half-built form.
  BindHandlers();
}

void TForm1::BindHandlers() {
  for (int k = 1; k <= kJointCount; ++k) {
    JointRow& row = Joint(k);
    // The lambdas copy `k`, as a reference to the loop variable would dangle once the loop ends.
    row.TrackBar.OnChange = [this, k] { TrackBarChange(k); };
    row.Value.OnChange = [this, k] { EditChange(k); };
    row.Value.OnKeyPress = &TForm1::Edit15KeyPress;
    row.Min.OnClick = [this, k] { MinClick(k); };
    row.Max.OnClick = [this, k] { MaxClick(k); };
    row.Def.OnClick = [this, k] { DefClick(k); };
    row.Res.OnClick = [this, k] { ResClick(k); };
  }
  Edit15.OnKeyPress = &TForm1::Edit15KeyPress;
  Edit16.OnKeyPress = &TForm1::Edit15KeyPress;
  Edit15.OnExit = [this] { Edit15Exit(); };
  Edit16.OnExit = [this] { Edit16Exit(); };

  for (const Command command : kCommands) {
    CommandButton(command).OnClick = [this, command] { Run(command); };
  }
  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
  SpeedButton2.OnClick = [this] { SpeedButton2Click(); };
  SpeedButton3.OnClick = [this] { SpeedButton3Click(); };
  SpeedButton4.OnClick = [this] { SpeedButton4Click(); };
  // This calls the handler itself and not the button's Click, so a disabled ">" does not hold back
  // the double-click.
  ListBox1.OnDblClick = [this] { SpeedButton3Click(); };
  Image1.OnDblClick = [this] { Button4Click(); };
  Image2.OnDblClick = [this] { Button5Click(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
}

bool TForm1::Dispatch(const std::function<void()>& command) {
  if (ending_) {
    return false;
  }
  try {
    command();
    RefreshHints();
    return true;
  } catch (const Error& error) {
    // The command may have changed controls before it threw, so the tooltips are brought up to
    // date here too, before the box appears. An exception of another type passes without a refresh
    // or a box.
    RefreshHints();
    frontEnd_.ShowError(error.what());
    return false;
  }
}

// --- Access by role ----------------------------------------------------------------------------

namespace {

std::size_t RowIndex(int k) {
  // Tested before the conversion, as 0 would otherwise become a huge unsigned index.
  if (k < 1 || k > kJointCount) {
    throw Error("Joint " + IntToStr(k) + " does not exist");
  }
  return static_cast<std::size_t>(k - 1);
}

}  // namespace

JointRow& TForm1::Joint(int k) { return joints_[RowIndex(k)]; }

const JointRow& TForm1::Joint(int k) const { return joints_[RowIndex(k)]; }

Control* TForm1::FindControl(std::string_view name) const {
  for (Control* control : controls_) {
    if (control->Name() == name) {
      return control;
    }
  }
  return nullptr;
}

Button& TForm1::CommandButton(Command command) {
  // A command whose value lies beyond the last button makes at() throw std::out_of_range, which
  // Dispatch does not catch.
  return buttons_.at(static_cast<std::size_t>(command));
}

void TForm1::Press(Command command) { CommandButton(command).Click(); }

void TForm1::Run(Command command) { (this->*CommandRowOf(command).handler)(); }

bool TForm1::CommandEnabled(Command command) const {
  const CommandRow& row = CommandRowOf(command);
  // No predicate in the row means the command can be chosen at any time.
  return row.enabled == nullptr || row.enabled(*this);
}

bool TForm1::CommandChecked(Command command) const {
  const CommandRow& row = CommandRowOf(command);
  // Here a missing predicate means the opposite: the check mark never shows.
  return row.checked != nullptr && row.checked(*this);
}

// --- About ---------------------------------------------------------------------------------------

void TForm1::About1Click() {
  frontEnd_.ShowAbout(caption_, "The program is made for\r\n" + std::string(kProjectAddress) +
                                    "\r\nVersion " + std::string(kVersion));
}

}  // namespace tarvik
