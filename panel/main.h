#pragma once
// The control panel: the window's controls as the program's live state, and every command. Any
// front end (the Qt window, a native Windows window, the tests) is written against this surface.
//
// Controls keep the form's names as their Name() ("TrackBar1", "Button4", ...): panel/layout.h
// places them by those names. Code reaches them by role:
//   form.Joint(k)                 row k = 1..6: TrackBar, Value, Name, Caption, Min, Max, Def, Res
//   form.Link                     port field, speed box, red and green square
//   form.Modes                    the "A", "1", ">" and "<" buttons
//   form.Limits                   the lower and upper limit fields
//   form.CommandButton(c)         the push button of Command c
//   form.Poses(), SendTimer()     the pose list and the send timer
//   form.Controls(), FindControl  every control, in a fixed order, or one by its name
//
// A front end drives it like this (a window does so through panel/window_rules.h, which does
// around every event what both windows do alike):
//   TForm1 form(frontEnd);                       // design state; nothing read yet
//   form.Dispatch([&] { form.FormCreate(); });   // start-up, before the window is shown
//   form.Dispatch([&] { form.Joint(1).TrackBar.SetPosition(v); });  // the user drags a slider
//   char key = form.Joint(1).Value.KeyPress(typed);  // 0: the key filter discarded it
//   form.Dispatch([&] { form.Joint(1).Value.SetText(newText); });   // the text after typing
//   form.Dispatch([&] { form.Limits.lower.FocusLeave(); });         // focus left a field
//   form.Dispatch([&] { form.Poses().DoubleClick(); });             // double-click on a line
//   form.Dispatch([&] { form.Press(Command::Connect); });  // the user clicks a button
//   form.Dispatch([&] { form.Run(Command::Connect); });    // a menu item or key runs its command
//   form.SendTick();                             // every SendTimer().Interval() ms
//   form.Dispatch([&] { form.PlayTick(now); });  // at PlayDeadline(), while a play is under way
//   form.PortUnit.Flush();                       // while WantsWrite() and PollHandle() writable
//   if (!form.FormClose()) { /* the close was refused; keep the window */ }
// Dispatch shows a tarvik::Error through the front end's error box and lets anything else pass.
// Every control raises OnInvalidate when it changes, for the front end to redraw it.

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "link/port_unit.h"
#include "motion/joint_ranges.h"
#include "motion/robot_body.h"
#include "panel/commands.h"
#include "panel/controls.h"
#include "panel/front_end.h"
#include "panel/mirror.h"
#include "panel/motion_view.h"
#include "panel/playback.h"
#include "panel/robot_view.h"
#include "panel/undo_history.h"
#include "store/settings_record.h"
#include "store/side_settings.h"

namespace tarvik {

inline constexpr std::string_view kProjectAddress =
    "https://github.com/tarvik-robotics/tarvik-controller";
inline constexpr std::string_view kDesignCaption = "Tarvik Controller v1.0";
inline constexpr std::string_view kCalibrationSwitch = "-k";
// A port field "COM<n>" is stored as its number n in "config.dt".
inline constexpr std::string_view kPortPrefix = "COM";

// The controls that belong to one joint, k = 1..6. The calibration controls (Name, Min, Max, Def,
// Res) are shown only in the calibration layout.
struct JointRow {
  // The design state of row k.
  explicit JointRow(int k);

  Slider TrackBar;  // "TrackBar<k>"
  Field Value;      // "Edit<k>": the position as typed
  Field Name;       // "Edit<k+8>": the joint's name
  Label Caption;    // "Label<k>": the joint's name as shown
  SpeedButton Min;  // "SpeedButton<4k+1>": the slider's minimum to its position
  SpeedButton Max;  // "SpeedButton<4k+2>": the slider's maximum to its position
  SpeedButton Def;  // "SpeedButton<4k+3>": the position into the default pose
  SpeedButton Res;  // "SpeedButton<4k+4>": the range reset to the limits
};

// The serial line's controls.
struct Connection {
  Field& port;      // "Edit7"
  SpeedBox& speed;  // "ComboBox1"
  Picture& red;     // "Image1": shown while disconnected; a double-click connects
  Picture& green;   // "Image2": shown while connected; a double-click disconnects
};

// The sending mode: auto sends the sliders on every timer tick, step only on command.
struct ModeButtons {
  SpeedButton& automatic;  // "SpeedButton1" "A": enabled in step mode
  SpeedButton& step;       // "SpeedButton2" "1": enabled in auto mode
  SpeedButton& replay;     // "SpeedButton3" ">": the selected line to the sliders and the robot
  SpeedButton& send;       // "SpeedButton4" "<": the sliders' pose to the robot
};

// The two limits that bound every position; shown only in the calibration layout.
struct LimitFields {
  Field& lower;  // "Edit15"
  Field& upper;  // "Edit16"
};

class TForm1 {
 public:
  // Reads the program folder once, for the port and the files; the controls take their design
  // state. Nothing else happens until FormCreate.
  explicit TForm1(FrontEnd& frontEnd);
  // The same with its port over devices other than the platform's.
  TForm1(FrontEnd& frontEnd, OpenDevice openDevice);
  ~TForm1() = default;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;
  TForm1(TForm1&&) = delete;
  TForm1& operator=(TForm1&&) = delete;

