#pragma once
// The control panel: the window's controls as the program's live state, and every command.
//
// A front end drives it like this:
//   TForm1 form(frontEnd);                       // design state; nothing read yet
//   form.Dispatch([&] { form.FormCreate(); });   // start-up, before the window is shown
//   form.Dispatch([&] { form.TrackBar1.SetPosition(v); });       // the user drags a slider
//   char key = form.Edit1.KeyPress(typed);       // 0: the key filter discarded it
//   form.Dispatch([&] { form.Edit1.SetText(newText); });         // the edit's text after typing
//   form.Dispatch([&] { form.Edit15.FocusLeave(); });            // focus left a field
//   form.Dispatch([&] { form.ListBox1.DoubleClick(); });         // double-click on a line
//   form.Dispatch([&] { form.Button4.Click(); });                // a button, or a handler such
//   form.Dispatch([&] { form.Button4Click(); });                 //   as a menu item runs it
//   form.Dispatch([&] { form.Timer1.Tick(); });  // every Timer1.Interval() ms
//   form.PortUnit.Flush();                       // while WantsWrite() and PollHandle() writable
//   if (!form.FormClose()) { /* the close was refused; keep the window */ }
// Dispatch shows a tarvik::Error through the front end's error box and lets anything else pass.

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/port_unit.h"
#include "panel/controls.h"
#include "panel/front_end.h"
#include "panel/playback.h"
#include "panel/undo_history.h"
#include "store/settings_record.h"
#include "store/side_settings.h"

namespace tarvik {

inline constexpr std::string_view kProjectAddress =
    "https://github.com/tarvik-robotics/tarvik-controller";
inline constexpr std::string_view kDesignCaption = "Tarvik Controller v1.0";
inline constexpr std::string_view kCalibrationSwitch = "-k";

// The controls that belong to one joint.
struct JointRow {
  Slider& TrackBar;
  Field& Value;
  Field& Name;
  Label& Caption;
  SpeedButton& Min;
  SpeedButton& Max;
  SpeedButton& Def;
  SpeedButton& Res;
};

class TForm1 {
 public:
  // Reads the program folder once, for the port and the files; the controls take their design
  // state. Nothing else happens until FormCreate.
  explicit TForm1(FrontEnd& frontEnd);
  ~TForm1() = default;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;
  TForm1(TForm1&&) = delete;
  TForm1& operator=(TForm1&&) = delete;

  // Runs one command or event; a tarvik::Error stops it and is shown in the error box. False when
  // it was stopped so. Once the process is ending nothing runs any more.
  bool Dispatch(const std::function<void()>& command);

  // --- Controls ---------------------------------------------------------------------------------
  Slider TrackBar1, TrackBar2, TrackBar3, TrackBar4, TrackBar5, TrackBar6;
  // Edit1..6 values, Edit7 port, Edit9..14 joint names, Edit15 lower and Edit16 upper limit.
  Field Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7;
  Field Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16;
  // Label1..6 joint captions, Label8 "Max", Label9 "Min", Label10 "Port", Label12 "Speed".
  Label Label1, Label2, Label3, Label4, Label5, Label6, Label8, Label9, Label10, Label12;
  SpeedBox ComboBox1;
  PoseList ListBox1;
  // "A", "1", ">", "<", then Min, Max, Def, Res for each joint in turn.
  SpeedButton SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4;
  SpeedButton SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8;
  SpeedButton SpeedButton9, SpeedButton10, SpeedButton11, SpeedButton12;
  SpeedButton SpeedButton13, SpeedButton14, SpeedButton15, SpeedButton16;
  SpeedButton SpeedButton17, SpeedButton18, SpeedButton19, SpeedButton20;
  SpeedButton SpeedButton21, SpeedButton22, SpeedButton23, SpeedButton24;
  SpeedButton SpeedButton25, SpeedButton26, SpeedButton27, SpeedButton28;
  Button Button1, Button2, Button3, Button4, Button5, Button6, Button7;
  Button Button8, Button9, Button10, Button11, Button12, Button13;
  // Image1 red (disconnected), Image2 green (connected).
  Picture Image1, Image2;
  Timer Timer1;
  FileDialog OpenDialog1, SaveDialog1;

