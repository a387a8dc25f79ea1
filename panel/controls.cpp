/*
 * Holds the state of the window's controls and reports when it changes. A typical setter compares
 * first, stores the new value, then calls Invalidate, which counts the change and raises
 * OnInvalidate; sliders and fields raise OnChange after that, so a handler reads the new state. A
 * pose list change that brings in lines is checked against the storable size before anything is
 * touched. The list then brings its size, lines and selection into step and ends in LinesChanged,
 * which numbers and records the change for ChangesSince. Clicks, double-clicks and timer ticks
 * reach their hooks only while the control is usable or enabled.
 */
#include "panel/controls.h"

#include <algorithm>
#include <utility>

#include "base/decimal.h"
#include "base/error.h"
#include "store/list_file.h"

namespace tarvik {

namespace {

[[noreturn]] void ThrowListIndexError(int index) {
  throw Error("List index out of bounds (" + IntToStr(index) + ")");
}

// A handler may reassign the very hook that is running it; running a copy keeps that safe.
void Raise(const std::function<void()>& hook) {
  // An unset hook is skipped, since calling an empty std::function throws.
  if (hook) {
    const auto copy = hook;
    copy();
  }
}

}  // namespace

// --- Control -------------------------------------------------------------------------------------

void Control::SetEnabled(bool enabled) {
  if (enabled_ != enabled) {
    enabled_ = enabled;
    Invalidate();
  }
}

void Control::SetVisible(bool visible) {
  if (visible_ != visible) {
    visible_ = visible;
    Invalidate();
  }
}

// Const because only the mutable count changes; it rises before the hook runs, so a view reading
// Changes() from OnInvalidate gets the new number.
void Control::Invalidate() const {
  ++changes_;
  Raise(OnInvalidate);
}

// --- Label ---------------------------------------------------------------------------------------

Label::Label(std::string name, std::string caption)
    : Control(std::move(name)), caption_(std::move(caption)) {}

void Label::SetCaption(std::string caption) {
  if (caption_ != caption) {
    caption_ = std::move(caption);
    Invalidate();
  }
}

// --- Slider --------------------------------------------------------------------------------------

Slider::Slider(std::string name, int min, int max, int position)
    : Control(std::move(name)), min_(min), max_(max), position_(std::clamp(position, min, max)) {}

// The position is stored before either hook runs, so a handler that sets the same position again
// returns at the comparison instead of looping.
void Slider::SetPosition(int position) {
  const int clamped = std::clamp(position, min_, max_);
  if (clamped == position_) {
    return;
  }
  position_ = clamped;
  Invalidate();
  Raise(OnChange);
}

// Refusing a min above max_ keeps the range valid for std::clamp, which needs its low bound no
// higher than its high one. min_ is stored before SetPosition, which clamps against it: with
// 0..100 at 10, SetMin(20) passes 10 back in, stores 20 and raises OnChange; at 50 the position
// stays and OnChange is silent.
void Slider::SetMin(int min) {
  if (min > max_ || min == min_) {
    return;
  }
  min_ = min;
  Invalidate();
  SetPosition(position_);
}

void Slider::SetMax(int max) {
  if (max < min_ || max == max_) {
    return;
  }
  max_ = max;
  Invalidate();
  SetPosition(position_);
}

void Slider::SetLeft(int left) {
  if (left_ != left) {
    left_ = left;
    Invalidate();
  }
}

void Slider::SetWidth(int width) {
  if (width_ != width) {
    width_ = width;
    Invalidate();
  }
}

// --- Field ---------------------------------------------------------------------------------------

Field::Field(std::string name, std::string text)
    : Control(std::move(name)), text_(std::move(text)) {}

void Field::SetMarked(bool marked) {
  if (marked_ != marked) {
    marked_ = marked;
    Invalidate();
  }
}

void Field::SetText(std::string text) {
  // The cut comes before the comparison, so typing past the limit is no change: with a limit of 3
  // and "abc" held, "abcd" is cut to "abc" and nothing is raised.
  if (maxLength_ != 0 && text.size() > maxLength_) {
    text.resize(maxLength_);
  }
  if (text == text_) {
    return;
  }
  text_ = std::move(text);
  Invalidate();
  Raise(OnChange);
}

// Text already held is left at its length; the limit takes effect in the next SetText.
void Field::SetMaxLength(std::size_t maxLength) {
  if (maxLength_ != maxLength) {
    maxLength_ = maxLength;
    Invalidate();
  }
}

char Field::KeyPress(char key) {
  if (OnKeyPress) {
    // The hook gets this function's own copy of the key by reference, so what it writes there is
    // what the caller gets back.
    OnKeyPress(key);
  }
  return key;
}

void Field::FocusLeave() { Raise(OnExit); }

// --- PoseList ------------------------------------------------------------------------------------

PoseList::PoseList(std::string name) : Control(std::move(name)) {}

int PoseList::Count() const { return static_cast<int>(lines_.size()); }

std::string_view PoseList::Line(int index) const {
  if (index < 0 || index >= Count()) {
    ThrowListIndexError(index);
  }
  return lines_[static_cast<std::size_t>(index)];
}

// Moves the selection without touching linesVersion_, so a view derived from the lines has no need
// to rebuild.
void PoseList::SetItemIndex(int index) {
  const int selected = (index >= 0 && index < Count()) ? index : -1;
  if (selected != itemIndex_) {
    itemIndex_ = selected;
    Invalidate();
  }
}

namespace {

StoredSize StoredSizeOf(const PoseLines& lines) {
  StoredSize size{lines.size(), 0};
  for (const std::string_view line : lines) {
    size.bytes += line.size() + kLineEndBytes;
  }
  return size;
}

// Signed, so that the difference between two lines' sizes can be negative.
std::ptrdiff_t Bytes(std::string_view line) {
  return static_cast<std::ptrdiff_t>(line.size() + kLineEndBytes);
}

}  // namespace

void PoseList::RequireRoom(std::ptrdiff_t lines, std::ptrdiff_t bytes) const {
  // A negative count wraps when cast to size_t, and the unsigned addition wraps it back: 100
  // stored bytes and -3 give 97.
  RequireStorable({stored_.lines + static_cast<std::size_t>(lines),
                   stored_.bytes + static_cast<std::size_t>(bytes)},
                  mostStored_);
}

void PoseList::RequireRoomToReplace(int index, std::string_view line) const {
  // The line count stays and the line ends cancel out, so replacing a 10-byte line by one of 7
  // asks for -3 bytes. Line throws the bounds error for a bad index.
  RequireRoom(0, Bytes(line) - Bytes(Line(index)));
}

void PoseList::Add(std::string_view line) {
  // Throws before any member changes, which is what leaves a refused list as it was.
  RequireRoom(1, Bytes(line));
  stored_ = {stored_.lines + 1, stored_.bytes + line.size() + kLineEndBytes};
  lines_.push_back(line);
  LinesChanged({LineChange::Kind::kInserted, Count() - 1});
}

void PoseList::Insert(int index, std::string_view line) {
  // Count() itself is allowed and appends.
  if (index < 0 || index > Count()) {
    ThrowListIndexError(index);
  }
  RequireRoom(1, Bytes(line));
  stored_ = {stored_.lines + 1, stored_.bytes + line.size() + kLineEndBytes};
  lines_.insert(static_cast<std::size_t>(index), line);
  // Like a list box, the selection stays on the line it was on.
  if (itemIndex_ >= index) {
    ++itemIndex_;
  }
  LinesChanged({LineChange::Kind::kInserted, index});
}

void PoseList::Delete(int index) {
  if (index < 0 || index >= Count()) {
    return;
  }
  // The size has to be taken off before the erase, while Line(index) still reads the line being
  // deleted.
  stored_ = {stored_.lines - 1, stored_.bytes - Line(index).size() - kLineEndBytes};
  lines_.erase(static_cast<std::size_t>(index));
  if (itemIndex_ == index) {
    itemIndex_ = -1;
  } else if (itemIndex_ > index) {
    --itemIndex_;
  }
  LinesChanged({LineChange::Kind::kErased, index});
}

void PoseList::Clear() {
  if (lines_.empty() && itemIndex_ == -1) {
    return;
  }
  lines_.clear();
  stored_ = {};
  itemIndex_ = -1;
  // A default LineChange is of kind kWhole, which makes ChangesSince give up on any span that
  // includes it.
  LinesChanged({});
}

void PoseList::SetLines(PoseLines lines) { ExchangeLines(std::move(lines)); }

PoseLines PoseList::ExchangeLines(PoseLines lines) {
  // A loaded file of LF line ends grows by a byte a line once stored with CR LF.
  const StoredSize size = StoredSizeOf(lines);
  // Checked while the old lines are still in place, so a refusal leaves the list and its selection
  // alone.
  RequireStorable(size, mostStored_);
  stored_ = size;
  PoseLines previous = std::exchange(lines_, std::move(lines));
  itemIndex_ = -1;
  LinesChanged({});
  return previous;
}

// Called last by each change, since Invalidate runs a hook that may read the list. The version
// rises first so that slot v % kKeptChanges holds the change that made version v: version 9 goes
// to slot 1, over version 1.
void PoseList::LinesChanged(LineChange change) {
  ++linesVersion_;
  changes_[linesVersion_ % kKeptChanges] = change;
  Invalidate();
}

std::optional<std::vector<PoseList::LineChange>> PoseList::ChangesSince(std::uint64_t since) const {
  // The first test also keeps the unsigned subtraction from wrapping. At version 10, since 2 needs
  // versions 3 to 10, all eight still kept; since 1 would need version 2, whose slot now holds
  // version 10. When since equals the current version the result is an empty vector, not nullopt.
  if (since > linesVersion_ || linesVersion_ - since > kKeptChanges) {
    return std::nullopt;
  }
  std::vector<LineChange> changes;
  for (std::uint64_t version = since + 1; version <= linesVersion_; ++version) {
    const LineChange& change = changes_[version % kKeptChanges];
    if (change.kind == LineChange::Kind::kWhole) {
      return std::nullopt;
    }
    changes.push_back(change);
  }
  return changes;
}

void PoseList::LoadFromFile(const std::filesystem::path& path) { SetLines(LoadListFile(path)); }

void PoseList::SaveToFile(const std::filesystem::path& path) const { SaveListFile(path, lines_); }

void PoseList::DoubleClick() {
  if (Usable()) {
    Raise(OnDblClick);
  }
}

// --- SpeedBox ------------------------------------------------------------------------------------

SpeedBox::SpeedBox(std::string name, int itemIndex) : Control(std::move(name)) {
  // Going through the setter fills text_ along with the index.
  SetItemIndex(itemIndex);
}

// Keeps index and text in step: 11 gives "9600", while -1 or 19 gives -1 and an empty text. It
// invalidates even when the same entry is picked again.
void SpeedBox::SetItemIndex(int index) {
  if (index >= 0 && index < static_cast<int>(kItems.size())) {
    itemIndex_ = index;
    text_ = std::string(kItems[static_cast<std::size_t>(index)]);
  } else {
    itemIndex_ = -1;
    text_.clear();
  }
  Invalidate();
}

void SpeedBox::SetText(std::string text) {
  itemIndex_ = -1;
  text_ = std::move(text);
  Invalidate();
}

// --- Button, Picture, Timer ----------------------------------------------------------------------

Button::Button(std::string name, std::string caption)
    : Control(std::move(name)), caption_(std::move(caption)) {}

void Button::SetCaption(std::string caption) {
  if (caption_ != caption) {
    caption_ = std::move(caption);
    Invalidate();
  }
}

void Button::Click() {
  if (Usable()) {
    Raise(OnClick);
  }
}

void Picture::DoubleClick() {
  if (Usable()) {
    Raise(OnDblClick);
  }
}

Timer::Timer(std::string name, int intervalMs) : Control(std::move(name)), interval_(intervalMs) {}

void Timer::Tick() {
  // Tests Enabled rather than Usable, so visibility has no effect on ticking.
  if (Enabled()) {
    Raise(OnTimer);
  }
}

}  // namespace tarvik
