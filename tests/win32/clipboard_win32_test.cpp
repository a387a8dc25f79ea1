#include "win32/clipboard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace tarvik::win32 {
namespace {

// The clipboard's text as a program reading CF_TEXT gets it; nothing when it holds no text.
std::optional<std::string> ClipboardText() {
  if (OpenClipboard(nullptr) == 0) {
    return std::nullopt;
  }
  std::optional<std::string> text;
  if (HANDLE data = GetClipboardData(CF_TEXT); data != nullptr) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(data)); bytes != nullptr) {
      text = bytes;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// The clipboard's text as a Unicode program gets it.
std::optional<std::wstring> ClipboardUnicodeText() {
  if (OpenClipboard(nullptr) == 0) {
    return std::nullopt;
  }
  std::optional<std::wstring> text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data)); units != nullptr) {
      text = units;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CopyTextToClipboard("probe") || ClipboardText() != "probe") {
      GTEST_SKIP() << "this session has no working clipboard";
    }
  }
};

TEST_F(Clipboard, HoldsTheBytesAsGiven) {
  // Copy All's text, with a name in the Windows-1251 bytes the panel keeps.
  const std::string text = "664, 1428, 1414, 1407, 2070, 2178,\r\n\xC1\xE5\xE4\xF0\xEE R\r\n";
  ASSERT_TRUE(CopyTextToClipboard(text));
  EXPECT_EQ(ClipboardText(), text);
  // Whatever the keyboard's locale, a Unicode program reads the name in Cyrillic.
  EXPECT_EQ(ClipboardUnicodeText(),
            L"664, 1428, 1414, 1407, 2070, 2178,\r\n\u0411\u0435\u0434\u0440\u043e R\r\n");
  ASSERT_TRUE(CopyTextToClipboard(""));
  EXPECT_EQ(ClipboardText(), "");
  EXPECT_EQ(ClipboardUnicodeText(), L"");
}

TEST_F(Clipboard, HeldByAnotherProgramNothingIsCopied) {
  ASSERT_TRUE(CopyTextToClipboard("before"));
  std::atomic<int> stage = 0;
  // The clipboard is open to one window at a time; the other holder has a window of its own.
  std::thread other([&] {
    HWND window =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    stage = window != nullptr && OpenClipboard(window) != 0 ? 1 : -1;
    while (stage == 1) {
      Sleep(1);
    }
    CloseClipboard();
    if (window != nullptr) {
      DestroyWindow(window);
    }
  });
  while (stage == 0) {
    Sleep(1);
  }
  const bool held = stage == 1;
  const bool copied = held && CopyTextToClipboard("after");
  stage = 2;
  other.join();
  ASSERT_TRUE(held) << "the other holder could not open the clipboard";
  EXPECT_FALSE(copied);
  EXPECT_EQ(ClipboardText(), "before");
}

}  // namespace
}  // namespace tarvik::win32
