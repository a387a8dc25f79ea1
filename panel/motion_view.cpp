/*
 * Turns the pose list into a plotted timeline, and turns presses, drags, zooms and cursor steps on
 * that plot into selections, slider moves and list edits. Plot brings the cached timeline and plot
 * up to date; the hit tests and conversions between columns and times read that cache, so they
 * answer for what was last described. A drag works on its own copy of one line, shown through
 * dragged_ in place of timeline_, and the list gets the new text on Release. The list's version
 * number guards this: a press or a drag that belongs to another version is dropped.
 */
#include "panel/motion_view.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/decimal.h"
#include "motion/config_keys.h"
#include "motion/robot_balance.h"
#include "motion/top_speed.h"
#include "panel/main.h"
#include "store/pose_line.h"
#include "store/pose_time.h"
#include "store/settings_record.h"

namespace tarvik {
namespace {

// `line` with the time `ms`, every other byte as it stands: a time's digits replaced, or, where
// there is no time that reads, one written just after the sixth position, before what follows.
std::string WithTimeKeepingTheRest(std::string_view line, int ms) {
  // The time is the field after the positions, so kJointCount is its index.
  if (ReadPoseTime(line).kind == PoseTime::Kind::kSet) {
    return WithPosition(line, kJointCount, ms);
  }
  const std::string_view rest = PoseLineTail(line);
  // Cutting by length relies on the tail being the end of the line.
  std::string out(line.substr(0, line.size() - rest.size()));
  out += " " + IntToStr(ms) + ",";
  out += rest;
  return out;
}

}  // namespace

std::optional<WindowPlace> ReadMotionPlace(const SideSettings& side) {
  return ReadWindowPlace(side, kMotionWindowKeys);
}

void WriteMotionPlace(const std::optional<WindowPlace>& place, SideSettings& side) {
  WriteWindowPlace(place, kMotionWindowKeys, side);
}

WindowPlace MotionWindowPlace(const std::optional<WindowPlace>& kept,
                              const MotionScreens& screens) {
  return SideWindowPlace(kept, screens,
                         {kMotionWindowWidth, kMotionWindowHeight, kMinPlotWidth, kMinPlotHeight});
}

// Collects what DescribeMotion needs besides the timeline, so comparing two frames tells whether
// the curves must be described again.
PlotFrame MotionView::FrameNow(int width, int height) const {
  PlotFrame frame;
  frame.width = width;
  frame.height = height;
  frame.lower = form_.StartLowerLimit();
  frame.upper = form_.StartUpperLimit();
  frame.fullRange = fullRange_;
  frame.hidden = hidden_;
  frame.topJoint = topJoint_;
  frame.easing = form_.PlayConfig.easing;
  // A drag outranks the zoom and holds the scales it started with. Otherwise a changed time or
  // position would rescale the plot under the pointer and the same pointer movement would mean a
  // different amount.
  if (drag_) {
    frame.heldAxis = drag_->heldAxis;
    frame.fromMs = drag_->heldFromMs;
    frame.spanMs = drag_->heldSpanMs;
  } else if (zoom_) {
    frame.fromMs = zoom_->first;
    frame.spanMs = zoom_->second;
  }
  for (std::size_t k = 0; k < frame.names.size(); ++k) {
    frame.names[k] = JointNameText(form_.Settings.JointName[k]);
  }
  return frame;
}

std::optional<std::size_t> MotionView::Selected() const {
  const int index = form_.ListBox1.ItemIndex();
  return index < 0 ? std::nullopt : std::optional<std::size_t>(index);
}

int MotionView::DefaultTimeMs() const { return form_.PlayConfig.defaultTimeMs; }

// The play's place on the timeline, or nothing when its line is not in the timeline as last read.
std::optional<std::int64_t> MotionView::PlayMs() const {
  const std::optional<PlaySchedule::Progress> progress =
      form_.PlayProgress(std::chrono::steady_clock::now());
  if (!progress || progress->line < 0 ||
      static_cast<std::size_t>(progress->line) >= timeline_.size()) {
    return std::nullopt;
  }
  // The move into the line's pose starts where the line before it ends.
  const auto line = static_cast<std::size_t>(progress->line);
  const std::int64_t start = line == 0 ? 0 : timeline_[line - 1].atMs;
  const auto into = std::chrono::duration_cast<std::chrono::milliseconds>(progress->intoMove);
  // Capped at the line's own end: 700 ms into a move that runs from 1000 to 1500 gives 1500, not
  // 1700.
  return std::min(start + into.count(), timeline_[line].atMs);
}

// Zero while the dragged line reads as it did before, also after it is dragged back. The version
// comes from a counter that outlives each drag, so a second drag is not taken for the first one's
// drawing.
std::uint64_t MotionView::DragShown() const {
  return drag_ && drag_->line != drag_->before ? drag_->version : 0;
}

const MotionTimeline& MotionView::Shown() const { return DragShown() != 0 ? dragged_ : timeline_; }

// Compares the present state with what Plot recorded and changes nothing. The frame, with its
// joint names, is built only if the cheaper comparisons all agree.
bool MotionView::Stale(int width, int height) const {
  if (!built_ || form_.ListBox1.LinesVersion() != linesVersion_ ||
      DefaultTimeMs() != defaultTimeMs_ || Selected() != selected_ ||
      form_.CurrentBody() != body_ || DragShown() != drawnDrag_ || cursorMs_ != drawnCursor_ ||
      form_.RangeNow() != drawnRange_) {
    return true;
  }
  return FrameNow(width, height) != frame_ || PlayMs() != playMs_;
}

// Works from the source outwards: the timeline first, then the frame, then the curves and their
// warnings, then the marks. Each cached value is overwritten only after it has been compared.
const MotionPlot& MotionView::Plot(int width, int height) {
  const bool linesChanged = !built_ || form_.ListBox1.LinesVersion() != linesVersion_ ||
                            DefaultTimeMs() != defaultTimeMs_;
  if (linesChanged) {
    // A drag over lines that changed under it would write a line where another now stands.
    drag_.reset();
    if (!FollowChanges()) {
      timeline_ = MotionTimeline(form_.ListBox1.Lines(), DefaultTimeMs());
    }
    // Stored after FollowChanges, which needs the old version to ask what changed since and the
    // old default time to see whether it still holds.
    linesVersion_ = form_.ListBox1.LinesVersion();
    defaultTimeMs_ = DefaultTimeMs();
    // A zoom past the end of a list grown shorter shows the whole of it again.
    if (zoom_ && zoom_->first >= timeline_.TotalMs()) {
      zoom_.reset();
    }
  }
  // Taken after the block above, because dropping a drag or a zoom there changes the frame.
  const PlotFrame frame = FrameNow(width, height);
  const RobotBody body = form_.CurrentBody();
  if (linesChanged || frame != frame_ || DragShown() != drawnDrag_) {
    plot_ = DescribeMotion(Shown(), frame);
    frame_ = frame;
    drawnDrag_ = DragShown();
    MarkTipping(plot_, Shown(), body);
    MarkTooFast(plot_, Shown(), body, frame);
  } else if (body != body_) {
    // Another body leaves the curves as they are; only the warnings that depend on it are worked
    // out again.
    MarkTipping(plot_, Shown(), body);
    MarkTooFast(plot_, Shown(), body, frame);
  }
  body_ = body;
  built_ = true;
  selected_ = Selected();
  playMs_ = PlayMs();
  // Marked on every call, since the selection and the play move on without the curves being
  // described anew.
  plot_.Mark(Shown(), selected_, playMs_);
  drawnCursor_ = cursorMs_;
  drawnRange_ = form_.RangeNow();
  return plot_;
}

// Replays the list's insertions and deletions on the timeline so that only inserted lines have to
// be read. On false the timeline may be left half changed, so the caller must then read it again
// whole.
bool MotionView::FollowChanges() {
  if (!built_ || DefaultTimeMs() != defaultTimeMs_) {
    return false;
  }
  const PoseList& list = form_.ListBox1;
  const auto changes = list.ChangesSince(linesVersion_);
  if (!changes) {
    return false;
  }
  // The lines inserted are read once every change is made, from where they then stand.
  std::vector<std::size_t> unread;
  for (const PoseList::LineChange& change : *changes) {
    const auto index = static_cast<std::size_t>(change.index);
    const bool inserted = change.kind == PoseList::LineChange::Kind::kInserted;
    // An insertion may stand just past the last line, a deletion may not.
    if (change.index < 0 || index > timeline_.size() || (!inserted && index == timeline_.size())) {
      return false;  // the timeline is read again whole
    }
    if (inserted) {
      timeline_.InsertUnread(index);
      // Insertions waiting to be read move along with later changes: with 2 waiting, an insertion
      // at 1 makes it 3 and adds 1.
      for (std::size_t& line : unread) {
        line += line >= index ? 1 : 0;
      }
      unread.push_back(index);
    } else {
      timeline_.Erase(index);
      // A line inserted and then deleted is no longer read. With 3 and 1 waiting, deleting 1
      // leaves only the other, now at 2.
      std::erase(unread, index);
      for (std::size_t& line : unread) {
        line -= line > index ? 1 : 0;
      }
    }
  }
  // Equal sizes also keep the indexes below within the list.
  if (timeline_.size() != list.Lines().size()) {
    return false;
  }
  for (const std::size_t line : unread) {
    timeline_.Replace(line, list.Lines()[line], defaultTimeMs_);
  }
  return true;
}

// Finds the drawn point nearest the pointer within kGrabRadius. The poses stand in time order, so
// a binary search skips to the first one that could be close enough.
std::optional<PoseGrab> MotionView::PoseAt(int x, int y) const {
  const MotionTimeline& shown = Shown();
  if (!built_ || shown.empty()) {
    return std::nullopt;
  }
  const PlotArea& area = plot_.area;
  const double msPerColumn = static_cast<double>(std::max<std::int64_t>(plot_.spanMs, 1)) /
                             std::max(area.right - area.left, 1);
  // The earliest time that can fall within the radius, rounded down and one less to allow for
  // TimeX's rounding. At 20 ms a column, a left edge 100 columns into an unzoomed plot gives 1999.
  const auto fromMs =
      static_cast<std::int64_t>(std::floor((x - kGrabRadius - area.left) * msPerColumn)) - 1;
  const std::vector<TimedPose>& poses = shown.Poses();
  auto pose = std::lower_bound(poses.begin(), poses.end(), fromMs,
                               [](const TimedPose& p, std::int64_t at) { return p.atMs < at; });
  // However many lines share the columns under the pointer, a press looks at a bounded number.
  constexpr int kMostLooked = 4096;
  std::optional<PoseGrab> best;
  // One more than the radius squared, so that the strict comparison below still accepts a point
  // exactly on the radius.
  int bestDistance = kGrabRadius * kGrabRadius + 1;
  for (int looked = 0; pose != poses.end() && looked < kMostLooked; ++pose, ++looked) {
    const int px = plot_.TimeX(pose->atMs);
    // Later poses lie no further left, so none of them can be within reach.
    if (px > x + kGrabRadius) {
      break;
    }
    if (!pose->readable) {
      continue;
    }
    // The curve drawn last, on top, is looked at first and kept on a tie; a hidden one never.
    for (std::size_t order = kJointCount; order-- > 0;) {
      const std::size_t k = plot_.drawOrder[order];
      if (plot_.hidden[k]) {
        continue;
      }
      const int py = plot_.PositionY(pose->positions[k]);
      const int distance = (px - x) * (px - x) + (py - y) * (py - y);
      // Being strict, this also keeps the earlier line when two poses are equally near.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = PoseGrab{static_cast<std::size_t>(pose - poses.begin()), k};
      }
    }
  }
  return best;
}

