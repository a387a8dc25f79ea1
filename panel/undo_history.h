#pragma once
// Undo and Redo over the pose list. Each change is kept as what it did rather than as a copy of
// the list: a Record, ReWrite, Delete or TOP costs the one line it touched, and only a command
// that replaces the list whole (Clear, a Load) keeps a whole list, the one it took out, moved and
// not copied. The steps are bounded in number and in bytes; the oldest go first. Nothing is kept
// across runs.

#include <cstddef>
#include <deque>
#include <string>

#include "panel/controls.h"
#include "store/pose_lines.h"

namespace tarvik {

class UndoHistory {
 public:
  static constexpr std::size_t kMaxSteps = 1000;
  // Room for the whole of a million-line list taken out by a Clear; the newest step is kept even
  // when it alone is larger, as its lines were the list's a moment ago.
  static constexpr std::size_t kByteBudget = std::size_t{64} << 20U;

  explicit UndoHistory(std::size_t maxSteps = kMaxSteps, std::size_t byteBudget = kByteBudget)
      : maxSteps_(maxSteps), byteBudget_(byteBudget) {}

  // Each is told after its change was made to `list`, with the selection from before it. A new
  // change drops the steps that Redo could have taken.
  void Inserted(const PoseList& list, int index, int selectedBefore);
  void Erased(const PoseList& list, int index, std::string line, int selectedBefore);
  void Replaced(const PoseList& list, int index, std::string before, int selectedBefore);
  // The line at `index` moved to `index` - 1.
  void MovedUp(const PoseList& list, int index, int selectedBefore);
  void ReplacedAll(const PoseList& list, PoseLines before, int selectedBefore);

  [[nodiscard]] bool CanUndo() const { return !undo_.empty(); }
  [[nodiscard]] bool CanRedo() const { return !redo_.empty(); }
  // The list and its selection as they were before the newest step, or after the step undone
  // last; nothing to take does nothing.
  void Undo(PoseList& list);
  void Redo(PoseList& list);

  [[nodiscard]] std::size_t UndoSteps() const { return undo_.size(); }
  [[nodiscard]] std::size_t RedoSteps() const { return redo_.size(); }
  // Everything the steps hold, allocations included.
  [[nodiscard]] std::size_t HeldBytes() const { return bytes_; }

 private:
  enum class Kind { Insert, Erase, Replace, MoveUp, Whole };
  struct Step {
    Kind kind = Kind::Insert;
    int index = 0;
    // Insert, Erase: the line. Replace: the line the list does not hold now.
    std::string line;
    // Whole: the list the pose list does not hold now.
    PoseLines lines;
    int selectedBefore = -1;
    int selectedAfter = -1;
    // What this step was counted as in bytes_: a moved string may carry another's buffer, so
    // the count is taken when the step is made or applied and never recomputed on removal.
    std::size_t counted = 0;
  };

  static std::size_t Bytes(const Step& step);
  void Count(Step& step);
  static void Apply(Step& step, PoseList& list, bool forward);
  void Push(const PoseList& list, Step step);
  void Take(std::deque<Step>& from, std::deque<Step>& to, PoseList& list, bool forward);
  void Trim(bool newestIsUndo);

  std::size_t maxSteps_;
  std::size_t byteBudget_;
  // Newest last in both; redo_ holds the steps undone, the last undone last. The oldest are
  // dropped from the front without moving the others.
  std::deque<Step> undo_;
  std::deque<Step> redo_;
  std::size_t bytes_ = 0;
};

}  // namespace tarvik
