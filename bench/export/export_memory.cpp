// The peak memory of `tarvik-cli export` beside the size of the model it reads, for each format:
// the output goes to its file as it is made, so the model's bytes are the most it holds.
//
//   export_memory <tarvik-cli>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/common/figures.h"
#include "bench/common/quiet_run.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kLines = 1000000;
constexpr double kMiB = 1024.0 * 1024.0;

// A model of `kLines` poses, as a user's would look.
std::filesystem::path WriteModel(const std::filesystem::path& folder) {
  std::filesystem::path path = folder / "walk.txt";
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(1);
  std::uniform_int_distribution<int> position(400, 2800);
  for (int line = 0; line < kLines; ++line) {
    for (int joint = 0; joint < 6; ++joint) {
      out << position(random) << (joint < 5 ? ", " : ",\r\n");
    }
  }
  return path;
}

// The most memory the run of `args` held at once, in bytes; negative when it failed.
double PeakBytes(const std::vector<std::string>& args) {
  const tarvik::bench::QuietRun run = tarvik::bench::RunQuietly(args);
  return run.exitCode == 0 ? run.peakBytes : -1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarvik::bench;
  if (argc != 2) {
    std::fprintf(stderr, "usage: export_memory <tarvik-cli>\n");
    return 2;
  }
  const tarvik::test::TempFolder folder;
  const std::filesystem::path model = WriteModel(folder.Path());
  const auto modelBytes = static_cast<double>(std::filesystem::file_size(model));
  for (const char* format : {"c-header", "csv", "json"}) {
    const double peak = PeakBytes({argv[1], "export", model.string(), "--format", format, "-o",
                                   (folder.Path() / "out").string()});
    PrintRow(
        std::string("peak memory of tarvik-cli export --format ") + format + " of a 1M-line model",
        peak < 0 ? "failed" : Format("%.1f MiB", peak / kMiB),
        Format("%.1f MiB, the model's size", modelBytes / kMiB), Ratio(peak, modelBytes), "≤ 1.25×",
        peak >= 0 && peak <= 1.25 * modelBytes);
  }
  return 0;
}
