#include "win32/port_names.h"

#include <objbase.h>
#include <shldisp.h>
#include <shlguid.h>

#include <algorithm>
#include <bit>
#include <cwchar>
#include <cwctype>
#include <tuple>

namespace tarvik::win32 {
namespace {

// "COM<n>" gives n; anything else sorts after the numbered ports.
unsigned long PortNumber(const std::wstring& name) {
  const std::wstring::size_type at = name.rfind(L"COM");
  if (at == std::wstring::npos || at + 3 >= name.size() || std::iswdigit(name[at + 3]) == 0) {
    return ~0UL;
  }
  return std::wcstoul(name.c_str() + at + 3, nullptr, 10);
}

// ole32, loaded at the first completion and kept for the rest of the run.
template <typename Function>
Function Ole(const char* name) {
  static HMODULE library = LoadLibraryW(L"ole32.dll");
  return library == nullptr ? nullptr : std::bit_cast<Function>(GetProcAddress(library, name));
}

// What the completion asks for, one name at a time: the list is read again at each Reset, which
// the completion calls before each round of suggestions, so a port plugged in meanwhile shows.
// A COM object ends in its own Release, never by a delete through the interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class PortNameList final : public IEnumString {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IEnumString)) {
      *object = static_cast<IEnumString*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      delete this;
    }
    return left;
  }

  HRESULT STDMETHODCALLTYPE Next(ULONG count, LPOLESTR* names, ULONG* fetched) override {
    using Allocate = decltype(&CoTaskMemAlloc);
    static const auto allocate = Ole<Allocate>("CoTaskMemAlloc");
    ULONG given = 0;
    for (; given < count && next_ < names_.size() && allocate != nullptr; ++given, ++next_) {
      const std::wstring& name = names_[next_];
      auto* copy = static_cast<wchar_t*>(allocate((name.size() + 1) * sizeof(wchar_t)));
      if (copy == nullptr) {
        break;
      }
      std::wmemcpy(copy, name.c_str(), name.size() + 1);
      names[given] = copy;
    }
    if (fetched != nullptr) {
      *fetched = given;
    }
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    next_ = std::min(names_.size(), next_ + count);
    return next_ < names_.size() ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    names_ = SystemPortNames();
    next_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumString** copy) override {
    *copy = nullptr;
    return E_NOTIMPL;
  }

 private:
  ~PortNameList() = default;

  ULONG references_ = 1;
  std::vector<std::wstring> names_ = SystemPortNames();
  std::size_t next_ = 0;
};
#pragma GCC diagnostic pop

}  // namespace

std::vector<std::wstring> SystemPortNames() {
  std::vector<std::wstring> names;
  HKEY ports = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                    &ports) != ERROR_SUCCESS) {
    return names;
  }
  for (DWORD index = 0;; ++index) {
    // Value names are the drivers' device names; the data is the port's name.
    wchar_t device[256];
    DWORD deviceLength = 256;
    wchar_t port[64];
    DWORD portBytes = sizeof(port) - sizeof(wchar_t);
    DWORD type = 0;
    const LONG read = RegEnumValueW(ports, index, device, &deviceLength, nullptr, &type,
                                    reinterpret_cast<BYTE*>(port), &portBytes);
    if (read == ERROR_NO_MORE_ITEMS) {
      break;
    }
    if (read != ERROR_SUCCESS || type != REG_SZ) {
      continue;
    }
    port[portBytes / sizeof(wchar_t)] = L'\0';
    std::wstring name(port);
    if (name.empty()) {
      continue;
    }
    const unsigned long number = PortNumber(name);
    if (number >= 10 && name.rfind(L"\\\\.\\", 0) != 0) {
      name = L"\\\\.\\" + name;
    }
    names.push_back(name);
  }
  RegCloseKey(ports);
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return std::tuple(PortNumber(a), a) < std::tuple(PortNumber(b), b);
  });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void CompletePortNames(HWND edit) {
  using Initialize = decltype(&CoInitializeEx);
  using Create = decltype(&CoCreateInstance);
  static const bool ready = [] {
    const auto initialize = Ole<Initialize>("CoInitializeEx");
    return initialize != nullptr &&
           SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  }();
  static const auto create = Ole<Create>("CoCreateInstance");
  if (!ready || create == nullptr) {
    return;
  }
  IAutoComplete2* completion = nullptr;
  if (FAILED(create(CLSID_AutoComplete, nullptr, CLSCTX_INPROC_SERVER, IID_IAutoComplete2,
                    reinterpret_cast<void**>(&completion)))) {
    return;
  }
  auto* names = new PortNameList();
  // The completion keeps what it needs of both for as long as the field lives.
  if (SUCCEEDED(completion->Init(edit, names, nullptr, nullptr))) {
    completion->SetOptions(ACO_AUTOSUGGEST | ACO_UPDOWNKEYDROPSLIST);
  }
  names->Release();
  completion->Release();
}

}  // namespace tarvik::win32