  // Runs one command or event; a tarvik::Error stops it and is shown in the error box. False when
  // it was stopped so. Once the process is ending nothing runs any more.
  bool Dispatch(const std::function<void()>& command);

  // --- Controls, by role ------------------------------------------------------------------------
  // k = 1..6; raises Error for any other.
  [[nodiscard]] JointRow& Joint(int k);
  [[nodiscard]] const JointRow& Joint(int k) const;
  [[nodiscard]] Button& CommandButton(Command command);
  // The user's click on the command's button: ignored while the button is disabled or hidden.
  void Press(Command command);
  // The command itself, as its menu item and key run it, whatever the button's state.
  void Run(Command command);
  // Whether the command's menu item can be chosen now, and whether its check mark shows.
  [[nodiscard]] bool CommandEnabled(Command command) const;
  [[nodiscard]] bool CommandChecked(Command command) const;

 private:
  // Declared before the role structs that refer to them.
  Field Edit7, Edit15, Edit16;
  SpeedBox ComboBox1;
  Picture Image1, Image2;
  SpeedButton SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4;
  // Label8 "Max", Label9 "Min", Label10 "Port", Label12 "Speed".
  Label Label8, Label9, Label10, Label12;

 public:
  const Connection Link{Edit7, ComboBox1, Image1, Image2};
  const ModeButtons Modes{SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4};
  const LimitFields Limits{Edit15, Edit16};
  PoseList ListBox1;
  Timer Timer1;
  FileDialog OpenDialog1, SaveDialog1;
  // The form's names above are the panel's own; a window reaches them by role.
  [[nodiscard]] PoseList& Poses() { return ListBox1; }
  [[nodiscard]] const PoseList& Poses() const { return ListBox1; }
  [[nodiscard]] const Timer& SendTimer() const { return Timer1; }

  // Every control, in a fixed order; FindControl by name, nullptr when there is none.
  [[nodiscard]] const std::vector<Control*>& Controls() const { return controls_; }
  [[nodiscard]] Control* FindControl(std::string_view name) const;

  [[nodiscard]] const std::string& Caption() const { return caption_; }
  std::function<void()> OnCaptionChanged;

  // --- Run-time state outside the controls -------------------------------------------------------
  TSettingsRecord Settings{};
  tarvik::PortUnit PortUnit;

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
  // was refused and the window must stay open. An exit refused because the files cannot be
  // stored (not a field to mend) offers to end anyway, with everything kept in a rescue folder.
  bool FormClose();
  // A stop signal (SIGTERM, SIGINT, SIGHUP) cannot be refused as closing the window can: it runs
  // the exit sequence, and when that cannot store, the settings and the list are kept in the first
  // of RescueRoots() that takes them instead, `err` says where, and the process ends with exit
  // code 1 (panel/rescue.cpp). The caller is the signal's dispatch point: no error box is shown.
  void EndAtStopSignal(std::ostream& err);
  void SaveSETS();
  void About1Click();
  // What the exit stores, from the panel as it stands. `strict`: a limit field without a number
  // or a port "COM" without one throws the conversion error; otherwise such a field keeps the
  // value loaded, as a rescue still stores all the rest.
  [[nodiscard]] TSettingsRecord SettingsToStore(bool strict) const;
  // "config.txt" as the exit stores it beside `record`.
  [[nodiscard]] SideSettings SideSettingsToStore(const TSettingsRecord& record) const;
  // Every control's tooltip from the state it shows (panel/hints.h); Dispatch runs it after every
  // command and event.
  void RefreshHints();
  // A tooltip that has just come to say what the user must know at once (the lower limit's notice
  // of the next start's frame base), for the window to show beside its control for a few seconds,
  // as a failed connect's reason is; taking it clears it.
  struct Notice {
    std::string control;  // the control's name
    std::string text;
  };
  [[nodiscard]] std::optional<Notice> TakeNotice() { return std::exchange(notice_, std::nullopt); }

