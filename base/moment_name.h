#pragma once
// The present moment as a file name.

#include <string>

namespace tarvik {

// "20261224T015500Z": the moment in UTC to the second, sorting as the moments do.
std::string MomentName();

}  // namespace tarvik
