// What Explorer, the taskbar and Windows' loader find in tarvik.exe: its icon, its version record
// and a manifest that asks for the common controls of version 6 and says the program scales
// itself by the system's dpi.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/version.h"

namespace tarvik {
namespace {

class ProgramResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mapped as data, the program's resources can be read without running its code or loading the
    // DLLs it imports.
    program_ = LoadLibraryExW(Exe().c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program_, nullptr) << "cannot read " << Exe();
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp failed, and then there is no module to free.
    if (program_ != nullptr) {
      FreeLibrary(program_);
    }
  }

  static std::wstring Exe() { return std::filesystem::path(TARVIK_TARVIK_EXE).wstring(); }

  // The view points into the mapped module, not at a copy, so it is good only until TearDown. A
  // resource that is not found gives an empty view.
  [[nodiscard]] std::string_view Resource(LPCWSTR name, LPCWSTR type) const {
    HRSRC found = FindResourceW(program_, name, type);
    if (found == nullptr) {
      return {};
    }
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(program_, found)));
    return {bytes, SizeofResource(program_, found)};
  }

  HMODULE program_ = nullptr;
};

TEST_F(ProgramResources, AnIconInEverySizeTheShellAsksFor) {
  for (const int size : {16, 32, 48, 256}) {
    // Loaded without LR_SHARED, each icon belongs to the test and has to be destroyed.
    HANDLE icon = LoadImageW(program_, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0);
    EXPECT_NE(icon, nullptr) << size;
    if (icon != nullptr) {
      DestroyIcon(static_cast<HICON>(icon));
    }
  }
}

TEST_F(ProgramResources, AManifestForCommonControlsSixAndTheSystemsDpi) {
  const std::string_view manifest = Resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_FALSE(manifest.empty());
  // The parts are sought as plain text, so a change of attribute order or spacing in the manifest
  // fails here too.
  for (const char* part :
       {R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")", ">true</dpiAware>"}) {
    EXPECT_NE(manifest.find(part), std::string_view::npos) << part;
  }
}

TEST_F(ProgramResources, AVersionRecordOfThisRelease) {
  const std::wstring exe = Exe();
  DWORD ignored = 0;
  // The size is 0 when the file has no version record, which leaves the vector empty for the next
  // check.
  std::vector<char> record(GetFileVersionInfoSizeW(exe.c_str(), &ignored));
  ASSERT_FALSE(record.empty());
  ASSERT_NE(GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(record.size()), record.data()),
            FALSE);
  const auto text = [&record](const wchar_t* field) {
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + field;
    if (VerQueryValueW(record.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ==
        FALSE) {
      return std::wstring();
    }
    // The length counts the closing zero, which is dropped: "tarvik.exe" reports 11 and gives 10
    // characters. The test for 0 keeps the subtraction from wrapping around.
    return std::wstring(value, length > 0 ? length - 1 : 0);
  };
  EXPECT_EQ(text(L"ProductName"), L"Tarvik Controller");
  // Widened character by character, which is right as long as the version is plain ASCII.
  EXPECT_EQ(text(L"ProductVersion"), std::wstring(kVersion.begin(), kVersion.end()));
  EXPECT_EQ(text(L"OriginalFilename"), L"tarvik.exe");
}

}  // namespace
}  // namespace tarvik