// The time under a column, with columns outside the plot area taken as its nearest edge. With the
// area from 40 to 540 showing 10000 ms from 2000, column 290 is half way and gives 7000.
std::int64_t MotionView::MsAt(int x) const {
  const PlotArea& area = plot_.area;
  const double share = static_cast<double>(std::clamp(x, area.left, area.right) - area.left) /
                       std::max(area.right - area.left, 1);
  return plot_.fromMs +
         std::llround(share * static_cast<double>(std::max<std::int64_t>(plot_.spanMs, 1)));
}

std::optional<LineRange> MotionView::LinesBetween(int a, int b) const {
  const std::vector<TimedPose>& poses = Shown().Poses();
  const int from = std::min(a, b);
  const int to = std::max(a, b);
  // Columns grow with time: the poses in from..to are one run of the list.
  const auto first = std::partition_point(
      poses.begin(), poses.end(), [&](const TimedPose& p) { return plot_.TimeX(p.atMs) < from; });
  const auto end = std::partition_point(
      first, poses.end(), [&](const TimedPose& p) { return plot_.TimeX(p.atMs) <= to; });
  if (first == end) {
    return std::nullopt;
  }
  return LineRange{static_cast<int>(first - poses.begin()),
                   static_cast<int>(end - poses.begin()) - 1};
}

