// A fresh folder for one test, removed with everything in it afterwards.
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "platform/FileSystem.h"

namespace lorvane::support {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

namespace {

std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

ScopedTempFolder::ScopedTempFolder() {
  const std::string base = platform::TempFolder();
  // A name left behind by a crashed run can collide; try a few others.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string candidate = base + platform::UniqueFileName("lorvane-test-");
    std::error_code error;
    if (fs::create_directory(PathOf(candidate), error)) {
      path_ = candidate + platform::PreferredSeparator();
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder under " + base);
}

ScopedTempFolder::~ScopedTempFolder() {
  std::error_code error;
  // A test that took the rights away must not make the folder outlive it.
  fs::permissions(PathOf(path_), fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(PathOf(path_), error);
}

std::string ScopedTempFolder::WriteFile(std::string_view name, std::string_view bytes) const {
  const std::string filePath = path_ + std::string(name);
  std::ofstream out(PathOf(filePath), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + filePath);
  return filePath;
}

std::vector<std::string> ScopedTempFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(PathOf(path_))) {
    names.push_back(Utf8Of(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool ScopedTempFolder::HasNameStartingWith(std::string_view prefix) const {
  for (const std::string& name : Names()) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace lorvane::support
