/*
 * Formats the system clock's time as a fixed-width UTC name, splitting it into a calendar day and
 * the time since that day's midnight.
 */
#include "base/moment_name.h"

#include <chrono>
#include <cstdio>

namespace tarvik {

std::string MomentName() {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date(day);
  const hh_mm_ss time(now - day);
  // 17 characters: the 16 of the name and the terminator snprintf writes, which the resize drops.
  std::string name(sizeof "00000000T000000Z", '\0');
  const int length = std::snprintf(
      name.data(), name.size(), "%04d%02u%02uT%02ld%02ld%02ldZ", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
      static_cast<long>(time.seconds().count()));
  name.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return name;
}

}  // namespace tarvik