// The strip left of the plot area. The corner below it belongs to neither axis, since OnTimeAxis
// starts at the area's left edge.
bool MotionView::OnPositionAxis(int x, int y) const {
  const PlotArea& area = plot_.area;
  return built_ && x >= 0 && x < area.left && y >= area.top && y <= area.bottom;
}

bool MotionView::OnTimeAxis(int x, int y) const {
  const PlotArea& area = plot_.area;
  return built_ && x >= area.left && x <= area.right && y > area.bottom && y < plot_.height;
}

// Tries the targets in turn: time axis, position axis, legend, a pose's point, then the bare plot.
// Only a plain press on a point starts a pose drag.
void MotionView::Press(int x, int y, bool shift) {
  drag_.reset();
  axisDrag_.reset();
  // The plot still shows the old lines, so a line number taken from it could mean another line
  // now.
  if (!built_ || form_.ListBox1.LinesVersion() != linesVersion_) {
    return;
  }
  if (!shift) {
    form_.MotionRange.reset();
  }
  if (OnTimeAxis(x, y)) {
    // Whether this is a click or a range is not known until the pointer moves or is released.
    axisDrag_ = AxisDrag{x, false};
    return;
  }
  if (OnPositionAxis(x, y)) {
    fullRange_ = !fullRange_;
    return;
  }
  if (const std::optional<std::size_t> joint = plot_.LegendAt(x, y)) {
    hidden_[*joint] = !hidden_[*joint];
    if (!hidden_[*joint]) {
      // A curve shown again goes on top; hiding the top one leaves no joint chosen for that place.
      topJoint_ = *joint;
    } else if (topJoint_ == joint) {
      topJoint_.reset();
    }
    return;
  }
  const std::optional<PoseGrab> grab = PoseAt(x, y);
  if (!grab) {
    if (const std::optional<int> line = LineAt(x)) {
      form_.ListBox1.SetItemIndex(*line);
    }
    return;
  }
  if (shift) {
    const int selected = form_.ListBox1.ItemIndex();
    const int line = static_cast<int>(grab->line);
    const int anchor = selected < 0 ? line : selected;
    form_.MotionRange = LineRange{std::min(anchor, line), std::max(anchor, line)};
    return;
  }
  Drag drag;
  drag.grab = *grab;
  drag.from = {x, y};
  const int index = static_cast<int>(grab->line);
  drag.before = std::string(form_.ListBox1.Line(index));
  drag.line = drag.before;
  drag.linesVersion = linesVersion_;
  const TimedPose& pose = timeline_[grab->line];
  // atMs is when the line's move ends, so the line's own time is the distance from the end of the
  // line before it.
  drag.moveMs = pose.atMs - (grab->line == 0 ? 0 : timeline_[grab->line - 1].atMs);
  drag.position = pose.positions[grab->joint];
  const PlotArea& area = plot_.area;
  drag.heldAxis = {plot_.lowPosition, plot_.highPosition};
  drag.heldFromMs = plot_.fromMs;
  drag.heldSpanMs = plot_.spanMs;
  // Columns and rows are turned into amounts at the scale of the press; the lower bound of 1 keeps
  // a plot without width or height from dividing by zero.
  drag.msPerColumn = static_cast<double>(std::max<std::int64_t>(plot_.spanMs, 1)) /
                     std::max(area.right - area.left, 1);
  drag.positionsPerRow = static_cast<double>(plot_.highPosition - plot_.lowPosition) /
                         std::max(area.bottom - area.top, 1);
  form_.ListBox1.SetItemIndex(index);
  topJoint_ = grab->joint;
  drag_ = std::move(drag);
}

