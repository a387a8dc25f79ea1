#pragma once
// The window's controls as plain state. Each kind keeps exactly the rules the commands rely on;
// drawing them is a front end's business. A front end feeds the user's actions in through the
// same setters the commands use (a drag is SetPosition, typing is SetText), so the change
// notifications run exactly as they would for a command.
//
// Every control raises OnInvalidate after anything it holds has changed, for a view to redraw it;
// the change notifications (OnChange, OnClick, ...) belong to the panel, which binds them to its
// handlers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/list_file.h"
#include "store/pose_lines.h"

namespace tarvik {

class Control {
 public:
  explicit Control(std::string name) : name_(std::move(name)) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  Control(Control&&) = delete;
  Control& operator=(Control&&) = delete;

  // The control's name on the form, e.g. "TrackBar1".
  [[nodiscard]] std::string_view Name() const { return name_; }

  [[nodiscard]] bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // What a user can reach: a hidden or disabled control takes no clicks and no typing.
  [[nodiscard]] bool Usable() const { return enabled_ && visible_; }
  // Shown while the pointer rests on the control; part of the design, empty for none.
  [[nodiscard]] const std::string& Hint() const { return hint_; }
  void SetHint(std::string hint) { hint_ = std::move(hint); }

  std::function<void()> OnInvalidate;
  // How many times the control has changed so far.
  [[nodiscard]] unsigned long long Changes() const { return changes_; }

 protected:
  void Invalidate() const;

 private:
  std::string name_;
  std::string hint_;
  mutable unsigned long long changes_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
};

// A caption, nothing else.
class Label : public Control {
 public:
  Label(std::string name, std::string caption);

  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

 private:
  std::string caption_;
};

// A horizontal slider with an integer range and position.
class Slider : public Control {
 public:
  Slider(std::string name, int min, int max, int position);

  [[nodiscard]] int Min() const { return min_; }
  [[nodiscard]] int Max() const { return max_; }
  [[nodiscard]] int Position() const { return position_; }

  // Clamps into Min..Max; notifies only when the stored position changes.
  void SetPosition(int position);
  // Ignored above Max; otherwise the position is pulled up to the new Min (and notifies).
  void SetMin(int min);
  // Ignored below Min; otherwise the position is pulled down to the new Max (and notifies).
  void SetMax(int max);

  // Horizontal placement, which differs between the normal and the calibration layout.
  [[nodiscard]] int Left() const { return left_; }
  [[nodiscard]] int Width() const { return width_; }
  void SetLeft(int left);
  void SetWidth(int width);

  std::function<void()> OnChange;

 private:
  int min_;
  int max_;
  int position_;
  int left_ = 0;
  int width_ = 0;
};

// A single-line edit holding single-byte ANSI text.
class Field : public Control {
 public:
  static constexpr char kBackspace = '\x08';

  Field(std::string name, std::string text);

  [[nodiscard]] const std::string& Text() const { return text_; }
  // Typing and commands alike: a text equal to the current one does nothing, any other is stored
  // (cut to MaxLength when one is set) and notifies.
  void SetText(std::string text);

  // Drawn marked (a tinted background): what it holds needs a look, the hint says why.
  [[nodiscard]] bool Marked() const { return marked_; }
  void SetMarked(bool marked);

  // 0: no limit. Counted in bytes, which are characters in a single-byte code page.
  [[nodiscard]] std::size_t MaxLength() const { return maxLength_; }
  void SetMaxLength(std::size_t maxLength);

  // A front end passes each typed character through here before applying it; the result is the
  // character to apply, 0 when the hook discarded it.
  [[nodiscard]] char KeyPress(char key);
  // A front end calls this when the keyboard focus leaves the field for another control.
  void FocusLeave();

  std::function<void()> OnChange;
  // Setting the key to 0 discards it.
  std::function<void(char& key)> OnKeyPress;
  std::function<void()> OnExit;

 private:
  std::string text_;
  std::size_t maxLength_ = 0;
  bool marked_ = false;
};

// The pose list: lines and a selection (-1 for none).
class PoseList : public Control {
 public:
  explicit PoseList(std::string name);

  [[nodiscard]] const PoseLines& Lines() const { return lines_; }
  [[nodiscard]] int Count() const;
  // Counts every change of the lines (not of the selection), so that a view derived from them
  // knows without comparing them when to derive it again.
  [[nodiscard]] std::uint64_t LinesVersion() const { return linesVersion_; }
  // One change of the lines: a line inserted or erased at `index`, or all of them replaced.
  struct LineChange {
    enum class Kind { kInserted, kErased, kWhole };
    Kind kind = Kind::kWhole;
    int index = 0;
  };
  // The changes from version `since` to LinesVersion(), oldest first, while the list still knows
  // each of them (the last few, none of them a whole replacement): a view of a million lines
  // follows a Record by one line, not by reading them all again. Nothing when it does not.
  [[nodiscard]] std::optional<std::vector<LineChange>> ChangesSince(std::uint64_t since) const;
  // Throws Error "List index out of bounds (<index>)" for an index that holds no line. The view
  // lasts until the lines next change.
  [[nodiscard]] std::string_view Line(int index) const;

