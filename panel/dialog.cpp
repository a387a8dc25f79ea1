/*
 * Lays out a dialog's fields and keeps their values while it is open. PlaceFields walks the rows
 * once and ExtentOf derives the dialog's size from its result. DialogForm passes every value
 * through SetValue, so a stored value fits its field's kind, and Enabled works out greying from
 * those values on each call.
 */
#include "panel/dialog.h"

#include <algorithm>
#include <stdexcept>

namespace tarvik {

std::vector<FieldPlace> PlaceFields(const DialogDescription& description) {
  std::vector<FieldPlace> places;
  places.reserve(description.fields.size());
  // Starts with one column, so that fields before any group have column 0 to stand in.
  std::vector<int> rowsIn(1, 0);  // the rows each column holds so far
  int column = 0;
  for (const DialogField& field : description.fields) {
    if (field.kind == FieldKind::kGroup) {
      column = std::max(field.column, 0);
      if (static_cast<std::size_t>(column) >= rowsIn.size()) {
        rowsIn.resize(static_cast<std::size_t>(column) + 1, 0);
      }
    }
    // Taken after the resize, which could move the elements. A group in column 0 with two fields,
    // then one in column 1 with one field, gives (0,0), (0,1), (0,2), (1,0), (1,1); a later group
    // in column 0 would go on at row 3.
    int& rows = rowsIn[static_cast<std::size_t>(column)];
    places.push_back({column, rows});
    ++rows;
  }
  return places;
}

DialogExtent ExtentOf(const DialogDescription& description) {
  DialogExtent extent{1, 0};
  for (const FieldPlace& place : PlaceFields(description)) {
    extent.columns = std::max(extent.columns, place.column + 1);
    extent.rows = std::max(extent.rows, place.row + 1);
  }
  return extent;
}

DialogForm::DialogForm(const DialogDescription& description)
    : description_(description),
      values_(description.fields.size(), 0),
      fixed_(description.fields.size(), false) {
  for (std::size_t i = 0; i < Count(); ++i) {
    // Zero may lie outside a field's range, so it goes through SetValue: a number in 5..20 starts
    // at 5.
    SetValue(i, 0);
  }
}

const DialogField& DialogForm::Field(std::size_t field) const { return description_.fields[field]; }

int DialogForm::Value(std::size_t field) const { return values_.at(field); }

void DialogForm::SetValue(std::size_t field, int value) {
  const DialogField& row = Field(field);
  switch (row.kind) {
    case FieldKind::kNumber:
      value = std::clamp(value, row.min, row.max);
      break;
    case FieldKind::kCheck:
      value = value != 0 ? 1 : 0;
      break;
    case FieldKind::kChoice:
      // The inner max keeps the upper bound at 0 for an empty list, where size - 1 would be -1 and
      // std::clamp would get reversed bounds. With three choices, 5 becomes 2.
      value = std::clamp(value, 0, std::max(static_cast<int>(row.choices.size()) - 1, 0));
      break;
    case FieldKind::kGroup:
    case FieldKind::kNote:
      value = 0;
      break;
  }
  values_.at(field) = value;
}

// Fix wins over both conditions. A condition looks only at the named field's value, not at whether
// that field is itself greyed, and a name that matches no field throws from IndexOf.
bool DialogForm::Enabled(std::size_t field) const {
  const DialogField& row = Field(field);
  if (fixed_.at(field)) {
    return false;
  }
  if (!row.onlyWith.empty() && Value(row.onlyWith) == 0) {
    return false;
  }
  return row.onlyWithout.empty() || Value(row.onlyWithout) == 0;
}

std::string DialogForm::Text(std::size_t field) const { return std::string(Field(field).caption); }

std::size_t DialogForm::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < Count(); ++i) {
    if (Field(i).name == name) {
      return i;
    }
  }
  throw std::logic_error("no dialog field named " + std::string(name));
}

void DialogForm::Fix(std::string_view name) { fixed_.at(IndexOf(name)) = true; }

}  // namespace tarvik