// Works out the line anew from its text and the pointer's place at the press, so rounding does not
// add up over many small moves.
void MotionView::DragTo(int x, int y) {
  if (axisDrag_) {
    // Once moved, it stays moved: coming back to the starting column still marks a range rather
    // than setting the cursor.
    axisDrag_->moved = axisDrag_->moved || std::abs(x - axisDrag_->fromX) >= kDragThreshold;
    if (axisDrag_->moved) {
      form_.MotionRange = LinesBetween(axisDrag_->fromX, x);
    }
    return;
  }
  if (!drag_) {
    return;
  }
  if (form_.ListBox1.LinesVersion() != drag_->linesVersion) {
    CancelDrag();
    return;
  }
  Drag& drag = *drag_;
  const int dx = x - drag.from.x;
  const int dy = drag.from.y - y;  // up is a higher position
  if (drag.axis == Drag::Axis::kUndecided) {
    if (std::max(std::abs(dx), std::abs(dy)) < kDragThreshold) {
      return;
    }
    // Settled once per drag, so one drag changes either the time or the position, never both. An
    // exact diagonal counts as time.
    drag.axis = std::abs(dx) >= std::abs(dy) ? Drag::Axis::kTime : Drag::Axis::kPosition;
  }
  std::string line;
  if (drag.axis == Drag::Axis::kTime) {
    const double ms = static_cast<double>(drag.moveMs) + dx * drag.msPerColumn;
    // The resulting time is rounded, not the distance dragged, so a time that was off the step
    // lands on it. The clamp comes afterwards and has the last word on the limits.
    const long long snapped = std::llround(ms / kDragTimeStepMs) * kDragTimeStepMs;
    line = WithTimeKeepingTheRest(
        drag.before, static_cast<int>(std::clamp<long long>(snapped, 0, kMaxPoseTimeMs)));
  } else {
    // The form counts joints from 1, the grab from 0.
    const int k = static_cast<int>(drag.grab.joint) + 1;
    const Slider& slider = form_.Joint(k).TrackBar;
    const long long wanted = std::llround(drag.position + dy * drag.positionsPerRow);
    const int position =
        static_cast<int>(std::clamp<long long>(wanted, slider.Min(), slider.Max()));
    line = WithPosition(drag.before, drag.grab.joint, position);
    // In auto mode the sliders show the pose being made, and the send tick takes it to the robot
    // as it takes a slider's move.
    if (form_.Modes.step.Enabled()) {
      std::array<int, kJointCount> pose = timeline_[drag.grab.line].positions;
      pose[drag.grab.joint] = position;
      ShowOnSliders(pose);
    }
  }
  // Moves too small to change the text leave the version alone and cause no new drawing.
  if (line != drag.line) {
    drag.line = std::move(line);
    drag.version = ++dragChanges_;
    // Copied from the unchanged timeline each time, so nothing of the previous step remains.
    dragged_ = timeline_;
    dragged_.Replace(drag.grab.line, drag.line, defaultTimeMs_);
  }
}

