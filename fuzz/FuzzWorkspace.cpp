#include "fuzz/FuzzWorkspace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/FileSystem.h"

namespace lorvane::fuzz {

namespace fs = std::filesystem;

FuzzWorkspace::FuzzWorkspace(std::string logName) {
  const std::string base = platform::TempFolder();
  for (int attempt = 0; attempt < 16 && folder_.empty(); ++attempt) {
    const std::string candidate = base + platform::UniqueFileName("lorvane-fuzz-");
    std::error_code error;
    if (fs::create_directory(candidate, error)) folder_ = candidate + "/";
  }
  if (folder_.empty()) Fail("cannot create a folder under " + base);
  logPath_ = folder_ + logName;
}

FuzzWorkspace::~FuzzWorkspace() {
  std::error_code error;
  fs::remove_all(folder_, error);
}

void FuzzWorkspace::WriteLog(std::span<const std::uint8_t> bytes) const {
  WriteWholeFile(logPath_,
                 std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::string> FuzzWorkspace::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) Fail("cannot write " + path);
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "\nfuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace lorvane::fuzz
