#include "platform/FileHandleWindows.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>

#include "platform/WideText.h"

namespace lorvane::platform::detail {
namespace {

// ReadFile and WriteFile count in 32-bit numbers; larger requests go in
// pieces of this size.
constexpr std::size_t kLargestTransfer = 1u << 30;

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

}  // namespace

std::string WindowsErrorText(DWORD error) {
  // In the wide form, so that a system text in any language reaches the
  // messages as UTF-8.
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message =
      length > 0 && text != nullptr ? Utf8FromWide(std::wstring_view(text, length)) : std::string();
  if (text != nullptr) ::LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  if (message.empty()) message = "error " + std::to_string(error);
  return message;
}

int DescriptorFromHandle(HANDLE handle, int flags) noexcept {
  const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (descriptor < 0) ::CloseHandle(handle);
  return descriptor;
}

HANDLE HandleOf(int descriptor) noexcept {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
}

bool CloseDescriptor(int descriptor) noexcept { return ::_close(descriptor) == 0; }

std::int64_t ReadHandle(HANDLE handle, char* data, std::size_t size,
                        const std::uint64_t* offset) noexcept {
  DWORD count = 0;
  OVERLAPPED position = offset != nullptr ? At(*offset) : OVERLAPPED{};
  const auto request = static_cast<DWORD>(std::min(size, kLargestTransfer));
  if (!::ReadFile(handle, data, request, &count, offset != nullptr ? &position : nullptr)) {
    // Reading at or past the end through an offset reports the end as an
    // error of its own.
    if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
    return -1;
  }
  return count;
}

bool WriteHandle(HANDLE handle, const char* data, std::size_t size,
                 const std::uint64_t* offset) noexcept {
  std::uint64_t at = offset != nullptr ? *offset : 0;
  while (size > 0) {
    DWORD written = 0;
    OVERLAPPED position = At(at);
    const auto request = static_cast<DWORD>(std::min(size, kLargestTransfer));
    if (!::WriteFile(handle, data, request, &written, offset != nullptr ? &position : nullptr) ||
        written == 0) {
      return false;
    }
    data += written;
    size -= written;
    at += written;
  }
  return true;
}

}  // namespace lorvane::platform::detail