// Finishes either kind of drag: a click on the time axis sets the cursor, and a changed pose line
// is written to the list as one replacement.
void MotionView::Release() {
  if (axisDrag_) {
    const AxisDrag axis = *axisDrag_;
    axisDrag_.reset();
    if (!axis.moved) {
      SetCursor(MsAt(axis.fromX));
    }
    return;
  }
  if (!drag_) {
    return;
  }
  // Taken out before the list is touched, so the drag is over however this function ends.
  Drag drag = std::move(*drag_);
  drag_.reset();
  if (form_.ListBox1.LinesVersion() != drag.linesVersion || drag.line == drag.before) {
    return;
  }
  const int index = static_cast<int>(drag.grab.line);
  const int selectedBefore = form_.ListBox1.ItemIndex();
  // Asked before Delete, so that if it throws, the old line is still in the list.
  form_.ListBox1.RequireRoomToReplace(index, drag.line);
  form_.ListBox1.Delete(index);
  form_.ListBox1.Insert(index, drag.line);
  form_.ListBox1.SetItemIndex(index);
  // One history entry stands for the deletion and the insertion together, with the selection as it
  // was before both.
  form_.ListHistory.Replaced(form_.ListBox1, index, std::move(drag.before), selectedBefore);
}

void MotionView::CancelDrag() {
  drag_.reset();
  axisDrag_.reset();
}

