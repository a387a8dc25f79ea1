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
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSlider;
class QToolButton;

namespace tarvik {
class Control;
class Label;
class Field;
class TForm1;
}  // namespace tarvik

namespace tarvik::window {

class PictureLabel;
class PoseListModel;
class QtFrontEnd;
class StopSignals;

class MainWindow : public QMainWindow {
 public:
  static constexpr int kClientWidth = 416;
  static constexpr int kClientHeight = 289;

  // Drawn in the style and fonts that ApplyLook gives the application.
  MainWindow(TForm1& form, QtFrontEnd& frontEnd);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Runs the start-up sequence, then shows the window at the centre of its screen.
  void Start();
  // Sets every widget from the panel; also starts or stops the send timer and the port watch.
  void Refresh();

  // The menu's shortcuts, which win over the fields' own editing keys.
  static QList<QKeySequence> MenuKeys();
  // Undo, Redo and Play, among the menu's keys.
  static QList<QKeySequence> UndoAndPlayKeys();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct RowWidgets {
    QSlider* slider = nullptr;
    QLineEdit* value = nullptr;
    QLineEdit* name = nullptr;
    QLabel* caption = nullptr;
    std::array<QToolButton*, 4> calibration{};
  };

  void BuildControls(QWidget* client);
  void BuildMenu();
  void BuildUndoAndPlayMenus();
  // The items' looks from the panel, and the play timer set to the panel's next deadline.
  void RefreshUndoAndPlay();
  QLabel* MakeLabel(QWidget* client, Label& label, int left, int top);
  QLineEdit* MakeField(QWidget* client, Field& field, QRect place);
  QToolButton* MakeSpeedButton(QWidget* client, int number, QRect place);
  QPushButton* MakeButton(QWidget* client, int number, int left, int top);

  // Every user action: the panel's command under its dispatcher, then a refresh.
  void Run(const std::function<void()>& command);
  // Connect from any of its three triggers; a failure shows only as the red picture's hint.
  void RunConnect(const std::function<void()>& command);
  // Hands what the user typed to the panel as its single-byte text; a character that has none is
  // refused by drawing the panel's text again.
  void RunTyped(const QString& text, const std::function<void(const std::string&)>& apply);
  bool FilterFieldKey(Field& field, QKeyEvent* key);
  void OnFocusChanged(QWidget* old, QWidget* now);
  void OnListSelection();
  void WatchPort();

  TForm1& form_;
  QtFrontEnd& frontEnd_;
  bool refreshing_ = false;
  // Some control changed since the last send tick began; a tick that changed none refreshes none.
  bool panelChanged_ = true;

  std::array<RowWidgets, 6> rows_{};
  QLineEdit* port_ = nullptr;
  QLineEdit* lower_ = nullptr;
  QLineEdit* upper_ = nullptr;
  QComboBox* speed_ = nullptr;
  QListView* list_ = nullptr;
  PoseListModel* listModel_ = nullptr;
  PictureLabel* red_ = nullptr;
  PictureLabel* green_ = nullptr;
  std::array<QToolButton*, 28> speedButtons_{};
  std::array<QPushButton*, 13> buttons_{};
  // Each widget with the control it shows, for the looks every kind shares.
  std::vector<std::pair<QWidget*, Control*>> shown_;
  std::vector<std::pair<QLineEdit*, Field*>> fields_;
  std::vector<std::pair<QLabel*, Label*>> labels_;
  QString failedPort_;

  // SIGTERM, SIGINT and SIGHUP close the window, which runs the exit sequence.
  StopSignals* stopSignals_ = nullptr;
  QTimer sendTimer_;
  QTimer drainTimer_;
  static constexpr int kDrainIntervalMs = 15;
  std::unique_ptr<QSocketNotifier> portWatch_;

  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  QAction* playAction_ = nullptr;
  QAction* stopAction_ = nullptr;
  // Single-shot, set again after every event to the play's next deadline.
  QTimer playTimer_;
};

}  // namespace tarvik::window
