#include "web/AnswerCache.h"

namespace lorvane::web {

AnswerCache::AnswerCache(std::size_t maxEntries, std::size_t maxBytes)
    : maxEntries_(maxEntries), maxBytes_(maxBytes) {}

std::shared_ptr<const Answer> AnswerCache::Find(std::string_view key) {
  const std::lock_guard lock(mutex_);
  const auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, found->second);
  return found->second->Kept;
}

void AnswerCache::Keep(std::string key, std::shared_ptr<const Answer> answer) {
  const std::size_t size = answer->Body.size() + key.size();
  if (maxEntries_ == 0 || size > maxBytes_) return;
  const std::lock_guard lock(mutex_);
  if (const auto found = index_.find(key); found != index_.end()) {
    bytes_ -= found->second->Kept->Body.size() + found->second->Key.size();
    order_.erase(found->second);
    index_.erase(found);
  }
  while (!order_.empty() && (order_.size() >= maxEntries_ || bytes_ + size > maxBytes_))
    DropOldest();
  order_.push_front(Entry{std::move(key), std::move(answer)});
  // The index's key views the entry's own text, which a list never moves.
  index_.emplace(order_.front().Key, order_.begin());
  bytes_ += size;
}

void AnswerCache::DropOldest() {
  const Entry& oldest = order_.back();
  bytes_ -= oldest.Kept->Body.size() + oldest.Key.size();
  index_.erase(oldest.Key);
  order_.pop_back();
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
