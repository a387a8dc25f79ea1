// The commands on a range of lines chosen in the Motion window: their time set at once, mirrored
// or plain copies of them after them (the second half of a gait in one command), and the lines
// taken out. Each is one Undo step.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "panel/main.h"
#include "panel/mirror.h"
#include "store/pose_line.h"
#include "store/pose_time.h"

namespace tarvik {
namespace {

// Only a line that reads as a pose takes a time or a mirror: any other text keeps its bytes.
bool ReadsAsPose(std::string_view line, Pose& pose) {
  try {
    return ReadPoseValues(line, pose) == pose.size();
  } catch (const Error&) {
    return false;
  }
}

}  // namespace

std::optional<LineRange> TForm1::RangeNow() const {
  if (!MotionRange || MotionRange->first < 0 || MotionRange->last < MotionRange->first ||
      MotionRange->first >= ListBox1.Count()) {
    return std::nullopt;
  }
  return LineRange{MotionRange->first, std::min(MotionRange->last, ListBox1.Count() - 1)};
}

void TForm1::SetTime1Click() {
  StopPlay();
  const std::optional<LineRange> range = RangeNow();
  if (!range) {
    return;
  }
  PoseTimeQuestion question;
  question.current.ms = ReadPoseTime(ListBox1.Line(range->first)).Ms();
  question.defaultTimeMs = PlayConfig.defaultTimeMs;
  for (int i = 0; i < ListBox1.Count(); ++i) {
    if (i < range->first || i > range->last) {
      question.others.Add(ListBox1.Line(i));
    }
  }
  question.chosen = range->last - range->first + 1;
  std::optional<PoseTimeChoice> chosen = frontEnd_.AskPoseTime(question);
  if (!chosen) {
    return;
  }
  *chosen = Bounded(*chosen);
  const int first = chosen->allLines ? 0 : range->first;
  const int last = chosen->allLines ? ListBox1.Count() - 1 : range->last;
  const int selected = ListBox1.ItemIndex();
  PoseLines lines;
  bool changed = false;
  for (int i = 0; i < ListBox1.Count(); ++i) {
    const std::string_view line = ListBox1.Line(i);
    Pose pose{};
    if (i >= first && i <= last && ReadsAsPose(line, pose)) {
      lines.push_back(WithPoseTime(line, chosen->ms));
      changed = changed || lines.back() != line;
    } else {
      lines.push_back(line);
    }
  }
  if (changed) {
    PoseLines before = ListBox1.ExchangeLines(std::move(lines));
    ListBox1.SetItemIndex(selected);
    ListHistory.ReplacedAll(ListBox1, std::move(before), selected);
  }
}

void TForm1::AppendCopiesOfRange(const std::function<std::string(std::string_view)>& copy) {
  StopPlay();
  const std::optional<LineRange> range = RangeNow();
  if (!range) {
    return;
  }
  const int selected = ListBox1.ItemIndex();
  const PoseLines& now = ListBox1.Lines();
  PoseLines lines;
  for (int i = 0; i <= range->last; ++i) {
    lines.push_back(now[static_cast<std::size_t>(i)]);
  }
  for (int i = range->first; i <= range->last; ++i) {
    lines.push_back(copy(now[static_cast<std::size_t>(i)]));
  }
  for (int i = range->last + 1; i < ListBox1.Count(); ++i) {
    lines.push_back(now[static_cast<std::size_t>(i)]);
  }
  const int count = range->last - range->first + 1;
  PoseLines before = ListBox1.ExchangeLines(std::move(lines));
  // The selection stays on its line, as an Insert leaves it.
  ListBox1.SetItemIndex(selected > range->last ? selected + count : selected);
  ListHistory.ReplacedAll(ListBox1, std::move(before), selected);
  // The copies are the range now, so a second command continues from them.
  MotionRange = LineRange{range->last + 1, range->last + count};
}

void TForm1::MirrorLines1Click() {
  const RobotBody body = CurrentBody();
  AppendCopiesOfRange([&](std::string_view line) {
    Pose pose{};
    if (!ReadsAsPose(line, pose)) {
      return std::string(line);
    }
    // Each joint's position mirrored as Mirror mirrors the sliders', held within its slider's
    // range as the slider would hold it; the time and whatever follows stay as they are.
    const Pose mirrored = MirroredPose(pose, body);
    std::string copy(line);
    for (std::size_t i = 0; i < mirrored.size(); ++i) {
      const Slider& slider = joints_[i].TrackBar;
      copy = WithPosition(copy, i, std::clamp(mirrored[i], slider.Min(), slider.Max()));
    }
    return copy;
  });
}

void TForm1::DuplicateLines1Click() {
  AppendCopiesOfRange([](std::string_view line) { return std::string(line); });
}

void TForm1::DeleteLines1Click() {
  StopPlay();
  const std::optional<LineRange> range = RangeNow();
  if (!range) {
    return;
  }
  const int selected = ListBox1.ItemIndex();
  const int count = range->last - range->first + 1;
  PoseLines lines;
  for (int i = 0; i < ListBox1.Count(); ++i) {
    if (i < range->first || i > range->last) {
      lines.push_back(ListBox1.Line(i));
    }
  }
  PoseLines before = ListBox1.ExchangeLines(std::move(lines));
  // The selection stays on its line; a line taken out leaves none.
  ListBox1.SetItemIndex(selected < range->first  ? selected
                        : selected > range->last ? selected - count
                                                 : -1);
  ListHistory.ReplacedAll(ListBox1, std::move(before), selected);
  MotionRange.reset();
}

}  // namespace tarvik
