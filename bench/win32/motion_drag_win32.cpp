// The Windows program's Motion window in this process, over a real panel in a fresh folder: a
// pose of a 10 000-line walk dragged, each move of the pointer from its message to the window
// drawn again (the dragged line's time shifts every pose after it, so the curves are laid out
// again), beside a redraw of the main window timed in the same rounds; and an edit redrawn at
// 1920 x 1080 with 200 jagged poses. Prints two rows of the bench's table.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/drag_walk.h"
#include "bench/common/figures.h"
#include "panel/main.h"
#include "win32/menu.h"
#include "win32/motion_window.h"
#include "win32/panel_window.h"
#include "win32/window_front_end.h"

namespace {

using tarvik::bench::Clock;
using tarvik::bench::Format;
using tarvik::bench::MillisecondsSince;

class QuietFrontEnd final : public tarvik::win32::WindowFrontEnd {
 public:
  using WindowFrontEnd::WindowFrontEnd;
  void ShowError(const std::string& text) override {
    std::fprintf(stderr, "window error: %s\n", text.c_str());
  }
  void EndProcess(int /*exitCode*/) override {}
};

void Pump(tarvik::win32::PanelWindow& window) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
    if (message.message != WM_QUIT && !window.PreTranslate(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

int Run() {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("tarvik-motion-drag-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(folder / "Models");
  constexpr int kLines = 10'000;
  {
    QuietFrontEnd frontEnd(folder, {});
    tarvik::TForm1 form(frontEnd);
    tarvik::win32::PanelWindow window(form, frontEnd);
    window.Start();
    tarvik::bench::DragWalk walk = tarvik::bench::MakeDragWalk(kLines);
    form.Dispatch([&] { form.ListBox1.SetLines(std::move(walk.lines)); });
    SendMessageW(window.Handle(), WM_COMMAND, tarvik::win32::MenuCommandOf("Motion1"), 0);
    Pump(window);
    const tarvik::win32::MotionWindow* motion = window.Motion();
    if (motion == nullptr) {
      throw std::runtime_error("the Motion window was never made");
    }
    HWND handle = motion->Handle();
    UpdateWindow(handle);
    const tarvik::MotionPlot* plot = motion->LastPlot();
    if (plot == nullptr) {
      throw std::runtime_error("the Motion window was never drawn");
    }
    // The first joint stands at 1600 in every line: the pose of the middle line, on it.
    const int x = plot->TimeX(walk.atMs[kLines / 2]);
    const int y = plot->PositionY(1600);
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    const int taken = form.ListBox1.ItemIndex();
    const std::string before(form.ListBox1.Line(taken < 0 ? 0 : taken));
    std::vector<double> moves;
    std::vector<double> mainRedraws;
    for (int r = 0; r < 21; ++r) {
      Clock::time_point start = Clock::now();
      SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 10 + r % 7 * 5, y));
      UpdateWindow(handle);
      moves.push_back(MillisecondsSince(start));
      start = Clock::now();
      RedrawWindow(window.Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      mainRedraws.push_back(MillisecondsSince(start));
    }
    SendMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(x + 40, y));
    if (taken < 0 || std::string(form.ListBox1.Line(taken)) == before) {
      throw std::runtime_error("the drag changed nothing");
    }
    RECT client{};
    GetClientRect(handle, &client);
    const double move = tarvik::bench::Median(moves);
    const double main = tarvik::bench::Median(mainRedraws);
    tarvik::bench::PrintRow(
        "tarvik.exe Motion window (" + std::to_string(client.right) + " × " +
            std::to_string(client.bottom) +
            "), a pose of 10000 lines dragged: a move of the pointer until redrawn (median of 21)",
        Format("%.2f ms", move), Format("%.2f ms redraw of the main window", main),
        tarvik::bench::Ratio(move, main), "< 16 ms (a frame)", move < 16);

    // 200 poses whose every joint jumps anywhere between the limits from line to line, the
    // window at 1920 x 1080: one edit (Record) until it is drawn again.
    std::uint32_t seed = 35;
    const auto random = [&seed] {
      seed = seed * 1664525U + 1013904223U;
      return 400 + static_cast<int>((seed >> 8U) % 2401U);
    };
    tarvik::PoseLines jagged;
    for (int i = 0; i < 200; ++i) {
      std::string line;
      for (int k = 0; k < 6; ++k) {
        line += std::to_string(random()) + ", ";
      }
      jagged.push_back(line + std::to_string(100 + (i % 7) * 50) + ",");
    }
    form.Dispatch([&] { form.ListBox1.SetLines(std::move(jagged)); });
    MoveWindow(handle, 0, 0, 1920, 1080, TRUE);
    Pump(window);
    UpdateWindow(handle);
    std::vector<double> edits;
    for (int r = 0; r < 9; ++r) {
      form.Dispatch(
          [&] { form.Run(r % 2 == 0 ? tarvik::Command::Record : tarvik::Command::Undo); });
      const Clock::time_point start = Clock::now();
      RedrawWindow(handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      edits.push_back(MillisecondsSince(start));
    }
    GetClientRect(handle, &client);
    const double edit = tarvik::bench::Median(edits);
    tarvik::bench::PrintRow(
        "tarvik.exe Motion window (" + std::to_string(client.right) + " × " +
            std::to_string(client.bottom) + "), 200 jagged poses: one edit redrawn (median of 9)",
        Format("%.2f ms", edit), Format("%.2f ms redraw of the main window", main),
        tarvik::bench::Ratio(edit, main), "< 16 ms (a frame)", edit < 16);
    static_cast<void>(form.FormClose());
    Pump(window);
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return 0;
}

}  // namespace

int main() {
  try {
    return Run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "motion_drag_win32: %s\n", error.what());
    return 1;
  }
}