// Scales the shown span by 1.25 a step while the time under column x keeps its place. Held off
// during a pose drag, which keeps its own span.
void MotionView::Zoom(int steps, int x) {
  const std::int64_t total = timeline_.TotalMs();
  if (steps == 0 || total <= 0 || drag_) {
    return;
  }
  const std::int64_t anchor = MsAt(x);
  const auto [from, span] = zoom_.value_or(std::pair<std::int64_t, std::int64_t>{0, total});
  const double factor = std::pow(1.25, -steps);
  // No finer than a millisecond a column.
  const std::int64_t least = std::max(plot_.area.right - plot_.area.left, 1);
  // A list shorter than the plot is wide has its whole length as the least span, which the next
  // test turns into no zoom.
  const std::int64_t next = std::max<std::int64_t>(std::llround(static_cast<double>(span) * factor),
                                                   std::min<std::int64_t>(least, total));
  if (next >= total) {
    zoom_.reset();
    return;
  }
  // With 10000 ms shown from 0 and the pointer at 5000, one step in gives a span of 8000 from
  // 1000, where 5000 is still half way.
  const std::int64_t start = std::llround(
      static_cast<double>(anchor) -
      static_cast<double>(anchor - from) * static_cast<double>(next) / static_cast<double>(span));
  zoom_ = std::pair(std::clamp<std::int64_t>(start, 0, total - next), next);
}

void MotionView::SetCursor(std::int64_t ms) {
  cursorMs_ = std::clamp<std::int64_t>(ms, 0, timeline_.TotalMs());
  ShowCursorPose();
}

// Moves the cursor to the end of the next or previous pose and selects that line, staying at the
// last or first when there is none further. Lines that end at the same moment are passed in one
// step.
void MotionView::StepCursor(int direction) {
  const std::vector<TimedPose>& poses = timeline_.Poses();
  if (poses.empty() || direction == 0) {
    return;
  }
  // Without a cursor the search starts just outside the timeline, so a step forward finds even a
  // pose at 0 ms and a step back finds the last one.
  const std::int64_t now = cursorMs_.value_or(direction > 0 ? -1 : timeline_.TotalMs() + 1);
  std::size_t line = 0;
  if (direction > 0) {
    const auto next =
        std::upper_bound(poses.begin(), poses.end(), now,
                         [](std::int64_t at, const TimedPose& pose) { return at < pose.atMs; });
    line = next == poses.end() ? poses.size() - 1 : static_cast<std::size_t>(next - poses.begin());
  } else {
    const auto after =
        std::lower_bound(poses.begin(), poses.end(), now,
                         [](const TimedPose& pose, std::int64_t at) { return pose.atMs < at; });
    // lower_bound finds the first pose not before the cursor, so the one ahead of it is wanted:
    // from 1200 among 500, 1200 and 2000, this gives 500.
    line = after == poses.begin() ? 0 : static_cast<std::size_t>(after - poses.begin()) - 1;
  }
  cursorMs_ = poses[line].atMs;
  form_.ListBox1.SetItemIndex(static_cast<int>(line));
  ShowCursorPose();
}

