#include <windows.h>
// windows.h turns ReplaceFile into ReplaceFileA or ReplaceFileW, which would rename ours.
#undef ReplaceFile

#include <algorithm>
#include <string>
#include <utility>

#include "base/decimal.h"
#include "store/file_system.h"
#include "store/read_to_end.h"

// Paths go to the wide API as the path object holds them: narrowed, a name outside the ASCII range
// would come out as UTF-8 and the ANSI API would read it as another name.

namespace tarvik {
namespace {

FileFailure LastFailure() { return FailureFromCode(static_cast<int>(GetLastError())); }

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle& operator=(Handle&&) = delete;
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }

  [[nodiscard]] HANDLE get() const { return handle_; }

  // Unlike the destructor, reports the error.
  void Close() {
    if (CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) == 0) {
      throw LastFailure();
    }
  }

 private:
  HANDLE handle_;
};

void WriteAll(HANDLE file, std::string_view content) {
  while (!content.empty()) {
    const DWORD chunk =
        static_cast<DWORD>(std::min<std::size_t>(content.size(), std::size_t{1} << 30));
    DWORD written = 0;
    if (WriteFile(file, content.data(), chunk, &written, nullptr) == 0) {
      throw LastFailure();
    }
    if (written == 0) {
      throw FailureFromCode(ERROR_DISK_FULL);
    }
    content.remove_prefix(written);
  }
}

// Deletes the new file unless the rename has taken it. Declared before the file's Handle, so the
// handle is closed first: Windows does not delete a file that is still open.
class TemporaryName {
 public:
  TemporaryName() = default;
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;
  ~TemporaryName() {
    if (!path_.empty()) {
      DeleteFileW(path_.c_str());
    }
  }

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  void Set(std::filesystem::path path) { path_ = std::move(path); }
  void Release() { path_.clear(); }

 private:
  std::filesystem::path path_;
};

// A new, empty file beside `target`, named so that nothing else in the folder is taken over, with
// the attributes of the file it is to replace. The rest of what a replaced file kept (its access
// list) is the folder's, as for any new file in it.
Handle CreateBeside(const std::filesystem::path& target, TemporaryName& name) {
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD old = GetFileAttributesW(target.c_str());
  const DWORD kept = old != INVALID_FILE_ATTRIBUTES ? old & kKept : 0;
  const DWORD attributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
  static unsigned serial = 0;
  std::wstring stem = L".";
  stem += target.filename().native();
  stem += L".new-";
  stem += std::to_wstring(GetCurrentProcessId());
  stem += L'-';
  for (int attempt = 0;; ++attempt) {
    std::filesystem::path candidate = target.parent_path() / (stem + std::to_wstring(serial++));
    HANDLE file =
        CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      name.Set(std::move(candidate));
      return Handle(file);
    }
    const DWORD error = GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 100) {
      throw FailureFromCode(static_cast<int>(error));
    }
  }
}

// The system's text, as the error box shows it: without the closing full stop and line end.
std::string SystemMessage(DWORD code) {
  char* buffer = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text;
  if (length > 0 && buffer != nullptr) {
    text.assign(buffer, length);
  }
  LocalFree(buffer);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.')) {
    text.pop_back();
  }
  if (text.empty()) {
    text = "Unknown error " + IntToStr(code);
  }
  return text;
}

}  // namespace

FileFailure FailureFromCode(int code) {
  const auto error = static_cast<DWORD>(code);
  FileFault fault = FileFault::kOther;
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      fault = FileFault::kNotFound;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
      fault = FileFault::kAccessDenied;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      fault = FileFault::kDiskFull;
      break;
    default:
      break;
  }
  return {fault, code, SystemMessage(error)};
}

std::string ReadFile(const std::filesystem::path& path, OpenFor mode, std::size_t limit) {
  const DWORD access = mode == OpenFor::kReading ? GENERIC_READ : (GENERIC_READ | GENERIC_WRITE);
  Handle file(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                          nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    throw LastFailure();
  }
  const bool onDisk = GetFileType(file.get()) == FILE_TYPE_DISK;
  // A record file is one that can be written in place, not a pipe or a device of that name.
  if (mode == OpenFor::kReadingAndWriting && !onDisk) {
    throw FileFailure(FileFault::kAccessDenied, ERROR_INVALID_PARAMETER, "Not a regular file");
  }
  std::size_t expected = 4095;
  LARGE_INTEGER size{};
  if (onDisk && GetFileSizeEx(file.get(), &size) != 0 && size.QuadPart >= 0) {
    expected = static_cast<std::size_t>(size.QuadPart);
  }
  return ReadToEnd(expected, limit, [&file](char* into, std::size_t room) -> std::size_t {
    const auto want = static_cast<DWORD>(std::min<std::size_t>(room, std::size_t{1} << 30));
    DWORD got = 0;
    if (::ReadFile(file.get(), into, want, &got, nullptr) == 0) {
      // A pipe's writer closing is its end of file.
      if (GetLastError() == ERROR_BROKEN_PIPE) {
        return 0;
      }
      throw LastFailure();
    }
    return got;
  });
}

void ReplaceFile(const std::filesystem::path& target, std::string_view content) {
  TemporaryName temporary;
  Handle file = CreateBeside(target, temporary);
  WriteAll(file.get(), content);
  if (FlushFileBuffers(file.get()) == 0) {
    throw LastFailure();
  }
  file.Close();
  // Write-through returns once the rename is on the disk, which on POSIX takes the folder's sync.
  if (MoveFileExW(temporary.path().c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    throw LastFailure();
  }
  temporary.Release();
}

}  // namespace tarvik
