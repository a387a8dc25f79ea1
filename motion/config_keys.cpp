/*
 * Reads and writes settings through typed keys, each pointing to a row that holds the setting's
 * name, limits or choices, and fallback. Reads fill in a default where the side yields no usable
 * value, except for text and Find, which return an empty optional.
 */
#include "motion/config_keys.h"

#include <algorithm>
#include <cstddef>

#include "base/decimal.h"

namespace tarvik {

std::optional<int> Find(const SideSettings& side, NumberKey key) {
  return side.GetInt(key.row->name, key.row->min, key.row->max);
}

// Without a fallback the row's minimum is used: a missing value with a minimum of 5 reads as 5.
int Read(const SideSettings& side, NumberKey key) {
  return Find(side, key).value_or(key.row->fallback.value_or(key.row->min));
}

bool Read(const SideSettings& side, FlagKey key) {
  return side.GetInt(key.row->name, 0, 1).value_or(key.row->fallback.value_or(0)) == 1;
}

std::string_view Read(const SideSettings& side, ChoiceKey key) {
  const std::span<const std::string_view> choices = key.row->choices;
  if (const std::optional<std::string> text = side.Get(key.row->name)) {
    if (const auto named = std::ranges::find(choices, *text); named != choices.end()) {
      // Returns the row's own entry, since a view of `text` would dangle once this block ends.
      return *named;
    }
  }
  // The row needs at least one choice, and its fallback is an index into them.
  return choices[static_cast<std::size_t>(key.row->fallback.value_or(0))];
}

std::optional<std::string> Read(const SideSettings& side, TextKey key) {
  return side.Get(key.row->name);
}

void Write(SideSettings& side, NumberKey key, int value) {
  side.Set(key.row->name, IntToStr(value));
}

void Write(SideSettings& side, NumberKey key, std::optional<int> value) {
  if (value) {
    Write(side, key, *value);
  } else {
    side.Erase(key.row->name);
  }
}

void Write(SideSettings& side, FlagKey key, bool value) {
  side.Set(key.row->name, value ? "1" : "0");
}

// A value outside the row's choices is ignored and the stored setting stays as it was.
void Write(SideSettings& side, ChoiceKey key, std::string_view value) {
  if (std::ranges::find(key.row->choices, value) != key.row->choices.end()) {
    side.Set(key.row->name, value);
  }
}

void Write(SideSettings& side, TextKey key, const std::optional<std::string>& value) {
  if (value) {
    side.Set(key.row->name, *value);
  } else {
    side.Erase(key.row->name);
  }
}

}  // namespace tarvik
