// What Explorer, the taskbar and Windows' loader find in tarvik.exe and tarvik-cli.exe: an icon,
// a version record and a manifest that asks for the user's own rights; tarvik.exe's also asks for
// the common controls of version 6 and says the program scales itself by each monitor's dpi.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/version.h"
#include "tests/support/row_name.h"

namespace tarvik {
namespace {

using test::PrintTo;

// Each row names one executable to inspect: SetUp maps it, the icon and manifest tests read
// through that module handle, and the version test goes by path instead. Copying a row copies only
// a view of manifestParts, so the strings' array has to outlive the tests, as it does in the
// static kPrograms.
struct Program {
  const char* name;
  const char* exe;
  const wchar_t* fileName;
  std::initializer_list<const char*> manifestParts;
};

constexpr const char* kAsInvoker = R"(level="asInvoker")";

const Program kPrograms[] = {
    {"Window",
     TARVIK_TARVIK_EXE,
     L"tarvik.exe",
     {R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")", ">true/pm</dpiAware>",
      ">PerMonitorV2, PerMonitor</dpiAwareness>", kAsInvoker}},
    {"Cli", TARVIK_CLI_EXE, L"tarvik-cli.exe", {kAsInvoker}},
};

class ProgramResources : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    // Mapped for its resources alone: none of the program's code runs and its imports are not
    // loaded.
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

  static std::wstring Exe() { return std::filesystem::path(GetParam().exe).wstring(); }

  // The view points into the mapped module, so it is valid only until TearDown frees it. A
  // resource that is not there gives an empty view.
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

TEST_P(ProgramResources, AnIconInEverySizeTheShellAsksFor) {
  for (const int size : {16, 32, 48, 256}) {
    HANDLE icon = LoadImageW(program_, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0);
    EXPECT_NE(icon, nullptr) << size;
    // Loaded without LR_SHARED, the icon belongs to the test, which has to destroy it.
    if (icon != nullptr) {
      DestroyIcon(static_cast<HICON>(icon));
    }
  }
}

TEST_P(ProgramResources, AManifestOfWhatTheProgramAsks) {
  const std::string_view manifest = Resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_FALSE(manifest.empty());
  for (const char* part : GetParam().manifestParts) {
    EXPECT_NE(manifest.find(part), std::string_view::npos) << part;
  }
}

TEST_P(ProgramResources, AVersionRecordOfThisRelease) {
  const std::wstring exe = Exe();
  DWORD ignored = 0;
  // The size is 0 when the file has no version record, which leaves the vector empty and stops the
  // test before anything is read.
  std::vector<char> record(GetFileVersionInfoSizeW(exe.c_str(), &ignored));
  ASSERT_FALSE(record.empty());
  ASSERT_NE(GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(record.size()), record.data()),
            FALSE);
  // Looks up one string of the record; a field that is missing gives an empty string, so the
  // comparison fails and shows it.
  const auto text = [&record](const wchar_t* field) {
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + field;
    if (VerQueryValueW(record.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ==
        FALSE) {
      return std::wstring();
    }
    // The length counts the closing null: "Tarvik Controller" comes back as 18, and 17 characters
    // are kept. The check for 0 keeps the unsigned subtraction from wrapping.
    return std::wstring(value, length > 0 ? length - 1 : 0);
  };
  EXPECT_EQ(text(L"ProductName"), L"Tarvik Controller");
  // Widens the version character by character, which is right for plain ASCII only.
  EXPECT_EQ(text(L"ProductVersion"), std::wstring(kVersion.begin(), kVersion.end()));
  EXPECT_EQ(text(L"OriginalFilename"), GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources, ::testing::ValuesIn(kPrograms),
                         test::RowName());

}  // namespace
}  // namespace tarvik
