#pragma once
// The Windows side of a test line: the COM port robot_end mapped to a pseudo-terminal under Wine,
// what arrived on it, and the files that steer it. Tests that need it skip without it.

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tarvik::test {

inline constexpr const char* kNoLine =
    "no test line: run under robot_end, which maps a pseudo-terminal as a COM port of Wine";

inline std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Wine answers to this export of ntdll; Windows does not have it.
inline bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

class RobotLine {
 public:
  static std::optional<RobotLine> FromEnvironment() {
    const std::string com = Environment("TARVIK_TEST_COM");
    const std::string control = Environment("TARVIK_TEST_LINE");
    if (com.empty() || control.empty()) {
      return std::nullopt;
    }
    return RobotLine(com, Environment("TARVIK_TEST_FILE_COM"), control);
  }

  // A COM port on the line, and one that Wine maps to a plain file.
  [[nodiscard]] const std::string& Com() const { return com_; }
  [[nodiscard]] const std::string& FileCom() const { return fileCom_; }

  // What arrived since the line was made, or since Forget.
  [[nodiscard]] std::string Received() const {
    std::ifstream in(control_ / "received", std::ios::binary);
    in.seekg(static_cast<std::streamoff>(forgotten_));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Forget() { forgotten_ += Received().size(); }

  // Runs `step` (the event loop's turn) until `done`, for at most ten seconds.
  static bool Until(const std::function<bool()>& done, const std::function<void()>& step = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      if (step) {
        step();
      }
      Sleep(2);
    }
    return true;
  }

  // Everything that arrives from now on is held back until Release.
  bool Hold() const {
    std::ofstream{control_ / "hold"};
    return Until([this] { return Exists("held"); });
  }
  bool Release() const {
    std::error_code ignored;
    std::filesystem::remove(control_ / "hold", ignored);
    return Until([this] { return !Exists("held"); });
  }
  bool HangUp() const {
    std::ofstream{control_ / "hangup"};
    return Until([this] { return Exists("hungup"); });
  }
  // A working line again, held or hung up as it may be.
  bool Restore() const {
    std::error_code ignored;
    std::filesystem::remove(control_ / "hangup", ignored);
    return Until([this] { return !Exists("hungup"); }) && Release();
  }

 private:
  RobotLine(std::string com, std::string fileCom, std::filesystem::path control)
      : com_(std::move(com)), fileCom_(std::move(fileCom)), control_(std::move(control)) {}

  [[nodiscard]] bool Exists(const char* name) const {
    std::error_code ignored;
    return std::filesystem::exists(control_ / name, ignored);
  }

  std::string com_;
  std::string fileCom_;
  std::filesystem::path control_;
  std::size_t forgotten_ = 0;
};

}  // namespace tarvik::test
