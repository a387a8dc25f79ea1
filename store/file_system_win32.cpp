#include <windows.h>
// windows.h turns ReplaceFile into ReplaceFileA or ReplaceFileW, which would rename ours.
#undef ReplaceFile

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/decimal.h"
#include "store/file_system.h"
#include "store/read_to_end.h"
#include "store/temporary_names.h"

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

// A name of fixed length, whatever the target's, that nothing else in the folder takes.
std::filesystem::path NextTemporaryName(const std::filesystem::path& folder) {
  static unsigned serial = 0;
  std::wstring name(kTemporaryPrefix.begin(), kTemporaryPrefix.end());
  name += std::to_wstring(GetCurrentProcessId());
  name += L'-';
  name += std::to_wstring(serial++);
  name.append(kTemporarySuffix.begin(), kTemporarySuffix.end());
  return folder / name;
}

// A new, empty file in `folder`, named so that nothing else there is taken over, with the
// attributes of `target`, the file it is to replace. The rest of what a replaced file kept (its
// access list) is the folder's, as for any new file in it.
Handle CreateBeside(const std::filesystem::path& target, TemporaryName& name) {
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD old = GetFileAttributesW(target.c_str());
  const DWORD kept = old != INVALID_FILE_ATTRIBUTES ? old & kKept : 0;
  const DWORD attributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
  for (int attempt = 0;; ++attempt) {
    std::filesystem::path candidate = NextTemporaryName(target.parent_path());
    HANDLE file =
        CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      name.Set(std::move(candidate));
      return Handle(file);
    }
    const DWORD error = GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == kNameAttempts) {
      throw FailureFromCode(static_cast<int>(error));
    }
  }
}

// The file a write through `target` means. A device or a pipe of that name is refused; a
// symbolic link leads to the file it ends at. A name not taken yet, and a folder, are left for the
// rename to deal with as it always has.
std::filesystem::path FinalTarget(const std::filesystem::path& target) {
  Handle file(CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    return target;
  }
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    throw NotRegularFile();
  }
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return target;
  }
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(file.get(), final.data(), static_cast<DWORD>(final.size()), 0);
    if (length == 0) {
      return target;
    }
    if (length < final.size()) {
      final.resize(length);
      return final;
    }
    final.resize(length);
  }
}

// Whether the process numbered `id` has ended; this process counts as ended, as it has no
// temporary open while it looks.
bool WriterGone(long long id) {
  if (id <= 0 || id > 0xFFFFFFFFLL) {
    return false;
  }
  const auto process = static_cast<DWORD>(id);
  if (process == GetCurrentProcessId()) {
    return true;
  }
  HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, process);
  if (handle == nullptr) {
    return GetLastError() == ERROR_INVALID_PARAMETER;
  }
  const bool ended = WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
  CloseHandle(handle);
  return ended;
}

// Temporaries a killed writer left in `folder`: a name of ours whose process is gone.
void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder / L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return;
  }
  do {
    const std::wstring_view wide(found.cFileName);
    // Names of ours are ASCII; any other is left alone.
    if (std::any_of(wide.begin(), wide.end(), [](wchar_t c) { return c > 0x7F; })) {
      continue;
    }
    const std::string name(wide.begin(), wide.end());
    const std::optional<long long> writer = TemporaryWriter(name);
    if (writer && WriterGone(*writer)) {
      DeleteFileW((folder / wide).c_str());
    }
  } while (FindNextFileW(search, &found) != 0);
  FindClose(search);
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

std::string FullPathText(const std::filesystem::path& path) {
  // A path in the device namespace (\\.\pipe\x) or on a server (\\host\x) is whole, though the
  // library takes the first for a relative one.
  const std::wstring& native = path.native();
  const bool network = native.size() >= 2 && (native[0] == L'\\' || native[0] == L'/') &&
                       (native[1] == L'\\' || native[1] == L'/');
  if (path.is_absolute() || network) {
    return path.string();
  }
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  return (error ? path : full.lexically_normal()).string();
}

FileFailure NotRegularFile() {
  return {FileFault::kNotRegularFile, ERROR_INVALID_PARAMETER, std::string(kNotRegularFileText)};
}

FileFailure TooLarge() {
  return {FileFault::kTooLarge, ERROR_FILE_TOO_LARGE, std::string(kTooLargeText)};
}

std::string ReadFile(const std::filesystem::path& path, OpenFor mode, std::size_t limit) {
  const DWORD access = mode == OpenFor::kReading ? GENERIC_READ : (GENERIC_READ | GENERIC_WRITE);
  Handle file(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                          nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    throw LastFailure();
  }
  // A pipe or a device of that name (NUL, CON, COM1) is no file: read, it would never end.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    throw NotRegularFile();
  }
  std::size_t expected = 0;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.get(), &size) != 0 && size.QuadPart >= 0) {
    expected = static_cast<std::size_t>(
        std::min<unsigned long long>(static_cast<unsigned long long>(size.QuadPart),
                                     static_cast<unsigned long long>(kMaxFileBytes) + 1));
  }
  if (limit > kMaxFileBytes && expected > kMaxFileBytes) {
    throw TooLarge();
  }
  // One byte past the cap shows a file that grew beyond it while it was read.
  const std::size_t cap = std::min(limit, kMaxFileBytes + 1);
  std::string content =
      ReadToEnd(expected, cap, [&file](char* into, std::size_t room) -> std::size_t {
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
  if (content.size() > kMaxFileBytes) {
    throw TooLarge();
  }
  return content;
}

void RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) == 0) {
    throw LastFailure();
  }
}

struct ReplacementFile::Place {
  std::filesystem::path target;
  // Declared before the handle, so the handle is closed first.
  TemporaryName temporary;
  std::optional<Handle> file;
};

ReplacementFile::ReplacementFile(const std::filesystem::path& target)
    : place_(std::make_unique<Place>()) {
  place_->target = FinalTarget(target);
  RemoveStaleTemporaries(place_->target.parent_path());
  place_->file.emplace(CreateBeside(place_->target, place_->temporary));
}

ReplacementFile::~ReplacementFile() = default;

void ReplacementFile::Write(std::string_view bytes) { WriteAll(place_->file->get(), bytes); }

void ReplacementFile::Commit() {
  if (FlushFileBuffers(place_->file->get()) == 0) {
    throw LastFailure();
  }
  place_->file->Close();
  // Write-through returns once the rename is on the disk, which on POSIX takes the folder's sync.
  if (MoveFileExW(place_->temporary.path().c_str(), place_->target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    throw LastFailure();
  }
  place_->temporary.Release();
}

}  // namespace tarvik
