#pragma once
// The command line of one command: options from a fixed table, the rest positional.

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::cli {

// A command line that cannot be run as given; the front end adds where to find help.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

struct KnownOption {
  std::string_view name;  // "--port", "-o"
  bool takesValue = true;
};

class Arguments {
 public:
  // "--name value" and "--name=value" both work, "--" ends the options, and a word that starts
  // with "-" and a digit is a negative number, not an option. "--help" and "-h" are known to every
  // command. Throws UsageError on an unknown option, a missing value or an option given twice.
  Arguments(std::span<const std::string> args, std::span<const KnownOption> known);

  [[nodiscard]] bool Help() const { return help_; }
  [[nodiscard]] const std::vector<std::string>& Positionals() const { return positionals_; }
  [[nodiscard]] bool Has(std::string_view name) const;
  [[nodiscard]] std::optional<std::string> Value(std::string_view name) const;

  // The option's value as an integer in min..max, `fallback` when it was not given.
  [[nodiscard]] int IntValue(std::string_view name, int min, int max, int fallback) const;

 private:
  std::map<std::string, std::string, std::less<>> values_;
  std::vector<std::string> positionals_;
  bool help_ = false;
};

// `text` as an integer in min..max; `what` names it in the UsageError.
int ParseBoundedInt(std::string_view what, std::string_view text, int min, int max);

}  // namespace tarvik::cli
