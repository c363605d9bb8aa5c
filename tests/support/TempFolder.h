// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::support {

// Creates a new, empty folder under the system's temporary folder (as
// platform::TempFolder names it at construction) and removes it recursively
// when it goes out of scope. Throws std::runtime_error when no folder can be
// created.
class ScopedTempFolder {
 public:
  ScopedTempFolder();
  ~ScopedTempFolder();
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

  // The folder's path, ending in a path separator, so that a name can be
  // appended directly.
  const std::string& Path() const { return path_; }

  // Writes `bytes` into the file `name` (which may hold subfolders that
  // already exist) in this folder, replacing any earlier content, and returns
  // the file's full path. Throws std::runtime_error when it cannot.
  std::string WriteFile(std::string_view name, std::string_view bytes) const;

  // The names of the entries directly in this folder (files, folders and
  // anything else), sorted; a way to see what a test left behind.
  std::vector<std::string> Names() const;

  // Whether a name in this folder starts with `prefix`: a temporary file
  // that a program has made here, for one.
  bool HasNameStartingWith(std::string_view prefix) const;

 private:
  std::string path_;
};

// The path of the UTF-8 text `utf8`: paths are UTF-8 throughout the program,
// and the system's own form (wide on Windows) is made from that.
std::filesystem::path PathOf(const std::string& utf8);

// The whole content of the file at `path`; throws std::runtime_error when it
// cannot be read.
std::string ReadFileBytes(const std::string& path);

}  // namespace lorvane::support