// Shows the pose the eased motion has reached at the cursor, which may lie between two lines.
// Without one the sliders stay as they are.
void MotionView::ShowCursorPose() {
  if (!cursorMs_) {
    return;
  }
  const std::optional<std::array<int, kJointCount>> pose =
      timeline_.PoseReached(*cursorMs_, form_.PlayConfig.easing);
  if (pose) {
    ShowOnSliders(*pose);
  }
}

void MotionView::ShowOnSliders(const std::array<int, kJointCount>& pose) {
  // As a play shows its poses: each slider clamps to its range, its field shows where it went.
  for (std::size_t j = 0; j < pose.size(); ++j) {
    JointRow& row = form_.Joint(static_cast<int>(j) + 1);
    row.TrackBar.SetPosition(pose[j]);
    row.Value.SetText(IntToStr(row.TrackBar.Position()));
  }
}

std::optional<int> MotionView::CursorX() const {
  if (!cursorMs_ || !built_) {
    return std::nullopt;
  }
  return plot_.TimeX(*cursorMs_);
}

std::optional<std::pair<int, int>> MotionView::RangeColumns() const {
  const std::optional<LineRange> range = form_.RangeNow();
  const MotionTimeline& shown = Shown();
  // Measured against the timeline as last read, which may be shorter than the range expects.
  if (!range || !built_ || static_cast<std::size_t>(range->last) >= shown.size()) {
    return std::nullopt;
  }
  return std::pair(plot_.TimeX(shown[static_cast<std::size_t>(range->first)].atMs),
                   plot_.TimeX(shown[static_cast<std::size_t>(range->last)].atMs));
}

std::optional<std::string> MotionView::DraggedLine() const {
  if (!drag_) {
    return std::nullopt;
  }
  return drag_->line;
}

// Gives no text until the drag has settled on time or position, since that decides what it
// reports.
std::optional<DragTip> MotionView::Tip() const {
  if (!drag_ || drag_->axis == Drag::Axis::kUndecided) {
    return std::nullopt;
  }
  const MotionTimeline& shown = Shown();
  const std::size_t line = drag_->grab.line;
  const std::size_t joint = drag_->grab.joint;
  const TimedPose& pose = shown[line];
  DragTip tip;
  tip.at = {plot_.TimeX(pose.atMs), plot_.PositionY(pose.positions[joint])};
  if (drag_->axis == Drag::Axis::kTime) {
    const std::int64_t start = line == 0 ? 0 : shown[line - 1].atMs;
    tip.text = "line " + IntToStr(static_cast<long long>(line) + 1) + ": " +
               IntToStr(pose.atMs - start) + " ms";
  } else {
    tip.text = plot_.curves[joint].name + " " + IntToStr(pose.positions[joint]);
  }
  return tip;
}

// Gives the line's own move time rather than its place on the timeline: an end at 1500 after one
// at 1000 reads 500 ms.
std::optional<std::string> MotionView::HoverText(int x, int y) const {
  const std::optional<PoseGrab> grab = Dragging() ? std::nullopt : PoseAt(x, y);
  if (!grab) {
    return std::nullopt;
  }
  const MotionTimeline& shown = Shown();
  const std::int64_t start = grab->line == 0 ? 0 : shown[grab->line - 1].atMs;
  return "line " + IntToStr(static_cast<long long>(grab->line) + 1) + ": " +
         IntToStr(shown[grab->line].atMs - start) + " ms";
}

std::optional<int> MotionView::LineAt(int x) const {
  const std::optional<std::size_t> line = plot_.LineAt(Shown(), x);
  // The list takes its indexes as int, so a line beyond that range counts as none.
  if (!line || *line > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  return static_cast<int>(*line);
}

}  // namespace tarvik