  [[nodiscard]] const std::string& Caption() const { return caption_; }
  std::function<void()> OnCaptionChanged;

  // --- Run-time state outside the controls -------------------------------------------------------
  TSettingsRecord Settings{};
  tarvik::PortUnit PortUnit;

  // --- Generic access for a front end ------------------------------------------------------------
  // Joint k = 1..6.
  [[nodiscard]] JointRow& Joint(int k);
  [[nodiscard]] std::array<JointRow, 6>& Joints() { return joints_; }
  // Every control, in a fixed order; FindControl by name, nullptr when there is none.
  [[nodiscard]] const std::vector<Control*>& Controls() const { return controls_; }
  [[nodiscard]] Control* FindControl(std::string_view name) const;
  // Buttons 1..13 and speed buttons 1..28 by number.
  [[nodiscard]] Button& ButtonNumber(int n);
  [[nodiscard]] SpeedButton& SpeedButtonNumber(int n);

  // Started with "-k": the calibration layout and commands.
  [[nodiscard]] bool CalibrationMode() const { return calibration_; }
  // The exit sequence has reached EndProcess.
  [[nodiscard]] bool ProcessEnding() const { return ending_; }
  // The limits as loaded at start-up: they decide which typed values move a slider, give the
  // frame's base and are what a failed limit check resets to, for the whole run.
  [[nodiscard]] int StartLowerLimit() const { return startLowerLimit_; }
  [[nodiscard]] int StartUpperLimit() const { return startUpperLimit_; }

  // --- Handlers; each raises tarvik::Error for the dispatcher ------------------------------------
  void FormCreate();
  // Runs the exit sequence under Dispatch; true when the process is ending, false when the exit
  // was refused and the window must stay open.
  bool FormClose();
  void SaveSETS();

  void Button1Click() { SaveSETS(); }  // Exit
  void Button2Click();                 // Record
  void Button3Click();                 // Default
  void Button4Click();                 // Connect
  void Button5Click();                 // Disconnect
  void Button6Click();                 // Clear
  void Button7Click();                 // Delete
  void Button8Click();                 // Copy One
  void Button9Click();                 // Copy All
  void Button10Click();                // TOP
  void Button11Click();                // Save model
  void Button12Click();                // Load model
  void Button13Click();                // ReWrite

  void SpeedButton1Click();  // auto mode
  void SpeedButton2Click();  // step mode
  void SpeedButton3Click();  // replay the selected line
  void SpeedButton4Click();  // send the sliders' pose

  void SpeedButton5Click() { MinClick(1); }
  void SpeedButton6Click() { MaxClick(1); }
  void SpeedButton7Click() { DefClick(1); }
  void SpeedButton8Click() { ResClick(1); }
  void SpeedButton9Click() { MinClick(2); }
  void SpeedButton10Click() { MaxClick(2); }
  void SpeedButton11Click() { DefClick(2); }
  void SpeedButton12Click() { ResClick(2); }
  void SpeedButton13Click() { MinClick(3); }
  void SpeedButton14Click() { MaxClick(3); }
  void SpeedButton15Click() { DefClick(3); }
  void SpeedButton16Click() { ResClick(3); }
  void SpeedButton17Click() { MinClick(4); }
  void SpeedButton18Click() { MaxClick(4); }
  void SpeedButton19Click() { DefClick(4); }
  void SpeedButton20Click() { ResClick(4); }
  void SpeedButton21Click() { MinClick(5); }
  void SpeedButton22Click() { MaxClick(5); }
  void SpeedButton23Click() { DefClick(5); }
  void SpeedButton24Click() { ResClick(5); }
  void SpeedButton25Click() { MinClick(6); }
  void SpeedButton26Click() { MaxClick(6); }
  void SpeedButton27Click() { DefClick(6); }
  void SpeedButton28Click() { ResClick(6); }

