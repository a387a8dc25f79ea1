/*
 * A change becomes a step on the undo deque, and Undo and Redo carry the newest step from one
 * deque to the other, applying it on the way. Applying leaves in the step what the opposite
 * direction needs, so one step serves both. bytes_ stays the sum of the steps' counted fields, so
 * a step is counted again after it is applied and subtracted when dropped.
 */
#include "panel/undo_history.h"

#include <string>
#include <utility>

namespace tarvik {

std::size_t UndoHistory::Bytes(const Step& step) {
  // A short line lies inside the string itself.
  const std::size_t lineBytes =
      step.line.capacity() > std::string().capacity() ? step.line.capacity() : 0;
  return sizeof(Step) + lineBytes + step.lines.HeldBytes();
}

void UndoHistory::Count(Step& step) {
  step.line.shrink_to_fit();
  // Takes off the old count before adding the new one, so a fresh step (counted 0) and one whose
  // text was just exchanged are handled alike.
  bytes_ -= step.counted;
  step.counted = Bytes(step);
  bytes_ += step.counted;
}

void UndoHistory::Inserted(const PoseList& list, int index, int selectedBefore) {
  Push(list, Step{Kind::Insert, index, std::string(list.Line(index)), {}, selectedBefore, -1});
}

void UndoHistory::Erased(const PoseList& list, int index, std::string line, int selectedBefore) {
  Push(list, Step{Kind::Erase, index, std::move(line), {}, selectedBefore, -1});
}

void UndoHistory::Replaced(const PoseList& list, int index, std::string before,
                           int selectedBefore) {
  Push(list, Step{Kind::Replace, index, std::move(before), {}, selectedBefore, -1});
}

void UndoHistory::MovedUp(const PoseList& list, int index, int selectedBefore) {
  Push(list, Step{Kind::MoveUp, index, {}, {}, selectedBefore, -1});
}

void UndoHistory::ReplacedAll(const PoseList& list, PoseLines before, int selectedBefore) {
  Push(list, Step{Kind::Whole, 0, {}, std::move(before), selectedBefore, -1});
}

void UndoHistory::Push(const PoseList& list, Step step) {
  for (const Step& dropped : redo_) {
    bytes_ -= dropped.counted;
  }
  redo_.clear();
  // The list already holds the change, so its present selection is the one Redo must bring back.
  step.selectedAfter = list.ItemIndex();
  step.counted = 0;
  Count(step);
  undo_.push_back(std::move(step));
  Trim(true);
}

void UndoHistory::Apply(Step& step, PoseList& list, bool forward) {
  switch (step.kind) {
    case Kind::Insert:
    case Kind::Erase:
      // Redoing an insert and undoing an erase put the line in; the other two pairings take it
      // out.
      if ((step.kind == Kind::Insert) == forward) {
        list.Insert(step.index, step.line);
      } else {
        list.Delete(step.index);
      }
      break;
    case Kind::Replace: {
      std::string other(list.Line(step.index));
      list.Delete(step.index);
      list.Insert(step.index, step.line);
      step.line = std::move(other);
      break;
    }
    case Kind::MoveUp: {
      // Swapping two neighbours is its own reverse.
      const std::string line(list.Line(step.index));
      list.Delete(step.index);
      list.Insert(step.index - 1, line);
      break;
    }
    case Kind::Whole:
      step.lines = list.ExchangeLines(std::move(step.lines));
      break;
  }
  list.SetItemIndex(forward ? step.selectedAfter : step.selectedBefore);
}

void UndoHistory::Take(std::deque<Step>& from, std::deque<Step>& to, PoseList& list, bool forward) {
  if (from.empty()) {
    return;
  }
  // A reference into `from`, so the step has to be moved out before pop_back destroys it.
  Step& step = from.back();
  Apply(step, list, forward);
  Count(step);
  to.push_back(std::move(step));
  from.pop_back();
  // A redo leaves its step newest in undo_, an undo in redo_; the flag tells Trim which deque must
  // keep one.
  Trim(forward);
}

void UndoHistory::Undo(PoseList& list) { Take(undo_, redo_, list, false); }

void UndoHistory::Redo(PoseList& list) { Take(redo_, undo_, list, true); }

void UndoHistory::Trim(bool newestIsUndo) {
  // The oldest change goes first, then the farthest redo; the step just made or taken stays.
  const auto over = [this] {
    return undo_.size() + redo_.size() > maxSteps_ || bytes_ > byteBudget_;
  };
  const std::size_t keepUndo = newestIsUndo ? 1 : 0;
  while (over() && undo_.size() > keepUndo) {
    bytes_ -= undo_.front().counted;
    undo_.pop_front();
  }
  const std::size_t keepRedo = newestIsUndo ? 0 : 1;
  while (over() && redo_.size() > keepRedo) {
    bytes_ -= redo_.front().counted;
    redo_.pop_front();
  }
}

}  // namespace tarvik
