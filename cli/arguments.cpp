/*
 * Turns the words of a command into options and positionals in one pass, then answers lookups from
 * what it stored. The constructor settles which options exist, which take a value and that none
 * comes twice; what a value means is checked later, when IntValue passes its text to
 * ParseBoundedInt. Each fault found here leaves as a UsageError.
 */
#include "cli/arguments.h"

#include <algorithm>

#include "base/decimal.h"
#include "base/error.h"

namespace tarvik::cli {
namespace {

// A lone "-" is too short to be an option and stays positional, and so does "-5". "--" does count
// as one, which is how it reaches its own branch in the constructor.
bool LooksLikeOption(std::string_view word) {
  if (word.size() < 2 || word.front() != '-') {
    return false;
  }
  return word[1] < '0' || word[1] > '9';
}

}  // namespace

Arguments::Arguments(std::span<const std::string> args, std::span<const KnownOption> known) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (optionsEnded || !LooksLikeOption(word)) {
      positionals_.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    if (word == "--help" || word == "-h") {
      help_ = true;
      continue;
    }
    // Without a '=' `equals` is npos and substr takes the whole word. "--port=COM3" splits at the
    // first '=' into "--port" and "COM3", so a value may hold further ones.
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const auto option = std::find_if(known.begin(), known.end(), [&](const KnownOption& candidate) {
      return candidate.name == name;
    });
    if (option == known.end()) {
      throw UsageError("unknown option '" + name + "'");
    }
    std::string value;
    if (!option->takesValue) {
      if (equals != std::string::npos) {
        throw UsageError("option '" + name + "' takes no value");
      }
    } else if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next word is taken whatever it looks like, even with a leading dash, and the increment
      // keeps the loop from reading it again.
      value = args[++i];
    } else {
      throw UsageError("option '" + name + "' needs a value");
    }
    // Two values for one setting are more likely a slip than an intended override.
    if (!values_.emplace(name, value).second) {
      throw UsageError("option '" + name + "' given twice");
    }
  }
}

bool Arguments::Has(std::string_view name) const { return values_.find(name) != values_.end(); }

std::optional<std::string> Arguments::Value(std::string_view name) const {
  const auto found = values_.find(name);
  if (found == values_.end()) {
    return std::nullopt;
  }
  return found->second;
}

int Arguments::IntValue(std::string_view name, int min, int max, int fallback) const {
  const std::optional<std::string> text = Value(name);
  // `fallback` is returned as given, without the range check.
  return text ? ParseBoundedInt(name, *text, min, max) : fallback;
}

int ParseBoundedInt(std::string_view what, std::string_view text, int min, int max) {
  int value = 0;
  try {
    value = StrToInt(text);
  } catch (const Error& error) {
    throw UsageError(std::string(what) + ": " + error.what());
  }
  if (value < min || value > max) {
    throw UsageError(std::string(what) + ": " + std::string(text) + " is outside " + IntToStr(min) +
                     ".." + IntToStr(max));
  }
  return value;
}

}  // namespace tarvik::cli