  void TrackBar1Change() { SliderToField(1); }
  void TrackBar2Change() { SliderToField(2); }
  void TrackBar3Change() { SliderToField(3); }
  void TrackBar4Change() { SliderToField(4); }
  void TrackBar5Change() { SliderToField(5); }
  void TrackBar6Change() { SliderToField(6); }

  void Edit1Change() { FieldToSlider(1); }
  void Edit2Change() { FieldToSlider(2); }
  void Edit3Change() { FieldToSlider(3); }
  void Edit4Change() { FieldToSlider(4); }
  void Edit5Change() { FieldToSlider(5); }
  void Edit6Change() { FieldToSlider(6); }

  // The key filter of the value and limit fields: digits and backspace only.
  static void Edit15KeyPress(char& Key);
  void Edit15Exit();
  void Edit16Exit();

  void Timer1Timer();
  void About1Click();

  // --- Undo over the pose list, and playing the list on the robot --------------------------------
  // Every change of the list by Record, ReWrite, Delete, TOP, Clear and Load is a step.
  UndoHistory ListHistory;
  // Kept between runs in the side file "config.txt".
  PlaySettings PlayConfig;
  void Undo1Click();
  void Redo1Click();
  // Starts playing from the selected line (the first when none is), or stops the play under way.
  // Does nothing while disconnected. Every list command stops it too.
  void Play1Click();
  void Stop1Click();
  void PlaySettings1Click();
  [[nodiscard]] bool Playing() const { return playSchedule_.Active(); }
  // When the front end is to call PlayTick next; nothing while no play is under way.
  [[nodiscard]] std::optional<std::chrono::steady_clock::time_point> PlayDeadline() const {
    return playSchedule_.Deadline();
  }
  // Makes the move that is due by `now`, if any.
  void PlayTick(std::chrono::steady_clock::time_point now);

 private:
  void MinClick(int k);
  void MaxClick(int k);
  void DefClick(int k);
  void ResClick(int k);
  void SliderToField(int k);
  void FieldToSlider(int k);

  void SetCaption(std::string caption);
  void EnterCalibrationLayout();
  void ApplySettings();
  void RestoreWorkingList();
  void EnterAutoMode();
  void EnterStepMode();
  void ShowConnected(bool connected);
  void SendSliders();
  [[nodiscard]] Pose SliderPositions() const;
  [[nodiscard]] std::array<std::string, 6> ValueTexts() const;
  [[nodiscard]] std::filesystem::path WorkingListPath() const;
  [[nodiscard]] std::filesystem::path ModelsFolder() const;
  void BindHandlers();
  void StopPlay() { playSchedule_.Stop(); }
  // The first six positions of line `index`; throws the conversion or bounds error, or the
  // error for a line that holds fewer.
  [[nodiscard]] Pose LinePose(int index) const;
  // Sliders and value fields to the pose, as a replayed line sets them.
  void ShowPose(const Pose& pose);
  void LoadSideFile();
  void StoreSideFile();

  FrontEnd& frontEnd_;
  std::filesystem::path programFolder_;
  std::string caption_;
  bool calibration_ = false;
  bool ending_ = false;
  // "TMP" was there at start but could not be read.
  bool workingListUnread_ = false;
  int startLowerLimit_ = 0;
  int startUpperLimit_ = 0;
  std::array<JointRow, 6> joints_;
  std::vector<Control*> controls_;
  PlaySchedule playSchedule_;
  // The pose of the line reached last, where the in-between poses start from.
  Pose playFrom_{};
  // The side file as read at start, unknown keys included, to be written back at exit.
  SideSettings sideSettings_;
};

}  // namespace tarvik