  // --- Undo over the pose list, and playing the list on the robot (menu items) -------------------
  // Every change of the list by a list command or a Load is a step.
  UndoHistory ListHistory;
  // Kept between runs in the side file "config.txt".
  PlaySettings PlayConfig;
  // Where the "Motion" window stood last; kept in "config.txt" too. The front end sets it as the
  // window moves.
  std::optional<WindowPlace> MotionPlace;
  // Whether it was open; a run that ends with it open shows it again at the next start.
  bool MotionOpen = false;
  // The same of the "Robot" window.
  std::optional<WindowPlace> RobotPlace;
  bool RobotOpen = false;
  // The range of lines chosen in the Motion window, which the range commands act on; the list box
  // keeps its single selection beside it.
  std::optional<LineRange> MotionRange;
  // MotionRange as far as the list holds it: nothing when it starts past the list's end.
  [[nodiscard]] std::optional<LineRange> RangeNow() const;
  void Undo1Click();
  void Redo1Click();
  // Starts playing from the selected line (the first when none is), or stops the play under way.
  // Does nothing while disconnected. Every list command stops it too. The first pose is reached
  // from the sliders' pose over its line's time; Stop leaves the robot where it is.
  void Play1Click();
  // Plays from the first line whatever is selected; a play under way starts again from there.
  void PlayFromStart1Click();
  void Stop1Click();
  void PlaySettings1Click();
  // "Pose Time...": the selected line's time, or with "All lines" every line's, as one step.
  void PoseTime1Click();
  // "Motion...": the plot of the list over time, beside the window.
  void Motion1Click() { frontEnd_.ShowMotion(); }
  // "Robot...": the robot drawn in the pose shown (panel/robot_view.h), beside the window.
  void Robot1Click() { frontEnd_.ShowRobot(); }
  // "Robot Setup...": the robot's body, which the Robot window draws at once as it was chosen.
  void RobotSetup1Click();
  [[nodiscard]] bool Playing() const { return playSchedule_.Active(); }
  // The soft start under way after Connect (robot.soft_start): the move from the pose last sent
  // to the sliders' pose, made of PlayTick's frames as a play is. A command that sends, Stop and
  // Disconnect end it; the send tick sends nothing of its own meanwhile.
  [[nodiscard]] bool SoftStarting() const { return softStart_.Active(); }
  // The pose last sent to the robot: in this run, else as config.txt kept it from an earlier
  // one; nothing when neither knows.
  [[nodiscard]] std::optional<Pose> LastSentPose() const;
  // When the front end is to call PlayTick next; nothing while no play nor soft start is under
  // way.
  [[nodiscard]] std::optional<std::chrono::steady_clock::time_point> PlayDeadline() const {
    return softStart_.Active() ? softStart_.Deadline() : playSchedule_.Deadline();
  }
  // How far the play under way is at `now`: the line it is moving into and how long into that
  // move. Nothing while no play is under way.
  [[nodiscard]] std::optional<PlaySchedule::Progress> PlayProgress(
      std::chrono::steady_clock::time_point now) const {
    return playSchedule_.ProgressAt(now);
  }
  // Makes the move that is due by `now`, if any.
  void PlayTick(std::chrono::steady_clock::time_point now);
  // How long the front end's timer is to wait from `now` for the next PlayTick: rounded up, since
  // a timer that fires before the deadline only finds nothing due yet. Nothing while no play is
  // under way.
  [[nodiscard]] std::optional<std::chrono::milliseconds> PlayWait(
      std::chrono::steady_clock::time_point now) const;

  // One tick of the send timer under the dispatcher. True when the window has to be drawn again:
  // some control or the caption changed, or the run has ended. Most ticks find the pose unchanged;
  // drawing every control again on each of them would be nearly all the CPU an idle program uses.
  bool SendTick();
  // A port whose device went away (a write failed for good, as when an adapter is pulled) is let
  // go as Disconnect does, so that the red square shows and a double-click connects again once
  // the device is back. What to say beside the square when it was; nothing otherwise. Both
  // windows call it after every tick and write.
  std::optional<std::string> LetGoOfLostPort();

  // The robot's body as "config.txt" keeps it (Command::MirrorOpposite turns its
  // mirrorOpposite); where its joints stand straight is the record's default pose, which
  // CurrentBody() takes in.
  RobotBody Body = DefaultRobotBody();
  [[nodiscard]] RobotBody CurrentBody() const;

 private:
  // The command table names the handlers below.
  friend std::span<const CommandRow> CommandTable();

  void Button1Click() { ExitOrEndAnyway(); }  // Exit
  void ExitOrEndAnyway();
  // The exit sequence's storing of `record`, the list and "config.txt", then the end.
  void StoreAndEnd(const TSettingsRecord& record);
  // Keeps what the exit would store in the first rescue root that takes it; nothing when none
  // does. `report` gets a line for each root that refused.
  std::optional<std::filesystem::path> KeepInRescue(std::string& report) const;
  void Button2Click();   // Record
  void Button3Click();   // Default
  void Button4Click();   // Connect
  void Button5Click();   // Disconnect
  void Button6Click();   // Clear
  void Button7Click();   // Delete
  void Button8Click();   // Copy One
  void Button9Click();   // Copy All
  void Button10Click();  // TOP
  void Button11Click();  // Save model
  void Button12Click();  // Load model
  void Button13Click();  // ReWrite

