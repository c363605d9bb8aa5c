#include "web/AnswerCache.h"

namespace lorvane::web {
namespace {

// A list node, an index node, the answer and its shared count: about this
// much besides the texts.
constexpr std::size_t kEntryBookkeepingBytes = 256;

}  // namespace

AnswerCache::AnswerCache(std::size_t maxBytes) : maxBytes_(maxBytes) {}

std::size_t AnswerCache::EntryBytes(std::string_view key, const Answer& answer) noexcept {
  return kEntryBookkeepingBytes + key.size() + answer.Body.size() + answer.ETag.size();
}

std::shared_ptr<const Answer> AnswerCache::Find(std::string_view key) {
  const std::lock_guard lock(mutex_);
  const auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, found->second);
  return found->second->Kept;
}

void AnswerCache::Keep(std::string key, std::shared_ptr<const Answer> answer) {
  const std::size_t size = EntryBytes(key, *answer);
  if (size > maxBytes_) return;
  const std::lock_guard lock(mutex_);
  if (const auto found = index_.find(key); found != index_.end()) Forget(found->second);
  while (!order_.empty() && bytes_ + size > maxBytes_) Forget(std::prev(order_.end()));
  order_.push_front(Entry{std::move(key), std::move(answer)});
  // The index's key views the entry's own text, which a list never moves.
  index_.emplace(order_.front().Key, order_.begin());
  bytes_ += size;
}

void AnswerCache::Forget(Order::iterator entry) {
  bytes_ -= EntryBytes(entry->Key, *entry->Kept);
  index_.erase(entry->Key);
  order_.erase(entry);
}

std::size_t AnswerCache::Entries() const {
  const std::lock_guard lock(mutex_);
  return order_.size();
}

std::size_t AnswerCache::Bytes() const {
  const std::lock_guard lock(mutex_);
  return bytes_;
}

}  // namespace lorvane::web
