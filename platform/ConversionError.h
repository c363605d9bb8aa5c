// The one error type that a conversion lets out to its caller.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace lorvane::platform {

// Which file a failure concerns: the log being read or the document being
// written (its scratch files included). None for a failure of no file.
enum class FileRole : std::uint8_t { None, Log, Document };

// What went wrong with that file, as far as the system says.
enum class FileProblem : std::uint8_t {
  Unknown,
  Missing,
  Folder,
  NoPermission,
  DiskFull,
  TooLarge,
  InUse,
};

// A failure that ends a conversion: a file that cannot be opened, read,
// created or written, or a value that a converter cannot do without. The
// window and the command-line tool turn it into their fixed messages, and
// the file's role and problem, when known, into the reason shown with them;
// `what()` says in plain words what went wrong.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(const std::string& what, FileRole role = FileRole::None,
                           FileProblem problem = FileProblem::Unknown)
      : std::runtime_error(what), role_(role), problem_(problem) {}

  FileRole Role() const noexcept { return role_; }
  FileProblem Problem() const noexcept { return problem_; }

 private:
  FileRole role_;
  FileProblem problem_;
};

// What a system error number (errno, or GetLastError on Windows) says of a
// file.
FileProblem FileProblemOf(int systemError) noexcept;

// The system's own text for `systemError`.
std::string SystemErrorText(int systemError);

// The failure of `role`'s file that `what` describes, with the system's
// text for `systemError` and the problem it stands for.
ConversionError FileError(const std::string& what, FileRole role, int systemError);

}  // namespace lorvane::platform
