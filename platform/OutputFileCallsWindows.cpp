#include <fcntl.h>
#include <windows.h>

#include "platform/FileHandleWindows.h"
#include "platform/FileSystem.h"
#include "platform/OutputFileCalls.h"
#include "platform/WideText.h"

namespace lorvane::platform::detail {
namespace {

// Opens a new file at `path` for reading and writing as a C runtime
// descriptor.
NewFile OpenNew(const std::string& path, DWORD sharing, DWORD attributes) noexcept {
  NewFile made;
  std::wstring widePath;
  try {
    widePath = WideFromUtf8(path);
  } catch (...) {
    made.systemError = ERROR_NOT_ENOUGH_MEMORY;
    return made;
  }
  const HANDLE file = ::CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE, sharing,
                                    nullptr, CREATE_NEW, attributes, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    made.systemError = static_cast<int>(::GetLastError());
    return made;
  }
  made.handle = DescriptorFromHandle(file, _O_RDWR);
  if (made.handle < 0) made.systemError = kNoDescriptorLeft;
  return made;
}

}  // namespace

int LastSystemError() noexcept { return static_cast<int>(::GetLastError()); }

NewFile CreateNewFile(const std::string& path) noexcept {
  // Shared for deleting only: a process that is asked to stop removes the
  // file while a conversion still writes it (the name goes when the last
  // handle closes, at the latest when the process ends).
  const NewFile made = OpenNew(path, FILE_SHARE_DELETE, FILE_ATTRIBUTE_NORMAL);
  if (made.systemError == kNoDescriptorLeft) RemoveFile(path);
  return made;
}

NewFile CreateScratchFile(const std::string& folder) {
  // The system removes the file when its last handle closes, also when the
  // program dies: nothing is left behind to clean up.
  return OpenNew(folder + UniqueFileName("lorvane-section-"), 0,
                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
}

bool WriteFileAt(int handle, std::string_view bytes, std::uint64_t offset) noexcept {
  return WriteHandle(HandleOf(handle), bytes.data(), bytes.size(), &offset);
}

std::int64_t ReadFileAt(int handle, std::span<char> buffer, std::uint64_t offset) noexcept {
  return ReadHandle(HandleOf(handle), buffer.data(), buffer.size(), &offset);
}

bool ResizeFile(int handle, std::uint64_t size) noexcept {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  return ::SetFileInformationByHandle(HandleOf(handle), FileEndOfFileInfo, &end, sizeof end) != 0;
}

bool CopyInSystem(int, int, std::uint64_t, std::uint64_t, std::uint64_t& copied) noexcept {
  // Windows copies whole files only, not between two open ones: every byte
  // goes through the caller's buffer.
  copied = 0;
  return true;
}

bool CloseFile(int handle) noexcept { return CloseDescriptor(handle); }

bool RenameOver(const std::string& from, const std::string& to) noexcept {
  try {
    return ::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING) != 0;
  } catch (...) {
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
}

FileProblem RenameProblem(int systemError, const std::string& to) noexcept {
  // Windows answers "access denied" when the document's name belongs to a
  // folder; the folder is the reason a user can act on, so it is named.
  if (systemError == ERROR_ACCESS_DENIED && FolderExists(to)) return FileProblem::Folder;
  return FileProblemOf(systemError);
}

}  // namespace lorvane::platform::detail
