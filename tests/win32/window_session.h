#pragma once
// The Win32 window over a real panel in a fresh program folder, in this process: boxes and
// dialogs are answered here (they are the user's), everything else is the program's own.

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "panel/main.h"
#include "tests/win32/scratch_folder.h"
#include "win32/panel_window.h"
#include "win32/window_front_end.h"

namespace tarvik::win32::testing {

class AnsweringFrontEnd final : public WindowFrontEnd {
 public:
  using WindowFrontEnd::WindowFrontEnd;

  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowAbout(const std::string& title, const std::string& text) override {
    abouts.push_back(title + "|" + text);
  }
  std::optional<std::filesystem::path> AskOpenFileName(
      const std::filesystem::path& /*start*/, const std::filesystem::path& /*previous*/) override {
    return chosen;
  }
  std::optional<std::filesystem::path> AskSaveFileName(
      const std::filesystem::path& /*start*/, const std::filesystem::path& /*previous*/) override {
    return chosen;
  }
  void EndProcess(int exitCode) override { ended = exitCode; }

  std::vector<std::string> errors;
  std::vector<std::string> abouts;
  std::optional<std::filesystem::path> chosen;
  std::optional<int> ended;
};

class WindowSession : public test::ScratchFolder {
 protected:
  void SetUp() override {
    // Without a display Wine has no desktop, and no window can be made.
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                 nullptr);
    if (probe == nullptr) {
      GTEST_SKIP() << "no desktop for windows: scripts/test-windows starts an X display for Wine";
    }
    DestroyWindow(probe);
    ScratchFolder::SetUp();
  }

  // Files to put into the program folder before the window starts.
  void Start(const std::vector<std::string>& arguments = {},
             const std::function<void(const std::filesystem::path&)>& prepare = {}) {
    std::filesystem::create_directory(folder() / "Models");
    if (prepare) {
      prepare(folder());
    }
    frontEnd_ = std::make_unique<AnsweringFrontEnd>(folder(), arguments);
    form_ = std::make_unique<TForm1>(*frontEnd_);
    window_ = std::make_unique<PanelWindow>(*form_, *frontEnd_);
    window_->Start();
    ASSERT_NE(window_->Handle(), nullptr);
    Pump();
  }

  // A second run in the same program folder, after the first has gone.
  void Restart(const std::vector<std::string>& arguments = {}) {
    Close();
    Start(arguments);
  }

  void TearDown() override {
    Close();
    ScratchFolder::TearDown();
  }

  // Serves what is queued, as the program's message loop would.
  void Pump() const {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      if (message.message == WM_QUIT) {
        continue;
      }
      if (!window_ || !window_->PreTranslate(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }

  [[nodiscard]] HWND Find(const char* name) const {
    HWND control = window_->Find(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  // The control's rectangle in the window's client area.
  [[nodiscard]] RECT ClientRect(HWND control) const {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, window_->Handle(), reinterpret_cast<POINT*>(&place), 2);
    return place;
  }

  void Close() {
    window_.reset();
    form_.reset();
    frontEnd_.reset();
    Pump();
  }

  [[nodiscard]] AnsweringFrontEnd& frontEnd() const { return *frontEnd_; }
  [[nodiscard]] TForm1& form() const { return *form_; }
  [[nodiscard]] PanelWindow& window() const { return *window_; }

 private:
  std::unique_ptr<AnsweringFrontEnd> frontEnd_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<PanelWindow> window_;
};

inline std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace tarvik::win32::testing
