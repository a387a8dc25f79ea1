#pragma once
// What every figure program prints: rows of the bench's markdown table, each measured figure
// beside the reference it is judged against, timed in the same run.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::bench {

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The nearest-rank percentile; `samples` is sorted in place.
inline double Percentile(std::vector<double>& samples, double percent) {
  if (samples.empty()) {
    return 0;
  }
  std::sort(samples.begin(), samples.end());
  const auto rank = static_cast<std::size_t>(percent / 100.0 * static_cast<double>(samples.size()));
  return samples[std::min(rank, samples.size() - 1)];
}

inline double Median(std::vector<double> samples) { return Percentile(samples, 50); }

inline std::string Format(const char* format, double value) {
  char text[160];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

inline std::string Ratio(double measured, double reference) {
  return reference > 0 ? Format("%.2f×", measured / reference) : std::string("—");
}

// | figure | measured | reference | ratio | aim | met |; a row without an aim (`met` empty) is
// context for the rows around it.
inline void PrintRow(const std::string& figure, const std::string& measured,
                     const std::string& reference, const std::string& ratio, const std::string& aim,
                     std::optional<bool> met) {
  const char* verdict = !met ? "—" : *met ? "yes" : "**no**";
  std::printf("| %s | %s | %s | %s | %s | %s |\n", figure.c_str(), measured.c_str(),
              reference.c_str(), ratio.c_str(), aim.c_str(), verdict);
  std::fflush(stdout);
}

}  // namespace tarvik::bench