  // Editing a gait; each change of the list is one Undo step.
  // The value fields' pose as a new line above the selected one, selected; appended as Record
  // does when nothing is selected.
  void Insert1Click();
  // A copy of the selected line just below it, selected.
  void Duplicate1Click();
  // The selected line swapped with its neighbour, still selected; nothing at the end of the list.
  void MoveUp1Click();
  void MoveDown1Click();
  // The sliders' pose left for right (panel/mirror.h), each joint clamped to its range; sliders
  // and value fields both change, and auto mode sends the pose at its next tick.
  void Mirror1Click();
  void MirrorOpposite1Click();
  void SetTime1Click();
  void MirrorLines1Click();
  void DuplicateLines1Click();
  void DeleteLines1Click();
  // The list with the range's lines, each made by `copy`, inserted after the range; one Undo
  // step, and the range on the copies.
  void AppendCopiesOfRange(const std::function<std::string(std::string_view)>& copy);

  void SpeedButton1Click();  // auto mode
  void SpeedButton2Click();  // step mode
  void SpeedButton3Click();  // replay the selected line
  void SpeedButton4Click();  // send the sliders' pose

  // Row k's handlers.
  void TrackBarChange(int k);
  void EditChange(int k);
  void MinClick(int k);
  void MaxClick(int k);
  void DefClick(int k);
  void ResClick(int k);

  // The key filter of the value and limit fields: digits and backspace only.
  static void Edit15KeyPress(char& Key);
  void Edit15Exit();
  void Edit16Exit();
  void Timer1Timer();

  void SetCaption(std::string caption);
  // Grows with every change of a control or of the caption.
  [[nodiscard]] unsigned long long Changes() const;
  void EnterCalibrationLayout();
  void ApplySettings();
  // The port text and the typed speed that the record cannot hold, from and into the side file's
  // settings; the record wins for what it holds (panel/side_settings_apply.cpp).
  void RestorePortAndSpeed();
  void KeepPortAndSpeed(const TSettingsRecord& record, SideSettings& side) const;
  void RestoreWorkingList();
  // A name beside "TMP" that nothing takes yet, for a "TMP" that could not be read.
  [[nodiscard]] std::filesystem::path UnreadListName() const;
  // Renames a "TMP" that could not be read to the name start-up gave for it, before a new list
  // takes its place.
  void KeepUnreadWorkingList();
  void EnterAutoMode();
  void EnterStepMode();
  void ShowConnected(bool connected);
  void SendSliders();
  [[nodiscard]] Pose SliderPositions() const;
  [[nodiscard]] JointRanges SliderRanges() const;
  [[nodiscard]] std::array<std::string, 6> ValueTexts() const;
  [[nodiscard]] std::filesystem::path WorkingListPath() const;
  [[nodiscard]] std::filesystem::path ModelsFolder() const;
  // Where the Load and Save dialogs start: "Models", made on first use.
  [[nodiscard]] std::filesystem::path DialogFolder() const;
  void BindHandlers();
  void StopPlay() {
    playSchedule_.Stop();
    softStart_.Stop();
  }
  void StartSoftStart();
  void SoftStartTick(std::chrono::steady_clock::time_point now);
  // The speed the port was opened with, for timing frames; 0 when it is no number.
  [[nodiscard]] int LineBaud() const;
  void StartPlay(int firstLine);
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
  unsigned long long captionChanges_ = 0;
  bool calibration_ = false;
  bool ending_ = false;
  // "TMP" has not been read: start-up has not come to it yet, or it was there but could not be
  // read. Either way it may hold the user's poses.
  bool workingListUnread_ = true;
  // Where such a "TMP" goes once a new list is stored; empty when it was read or is moved already.
  std::filesystem::path unreadWorkingList_;
  int startLowerLimit_ = 0;
  int startUpperLimit_ = 0;
  std::array<JointRow, 6> joints_;
  std::array<Button, 13> buttons_;
  std::vector<Control*> controls_;
  PlaySchedule playSchedule_;
  // Where the move under way started: the pose of the line reached last, or the sliders' pose
  // when the play began.
  Pose playFrom_{};
  // The soft start: a one-move schedule from softFrom_ to softTo_.
  PlaySchedule softStart_;
  Pose softFrom_{};
  Pose softTo_{};
  // robot.last_sent as config.txt held it at start.
  std::optional<Pose> keptLastSent_;
  std::optional<Notice> notice_;
  // The side file as read at start, unknown keys included, to be written back at exit.
  SideSettings sideSettings_;
};

}  // namespace tarvik
