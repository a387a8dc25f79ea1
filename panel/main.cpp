#include "panel/main.h"

#include <cstddef>
#include <string>

#include "base/decimal.h"
#include "base/error.h"
#include "link/frame.h"

namespace tarvik {

namespace {

constexpr int kDesignMin = 400;
constexpr int kDesignMax = 2800;
constexpr int kNormalSliderLeft = 60;
constexpr int kNormalSliderWidth = 301;
constexpr int kDesignSpeedIndex = 11;  // "9600"
constexpr int kSendIntervalMs = 200;

// The design captions, Windows-1251 bytes of "Бедро R", "Колено R", "Голень R", "Голень L",
// "Колено L", "Бедро L": the panel holds text in the code page the names are stored in.
constexpr std::array<const char*, 6> kDesignCaptions = {
    "\xC1\xE5\xE4\xF0\xEE R",     "\xCA\xEE\xEB\xE5\xED\xEE R", "\xC3\xEE\xEB\xE5\xED\xFC R",
    "\xC3\xEE\xEB\xE5\xED\xFC L", "\xCA\xEE\xEB\xE5\xED\xEE L", "\xC1\xE5\xE4\xF0\xEE L"};
constexpr Pose kDesignPositions = {664, 1428, 1414, 1407, 2070, 2178};

std::string DesignName(int k) { return "SERVO " + IntToStr(k); }

std::string DesignValue(int k) {
  return IntToStr(kDesignPositions[static_cast<std::size_t>(k - 1)]);
}

Slider DesignSlider(int k) {
  return {"TrackBar" + IntToStr(k), kDesignMin, kDesignMax,
          kDesignPositions[static_cast<std::size_t>(k - 1)]};
}

}  // namespace

TForm1::TForm1(FrontEnd& frontEnd)
    : TrackBar1(DesignSlider(1)),
      TrackBar2(DesignSlider(2)),
      TrackBar3(DesignSlider(3)),
      TrackBar4(DesignSlider(4)),
      TrackBar5(DesignSlider(5)),
      TrackBar6(DesignSlider(6)),
      Edit1("Edit1", DesignValue(1)),
      Edit2("Edit2", DesignValue(2)),
      Edit3("Edit3", DesignValue(3)),
      Edit4("Edit4", DesignValue(4)),
      Edit5("Edit5", DesignValue(5)),
      Edit6("Edit6", DesignValue(6)),
      Edit7("Edit7", "COM3"),
      Edit9("Edit9", DesignName(1)),
      Edit10("Edit10", DesignName(2)),
      Edit11("Edit11", DesignName(3)),
      Edit12("Edit12", DesignName(4)),
      Edit13("Edit13", DesignName(5)),
      Edit14("Edit14", DesignName(6)),
      Edit15("Edit15", IntToStr(kDesignMin)),
      Edit16("Edit16", IntToStr(kDesignMax)),
      Label1("Label1", kDesignCaptions[0]),
      Label2("Label2", kDesignCaptions[1]),
      Label3("Label3", kDesignCaptions[2]),
      Label4("Label4", kDesignCaptions[3]),
      Label5("Label5", kDesignCaptions[4]),
      Label6("Label6", kDesignCaptions[5]),
      Label8("Label8", "Max"),
      Label9("Label9", "Min"),
      Label10("Label10", "Port"),
      Label12("Label12", "Speed"),
      ComboBox1("ComboBox1", kDesignSpeedIndex),
      ListBox1("ListBox1"),
      SpeedButton1("SpeedButton1", "A"),
      SpeedButton2("SpeedButton2", "1"),
      SpeedButton3("SpeedButton3", ">"),
      SpeedButton4("SpeedButton4", "<"),
      SpeedButton5("SpeedButton5", "Min"),
      SpeedButton6("SpeedButton6", "Max"),
      SpeedButton7("SpeedButton7", "Def"),
      SpeedButton8("SpeedButton8", "Res"),
      SpeedButton9("SpeedButton9", "Min"),
      SpeedButton10("SpeedButton10", "Max"),
      SpeedButton11("SpeedButton11", "Def"),
      SpeedButton12("SpeedButton12", "Res"),
      SpeedButton13("SpeedButton13", "Min"),
      SpeedButton14("SpeedButton14", "Max"),
      SpeedButton15("SpeedButton15", "Def"),
      SpeedButton16("SpeedButton16", "Res"),
      SpeedButton17("SpeedButton17", "Min"),
      SpeedButton18("SpeedButton18", "Max"),
      SpeedButton19("SpeedButton19", "Def"),
      SpeedButton20("SpeedButton20", "Res"),
      SpeedButton21("SpeedButton21", "Min"),
      SpeedButton22("SpeedButton22", "Max"),
      SpeedButton23("SpeedButton23", "Def"),
      SpeedButton24("SpeedButton24", "Res"),
      SpeedButton25("SpeedButton25", "Min"),
      SpeedButton26("SpeedButton26", "Max"),
      SpeedButton27("SpeedButton27", "Def"),
      SpeedButton28("SpeedButton28", "Res"),
      Button1("Button1", "Exit"),
      Button2("Button2", "Record"),
      Button3("Button3", "Default"),
      Button4("Button4", "Conect"),
      Button5("Button5", "Disconect"),
      Button6("Button6", "Clear"),
      Button7("Button7", "Delete"),
      Button8("Button8", "Copy One"),
      Button9("Button9", "Copy All"),
      Button10("Button10", "TOP  "),
      Button11("Button11", "Save"),
      Button12("Button12", "Load"),
      Button13("Button13", "ReWrite"),
      Image1("Image1"),
      Image2("Image2"),
      Timer1("Timer1", kSendIntervalMs),
      PortUnit(frontEnd.ProgramFolder()),
      frontEnd_(frontEnd),
      programFolder_(frontEnd.ProgramFolder()),
      caption_(kDesignCaption),
      joints_{{
          {TrackBar1, Edit1, Edit9, Label1, SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8},
          {TrackBar2, Edit2, Edit10, Label2, SpeedButton9, SpeedButton10, SpeedButton11,
           SpeedButton12},
          {TrackBar3, Edit3, Edit11, Label3, SpeedButton13, SpeedButton14, SpeedButton15,
           SpeedButton16},
          {TrackBar4, Edit4, Edit12, Label4, SpeedButton17, SpeedButton18, SpeedButton19,
           SpeedButton20},
          {TrackBar5, Edit5, Edit13, Label5, SpeedButton21, SpeedButton22, SpeedButton23,
           SpeedButton24},
          {TrackBar6, Edit6, Edit14, Label6, SpeedButton25, SpeedButton26, SpeedButton27,
           SpeedButton28},
      }} {
  for (JointRow& row : joints_) {
    row.TrackBar.SetLeft(kNormalSliderLeft);
    row.TrackBar.SetWidth(kNormalSliderWidth);
    row.Name.SetMaxLength(kJointNameMax);
    row.Name.SetVisible(false);
    for (SpeedButton* button : {&row.Min, &row.Max, &row.Def, &row.Res}) {
      button->SetVisible(false);
    }
  }
  Edit15.SetVisible(false);
  Edit16.SetVisible(false);
  Label8.SetVisible(false);
  Label9.SetVisible(false);
  Image2.SetVisible(false);
  // The design look is auto mode.
  SpeedButton1.SetEnabled(false);
  SpeedButton3.SetEnabled(false);
  SpeedButton4.SetEnabled(false);

  controls_ = {&TrackBar1,     &TrackBar2,     &TrackBar3,     &TrackBar4,     &TrackBar5,
               &TrackBar6,     &Edit1,         &Edit2,         &Edit3,         &Edit4,
               &Edit5,         &Edit6,         &Edit7,         &Edit9,         &Edit10,
               &Edit11,        &Edit12,        &Edit13,        &Edit14,        &Edit15,
               &Edit16,        &Label1,        &Label2,        &Label3,        &Label4,
               &Label5,        &Label6,        &Label8,        &Label9,        &Label10,
               &Label12,       &ComboBox1,     &ListBox1,      &SpeedButton1,  &SpeedButton2,
               &SpeedButton3,  &SpeedButton4,  &SpeedButton5,  &SpeedButton6,  &SpeedButton7,
               &SpeedButton8,  &SpeedButton9,  &SpeedButton10, &SpeedButton11, &SpeedButton12,
               &SpeedButton13, &SpeedButton14, &SpeedButton15, &SpeedButton16, &SpeedButton17,
               &SpeedButton18, &SpeedButton19, &SpeedButton20, &SpeedButton21, &SpeedButton22,
               &SpeedButton23, &SpeedButton24, &SpeedButton25, &SpeedButton26, &SpeedButton27,
               &SpeedButton28, &Button1,       &Button2,       &Button3,       &Button4,
               &Button5,       &Button6,       &Button7,       &Button8,       &Button9,
               &Button10,      &Button11,      &Button12,      &Button13,      &Image1,
               &Image2,        &Timer1};
  BindHandlers();
}

void TForm1::BindHandlers() {
  using Handler = void (TForm1::*)();
  const std::array<Handler, 6> sliderChanges = {&TForm1::TrackBar1Change, &TForm1::TrackBar2Change,
                                                &TForm1::TrackBar3Change, &TForm1::TrackBar4Change,
                                                &TForm1::TrackBar5Change, &TForm1::TrackBar6Change};
  const std::array<Handler, 6> fieldChanges = {&TForm1::Edit1Change, &TForm1::Edit2Change,
                                               &TForm1::Edit3Change, &TForm1::Edit4Change,
                                               &TForm1::Edit5Change, &TForm1::Edit6Change};
  for (int k = 1; k <= kJointCount; ++k) {
    JointRow& row = Joint(k);
    const auto i = static_cast<std::size_t>(k - 1);
    row.TrackBar.OnChange = [this, handler = sliderChanges[i]] { (this->*handler)(); };
    row.Value.OnChange = [this, handler = fieldChanges[i]] { (this->*handler)(); };
    row.Value.OnKeyPress = &TForm1::Edit15KeyPress;
  }
  Edit15.OnKeyPress = &TForm1::Edit15KeyPress;
  Edit16.OnKeyPress = &TForm1::Edit15KeyPress;
  Edit15.OnExit = [this] { Edit15Exit(); };
  Edit16.OnExit = [this] { Edit16Exit(); };

  const std::array<Handler, 13> buttonClicks = {
      &TForm1::Button1Click, &TForm1::Button2Click,  &TForm1::Button3Click,  &TForm1::Button4Click,
      &TForm1::Button5Click, &TForm1::Button6Click,  &TForm1::Button7Click,  &TForm1::Button8Click,
      &TForm1::Button9Click, &TForm1::Button10Click, &TForm1::Button11Click, &TForm1::Button12Click,
      &TForm1::Button13Click};
  for (int n = 1; n <= 13; ++n) {
    ButtonNumber(n).OnClick = [this, handler = buttonClicks[static_cast<std::size_t>(n - 1)]] {
      (this->*handler)();
    };
  }
  const std::array<Handler, 28> speedButtonClicks = {
      &TForm1::SpeedButton1Click,  &TForm1::SpeedButton2Click,  &TForm1::SpeedButton3Click,
      &TForm1::SpeedButton4Click,  &TForm1::SpeedButton5Click,  &TForm1::SpeedButton6Click,
      &TForm1::SpeedButton7Click,  &TForm1::SpeedButton8Click,  &TForm1::SpeedButton9Click,
      &TForm1::SpeedButton10Click, &TForm1::SpeedButton11Click, &TForm1::SpeedButton12Click,
      &TForm1::SpeedButton13Click, &TForm1::SpeedButton14Click, &TForm1::SpeedButton15Click,
      &TForm1::SpeedButton16Click, &TForm1::SpeedButton17Click, &TForm1::SpeedButton18Click,
      &TForm1::SpeedButton19Click, &TForm1::SpeedButton20Click, &TForm1::SpeedButton21Click,
      &TForm1::SpeedButton22Click, &TForm1::SpeedButton23Click, &TForm1::SpeedButton24Click,
      &TForm1::SpeedButton25Click, &TForm1::SpeedButton26Click, &TForm1::SpeedButton27Click,
      &TForm1::SpeedButton28Click};
  for (int n = 1; n <= 28; ++n) {
    SpeedButtonNumber(n).OnClick = [this,
                                    handler = speedButtonClicks[static_cast<std::size_t>(n - 1)]] {
      (this->*handler)();
    };
  }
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
    return true;
  } catch (const Error& error) {
    frontEnd_.ShowError(error.what());
    return false;
  }
}

