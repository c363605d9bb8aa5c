/*
 * Keeps the live paths in one list under one mutex, so that making, settling and the final removal
 * never interleave; once RemoveAll has set removed_, Create and Settle refuse for good and the
 * list stays empty.
 */
#include "platform/TemporaryFiles.h"

#include <algorithm>
#include <utility>

#include "platform/FileSystem.h"

namespace lorvane::platform {

bool TemporaryFiles::Create(const std::string& path, const std::function<bool()>& create) {
  // Room and copy first: a file made must never go unnoted for want of
  // memory.
  std::string noted = path;
  std::lock_guard lock(mutex_);
  if (removed_) return false;
  // Reserving before `create` runs means the push_back below cannot throw after the file exists.
  paths_.reserve(paths_.size() + 1);
  if (!create()) return false;
  paths_.push_back(std::move(noted));
  return true;
}

bool TemporaryFiles::Settle(const std::string& path, const std::function<void()>& settle) {
  std::lock_guard lock(mutex_);
  if (removed_) return false;
  settle();
  const auto found = std::find(paths_.begin(), paths_.end(), path);
  // A path that was never noted is passed over; of a path noted twice only the first entry is
  // forgotten.
  if (found != paths_.end()) paths_.erase(found);
  return true;
}

void TemporaryFiles::RemoveAll() noexcept {
  std::lock_guard lock(mutex_);
  removed_ = true;
  for (const std::string& path : paths_) RemoveFile(path);
  paths_.clear();
}

std::size_t TemporaryFiles::Count() const {
  std::lock_guard lock(mutex_);
  return paths_.size();
}

TemporaryFiles& LiveTemporaryFiles() noexcept {
  static TemporaryFiles files;
  return files;
}

}  // namespace lorvane::platform
