#pragma once
// Whole files as bytes, for tests that set up or inspect what the program keeps on disk.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvik::test {

// Empty when the file cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Thrown rather than asserted, so that non-GoogleTest suites can use it; a test fails either way.
  if (!out.good()) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace tarvik::test
