#pragma once
// The panel drawn with Qt Widgets. The window keeps no state of its own: every user action goes
// to the panel through its dispatcher, and afterwards every widget is set again from the panel,
// so what is on screen is always the panel's state.

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "panel/commands.h"
#include "panel/window_rules.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QSlider;

namespace tarvik {
class Button;
class Control;
class Field;
class Label;
class Picture;
class Slider;
class SpeedBox;
class SpeedButton;
class TForm1;
struct Rect;
}  // namespace tarvik

namespace tarvik::window {

class MotionWindow;
class RobotWindow;
class PassingTip;
class PictureLabel;
class PoseListModel;
class QtFrontEnd;
class ShortcutGuard;
class StopSignals;

class MainWindow : public QMainWindow, private WindowSurface {
 public:
  // Drawn in the style and fonts that ApplyLook gives the application.
  MainWindow(TForm1& form, QtFrontEnd& frontEnd);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Runs the start-up sequence, then shows the window at the centre of its screen.
  void Start();
  // Sets every widget from the panel; also starts or stops the send timer and the port watch.
  void Refresh() { rules_.Refresh(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The controls of the normal layout; with `calibrationOnly`, those shown only in the calibration
  // layout, which a normal run never draws and so never makes.
  void BuildControls(QWidget* client, bool calibrationOnly);
  // Made once start-up has entered the calibration layout; the keyboard then visits every control
  // in the order of the layout table.
  void AddCalibrationControls();
  // The menu bar from the command table.
  void BuildMenu();
  void BuildTimers();

  // What the rules have the window do (panel/window_rules.h).
  void Draw() override;
  void ShowTip(std::string_view control, const std::string& text, TipText kind) override;
  void ShowMenuItem(Command command, bool enabled, bool checked) override;
  void RunTimer(WindowTimer timer, std::optional<std::chrono::milliseconds> interval) override;
  void WatchPort() override;
  void DrawControls();
  // The windows beside this one, made the first time each is asked for.
  void ShowMotion(bool activate);
  void ShowRobot(bool activate);
  // One widget for each kind of control, at its place in the table.
  void MakeLabel(QWidget* client, Label& label, const Rect& place);
  QLineEdit* MakeField(QWidget* client, Field& field, const Rect& place);
  void MakeSlider(QWidget* client, Slider& slider, const Rect& place);
  void MakeSpeedButton(QWidget* client, SpeedButton& control, const Rect& place);
  void MakeButton(QWidget* client, Button& control, const Rect& place);
  void MakeList(QWidget* client, const Rect& place);
  void MakeSpeedBox(QWidget* client, SpeedBox& box, const Rect& place);
  void MakePicture(QWidget* client, Picture& control, const Rect& place);

  // Every user action: the panel's command under its dispatcher, then a refresh.
  void Run(const std::function<void()>& command) { rules_.Run(command); }
  // Hands what the user typed to the panel as its single-byte text; a character that has none is
  // refused by drawing the panel's text again.
  void RunTyped(const QString& text, const std::function<void(const std::string&)>& apply);
  bool FilterFieldKey(Field& field, QKeyEvent* key);
  void OnFocusChanged(QWidget* old, QWidget* now);
  void OnListSelection();
  // A stop signal ends the run whatever is open, even a box waiting for an answer.
  void EndOnSignal();

  TForm1& form_;
  QtFrontEnd& frontEnd_;
  WindowRules rules_;
  bool refreshing_ = false;

  QLineEdit* port_ = nullptr;
  QComboBox* speed_ = nullptr;
  QListView* list_ = nullptr;
  PoseListModel* listModel_ = nullptr;
  PassingTip* connectTip_ = nullptr;
  ShortcutGuard* guard_ = nullptr;
  // Made when "Motion..." first asks for it; a child window, so it closes with this one.
  MotionWindow* motion_ = nullptr;
  // Made when "Robot..." first asks for it, likewise.
  RobotWindow* robot_ = nullptr;
  // Each widget with the control it shows, for the looks every kind shares.
  std::vector<std::pair<QWidget*, Control*>> shown_;
  // The hint each of them shows as its tooltip.
  std::vector<std::string> shownHints_;
  std::vector<std::pair<QLineEdit*, Field*>> fields_;
  std::vector<std::pair<QLabel*, Label*>> labels_;
  std::vector<std::pair<QSlider*, Slider*>> sliders_;
  std::vector<std::pair<QAbstractButton*, Button*>> buttons_;

  // SIGTERM, SIGINT and SIGHUP run the exit sequence, as closing the window does.
  StopSignals* stopSignals_ = nullptr;
  QTimer sendTimer_;
  std::unique_ptr<QSocketNotifier> portWatch_;

  // Every menu item, by its command's value; null for a command without one.
  std::array<QAction*, kCommandCount> actions_{};
  // Single-shot, set again after every event to the play's next deadline.
  QTimer playTimer_;
};

}  // namespace tarvik::window
