#pragma once
// The one exception type of the program: it carries the text the error box shows.

#include <stdexcept>
#include <string>

namespace tarvik {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tarvik