  [[nodiscard]] int ItemIndex() const { return itemIndex_; }
  // An index that holds no line selects nothing.
  void SetItemIndex(int index);

  // The line may be a view of one of this list's own lines. A line the list could not store and
  // read back (RequireStorable) is refused with its Error and nothing changes.
  void Add(std::string_view line);
  // 0..Count(); any other index throws the bounds error. Refused as Add is.
  void Insert(int index, std::string_view line);
  // Throws RequireStorable's Error when line `index` could not become `line`.
  void RequireRoomToReplace(int index, std::string_view line) const;
  // An index that holds no line (-1 included) deletes nothing and reports nothing.
  void Delete(int index);
  void Clear();
  // Replaces every line at once; nothing is selected afterwards. Refused as Add is.
  void SetLines(PoseLines lines);
  // SetLines that hands back the lines it replaced, moved rather than copied.
  PoseLines ExchangeLines(PoseLines lines);

  // The list file format. Loading reads the whole file before anything is replaced, so a failed
  // load leaves the list as it was.
  void LoadFromFile(const std::filesystem::path& path);
  void SaveToFile(const std::filesystem::path& path) const;

  // A front end calls this when the user double-clicks a line.
  void DoubleClick();
  std::function<void()> OnDblClick;

  // The most the list holds; the tests set less than kMaxStoredSize to reach it cheaply.
  void SetMostStored(StoredSize most) { mostStored_ = most; }

 private:
  // Throws unless the list grown by `lines` lines and `bytes` bytes (each may be negative) can
  // still be stored.
  void RequireRoom(std::ptrdiff_t lines, std::ptrdiff_t bytes) const;
  // Raises OnInvalidate after a change of the lines.
  void LinesChanged(LineChange change);

  PoseLines lines_;
  // Kept as the list changes: counting a full list's bytes at each Record would take seconds.
  StoredSize stored_;
  StoredSize mostStored_ = kMaxStoredSize;
  int itemIndex_ = -1;
  std::uint64_t linesVersion_ = 0;
  static constexpr std::size_t kKeptChanges = 8;
  std::array<LineChange, kKeptChanges> changes_{};  // [v % kKeptChanges] made version v
};

// The line speed: one of 19 fixed entries picked, or a typed text.
class SpeedBox : public Control {
 public:
  static constexpr std::array<std::string_view, 19> kItems = {
      "50",   "75",   "110",   "134",   "150",   "200",    "300",    "600",    "1200",  "2400",
      "4800", "9600", "19200", "38400", "57600", "115200", "230400", "460800", "921600"};

  SpeedBox(std::string name, int itemIndex);

  [[nodiscard]] int ItemIndex() const { return itemIndex_; }
  // Picking an entry shows its text; an index outside the entries selects nothing and empties
  // the text.
  void SetItemIndex(int index);

  [[nodiscard]] const std::string& Text() const { return text_; }
  // A typed text: nothing counts as picked afterwards, even if it equals an entry.
  void SetText(std::string text);

 private:
  int itemIndex_ = -1;
  std::string text_;
};

class Button : public Control {
 public:
  Button(std::string name, std::string caption);

  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // A front end calls this for the user's click; a button the user cannot reach ignores it.
  void Click();
  std::function<void()> OnClick;

 private:
  std::string caption_;
};

// A flat button that never takes the keyboard focus: clicking one does not make a field lose it,
// so no focus-leave check runs before its command.
class SpeedButton : public Button {
 public:
  using Button::Button;
};

class Picture : public Control {
 public:
  using Control::Control;

  // A front end calls this for the user's double-click; a hidden picture ignores it.
  void DoubleClick();
  std::function<void()> OnDblClick;
};

// The send timer. The front end's event loop calls Tick every Interval() milliseconds.
class Timer : public Control {
 public:
  Timer(std::string name, int intervalMs);

  [[nodiscard]] int Interval() const { return interval_; }
  // Runs OnTimer while enabled; does nothing while disabled.
  void Tick();
  std::function<void()> OnTimer;

 private:
  int interval_;
};

// What a file dialog remembers between uses; asking the user is the front end's.
class FileDialog {
 public:
  std::filesystem::path InitialDir;
  // The file last chosen in this dialog; empty until one has been chosen.
  std::filesystem::path FileName;
};

}  // namespace tarvik