// --- Generic access ------------------------------------------------------------------------------

JointRow& TForm1::Joint(int k) {
  if (k < 1 || k > kJointCount) {
    throw Error("Joint " + IntToStr(k) + " does not exist");
  }
  return joints_[static_cast<std::size_t>(k - 1)];
}

Control* TForm1::FindControl(std::string_view name) const {
  for (Control* control : controls_) {
    if (control->Name() == name) {
      return control;
    }
  }
  return nullptr;
}

Button& TForm1::ButtonNumber(int n) {
  const std::array<Button*, 13> buttons = {&Button1,  &Button2,  &Button3, &Button4, &Button5,
                                           &Button6,  &Button7,  &Button8, &Button9, &Button10,
                                           &Button11, &Button12, &Button13};
  if (n < 1 || n > static_cast<int>(buttons.size())) {
    throw Error("Button" + IntToStr(n) + " does not exist");
  }
  return *buttons[static_cast<std::size_t>(n - 1)];
}

SpeedButton& TForm1::SpeedButtonNumber(int n) {
  if (n >= 1 && n <= 4) {
    const std::array<SpeedButton*, 4> modeButtons = {&SpeedButton1, &SpeedButton2, &SpeedButton3,
                                                     &SpeedButton4};
    return *modeButtons[static_cast<std::size_t>(n - 1)];
  }
  if (n >= 5 && n <= 28) {
    // Four calibration buttons per joint, in the order Min, Max, Def, Res.
    JointRow& row = joints_[static_cast<std::size_t>((n - 5) / 4)];
    const std::array<SpeedButton*, 4> rowButtons = {&row.Min, &row.Max, &row.Def, &row.Res};
    return *rowButtons[static_cast<std::size_t>((n - 5) % 4)];
  }
  throw Error("SpeedButton" + IntToStr(n) + " does not exist");
}

// --- About ---------------------------------------------------------------------------------------

void TForm1::About1Click() {
  frontEnd_.ShowAbout(caption_, "The program is made for\r\n" + std::string(kProjectAddress));
}

}  // namespace tarvik
