#pragma once
// A dialog described once, with no toolkit: its title and its fields as rows, each window drawing
// the rows as its own controls, with OK and Cancel below them. The fields stand top to bottom in
// the order of the rows, a group's rows in its frame, and the dialog is as large as its rows make
// it. What the fields hold while the dialog is open, which are greyed and what its notes read is
// a DialogForm's, so that both windows show and give back the same.
//
// A new field is one row of its dialog's table, and its value read or set by name in its form.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

enum class FieldKind {
  kGroup,   // a frame named `caption` around the rows after it, up to the next group
  kNumber,  // `caption`, then a whole number in min..max followed by `unit`
  kCheck,   // a check box named `caption`
  kChoice,  // `caption`, then a drop-down list of `choices`
  kNote,    // a line of text across the dialog, as the form writes it
};

struct DialogField {
  FieldKind kind = FieldKind::kNote;
  // The control's number, for a toolkit that numbers a dialog's controls; one of its dialog's
  // alone, 0 for a group.
  int id = 0;
  std::string_view name{};  // the control's name, one of its dialog's alone
  std::string_view caption{};
  std::string_view unit{};  // kNumber
  int min = 0;              // kNumber
  int max = 0;
  std::span<const std::string_view> choices{};  // kChoice
  // Greyed unless the check box of that name is on (onlyWith) or off (onlyWithout).
  std::string_view onlyWith{};
  std::string_view onlyWithout{};
  int column = 0;  // kGroup: the column the group and its rows stand in, from 0 at the left
};

struct DialogDescription {
  std::string_view name{};  // the dialog's own, as a window names it
  std::string_view title{};
  std::span<const DialogField> fields{};
};

// Where a field stands: its column, and its row within that column counted from 0 at the top
// (a group's frame takes a row of its own). A field outside any group stands in column 0.
struct FieldPlace {
  int column = 0;
  int row = 0;
  friend bool operator==(const FieldPlace&, const FieldPlace&) = default;
};

// Each field's place, in the order of the fields.
[[nodiscard]] std::vector<FieldPlace> PlaceFields(const DialogDescription& description);

// How many columns and rows the fields take: the dialog's size, OK and Cancel aside.
struct DialogExtent {
  int columns = 0;
  int rows = 0;
  friend bool operator==(const DialogExtent&, const DialogExtent&) = default;
};
[[nodiscard]] DialogExtent ExtentOf(const DialogDescription& description);

// A dialog while it is open: each field's value (a number, 1 for a check box that is on, the
// entry of a choice), which fields are greyed and what each caption and note reads. A window
// sets a value as the user changes it, then redraws what is greyed and the notes.
class DialogForm {
 public:
  explicit DialogForm(const DialogDescription& description);
  DialogForm(const DialogForm&) = delete;
  DialogForm& operator=(const DialogForm&) = delete;
  virtual ~DialogForm() = default;

  [[nodiscard]] const DialogDescription& Description() const { return description_; }
  [[nodiscard]] std::size_t Count() const { return description_.fields.size(); }
  [[nodiscard]] const DialogField& Field(std::size_t field) const;

  [[nodiscard]] int Value(std::size_t field) const;
  // As the user sets it: a number pulled into its field's range, a check box on for anything
  // but 0, a choice into its entries.
  void SetValue(std::size_t field, int value);
  [[nodiscard]] bool Enabled(std::size_t field) const;
  // A field's caption, or a note's text, as it reads now.
  [[nodiscard]] virtual std::string Text(std::size_t field) const;

  // The field of that name; a name without a field is a fault of the program.
  [[nodiscard]] std::size_t IndexOf(std::string_view name) const;
  [[nodiscard]] int Value(std::string_view name) const { return Value(IndexOf(name)); }
  void SetValue(std::string_view name, int value) { SetValue(IndexOf(name), value); }
  // Greyed whatever the others hold: a field the question leaves nothing to choose in.
  void Fix(std::string_view name);

 private:
  DialogDescription description_;
  std::vector<int> values_;
  std::vector<bool> fixed_;
};

}  // namespace tarvik
