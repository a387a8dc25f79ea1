// Reading a pose line, and loading a large pose list beside a plain read of the same bytes: the
// load should stay within five times the read.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/list_file.h"
#include "store/pose_line.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kLines = 1'000'000;

// The list file, written once for the whole run and removed at exit.
class BigList {
 public:
  BigList() {
    std::string text;
    text.reserve(static_cast<std::size_t>(kLines) * 36);
    for (int i = 0; i < kLines; ++i) {
      text += "664, 1428, 1414, 1407, 2070, 2178,\r\n";
    }
    std::ofstream(path_, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  tarvik::test::TempFolder folder_;
  std::filesystem::path path_ = folder_ / "TMP";
};

const BigList& List() {
  static const BigList list;
  return list;
}

// The floor any loader pays: open, one read of the whole file into a string, close.
std::string PlainRead(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return {};
  }
  struct stat info {};
  ::fstat(fd, &info);
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  const ssize_t got = ::read(fd, bytes.data(), bytes.size());
  ::close(fd);
  bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return bytes;
}

void BM_PlainRead(benchmark::State& state) {
  const auto& path = List().path();
  std::size_t bytes = 0;
  for ([[maybe_unused]] auto _ : state) {
    const std::string text = PlainRead(path);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_LoadListFile(benchmark::State& state) {
  const auto& path = List().path();
  std::size_t lines = 0;
  for ([[maybe_unused]] auto _ : state) {
    const auto list = tarvik::LoadListFile(path);
    lines = list.size();
    benchmark::DoNotOptimize(list.front().data());
  }
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_ParsePoseLine(benchmark::State& state) {
  const std::string line = "664, 1428, 1414, 1407, 2070, 2178,";
  for ([[maybe_unused]] auto _ : state) {
    benchmark::DoNotOptimize(tarvik::ParsePoseLine(line));
  }
}

// Times both loads back to back in one measurement so the ratio compares like with like.
void BM_LoadOverPlainRead(benchmark::State& state) {
  const auto& path = List().path();
  double plain = 0;
  double load = 0;
  for ([[maybe_unused]] auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    {
      const std::string text = PlainRead(path);
      benchmark::DoNotOptimize(text.data());
    }
    const auto t1 = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point t2;
    {
      const auto list = tarvik::LoadListFile(path);
      benchmark::DoNotOptimize(list.front().data());
      // Freeing the lines is not part of loading them.
      t2 = std::chrono::steady_clock::now();
    }
    plain += std::chrono::duration<double>(t1 - t0).count();
    load += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = load / plain;
  state.counters["plain_ms"] = 1e3 * plain / static_cast<double>(state.iterations());
  state.counters["load_ms"] = 1e3 * load / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_ParsePoseLine);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadListFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOverPlainRead)->Unit(benchmark::kMillisecond);
