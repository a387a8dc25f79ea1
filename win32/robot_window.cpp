#include "win32/robot_window.h"

#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "panel/main.h"
#include "win32/fonts.h"
#include "win32/side_window.h"

namespace tarvik::win32 {
namespace {

constexpr const wchar_t* kWindowClass = L"TarvikRobot";

COLORREF ColourOf(PlotColour colour) { return RGB(colour.red, colour.green, colour.blue); }

std::wstring FromUtf8(const std::string& text) {
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

}  // namespace

void DrawRobotScene(HDC dc, const RobotScene& scene) {
  RECT all{0, 0, scene.width, scene.height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  std::vector<POINT> points;
  for (const ScenePolygon& polygon : scene.polygons) {
    points.clear();
    for (const PlotPoint& point : polygon.points) {
      points.push_back({point.x, point.y});
    }
    const Selected pen(dc, CreatePen(PS_SOLID, 1, ColourOf(polygon.outline)));
    const Selected brush(dc, CreateSolidBrush(ColourOf(polygon.fill)));
    Polygon(dc, points.data(), static_cast<int>(points.size()));
  }
  for (const SceneLine& line : scene.lines) {
    // A pen wider than a pixel ends round, as the Qt window's lines do.
    const Selected pen(dc, CreatePen(PS_SOLID, line.width, ColourOf(line.colour)));
    MoveToEx(dc, line.from.x, line.from.y, nullptr);
    LineTo(dc, line.to.x, line.to.y);
  }
  for (const SceneCircle& circle : scene.circles) {
    const Selected pen(dc, CreatePen(PS_SOLID, 1, ColourOf(circle.outline)));
    const Selected brush(dc, CreateSolidBrush(ColourOf(circle.fill)));
    const int r = circle.radius;
    Ellipse(dc, circle.centre.x - r, circle.centre.y - r, circle.centre.x + r + 1,
            circle.centre.y + r + 1);
  }
  SetBkMode(dc, TRANSPARENT);
  const HGDIOBJ oldFont = SelectObject(dc, UiFont());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // On its middle line: the baseline half the letters' height below it.
  const int down = (metrics.tmAscent - metrics.tmDescent) / 2;
  SetTextAlign(dc, TA_LEFT | TA_BASELINE);
  for (const SceneText& text : scene.texts) {
    SetTextColor(dc, ColourOf(text.colour));
    const std::wstring wide = FromUtf8(text.text);
    TextOutW(dc, text.at.x, text.at.y + down, wide.c_str(), static_cast<int>(wide.size()));
  }
  SelectObject(dc, oldFont);
}

RobotWindow::RobotWindow(TForm1& form, HWND owner) : form_(form), owner_(owner), view_(form) {}

RobotWindow::~RobotWindow() {
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void RobotWindow::Open(bool activate) {
  if (window_ == nullptr) {
    if (!RegisterSideClass(kWindowClass, &RobotWindow::Procedure)) {
      throw Error("The Robot window cannot be made");
    }
    const RECT place =
        FirstSidePlace(owner_, form_.RobotPlace,
                       {kRobotWindowWidth, kRobotWindowHeight, kMinSceneWidth, kMinSceneHeight});
    // The procedure finds this object from the window's first message on (WM_NCCREATE).
    if (CreateWindowExW(kSideWindowExStyle, kWindowClass, L"Robot", kSideWindowStyle, place.left,
                        place.top, place.right - place.left, place.bottom - place.top, owner_,
                        nullptr, GetModuleHandleW(nullptr), this) == nullptr) {
      window_ = nullptr;
      throw Error("The Robot window cannot be made");
    }
  }
  if (activate) {
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
  } else {
    ShowWindow(window_, SW_SHOWNOACTIVATE);
  }
  form_.RobotOpen = true;
  KeepPlace();
}

void RobotWindow::Follow() {
  if (window_ == nullptr || IsWindowVisible(window_) == FALSE) {
    return;
  }
  const SIZE size = ClientSize();
  if (view_.Stale(size.cx, size.cy)) {
    InvalidateRect(window_, nullptr, FALSE);
  }
}

SIZE RobotWindow::ClientSize() const {
  RECT client{};
  GetClientRect(window_, &client);
  return {client.right, client.bottom};
}

void RobotWindow::KeepPlace() {
  if (const std::optional<WindowPlace> place = SidePlaceOf(window_)) {
    form_.RobotPlace = place;
  }
}

void RobotWindow::Paint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window_, &paint);
  const SIZE size = ClientSize();
  const RobotScene& scene = view_.Scene(size.cx, size.cy);
  drawn_ = true;
  // The scene is never smaller than its smallest size, however small the window.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, scene.width, scene.height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  DrawRobotScene(memory, scene);
  BitBlt(dc, 0, 0, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(window_, &paint);
}

LRESULT CALLBACK RobotWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<RobotWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<RobotWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT RobotWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_SIZE:
      InvalidateRect(window_, nullptr, FALSE);
      KeepPlace();
      return 0;
    case WM_MOVE:
      KeepPlace();
      return 0;
    case WM_GETMINMAXINFO: {
      const SIZE least = SideOuterSize(kMinSceneWidth, kMinSceneHeight);
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {least.cx, least.cy};
      return 0;
    }
    case WM_CLOSE:
      // Closed, it is only hidden: the next "Robot..." shows it where it was. It stays closed at
      // the next start.
      ShowWindow(window_, SW_HIDE);
      form_.RobotOpen = false;
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

}  // namespace tarvik::win32
