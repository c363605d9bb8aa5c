#include "web/AnswerCache.h"

#include <utility>

namespace lorvane::web {
namespace {

// What the allocator adds to each block it hands out (its size word and
// rounding), on a 64-bit system.
constexpr std::size_t kAllocationBytes = 16;

}  // namespace

AnswerCache::AnswerCache(std::size_t maxBytes) : maxBytes_(maxBytes) {}

// The blocks of an entry: its list node, its index node and the index's
// bucket, the answer with its shared count, and the texts of the key, the
// body and the tag, each as large as what holds it, not just its letters.
std::size_t AnswerCache::EntryBytes(std::string_view key, const Answer& answer) noexcept {
  constexpr std::size_t kListNode = sizeof(Entry) + 2 * sizeof(void*);
  constexpr std::size_t kIndexNode =
      sizeof(std::pair<const std::string_view, Order::iterator>) + 3 * sizeof(void*);
  constexpr std::size_t kSharedAnswer = sizeof(Answer) + 2 * sizeof(long);
  constexpr std::size_t kBlocks = 6;  // node, node, answer, key, body, tag
  return kListNode + kIndexNode + kSharedAnswer + kBlocks * kAllocationBytes + key.size() +
         answer.Body.capacity() + answer.ETag.capacity();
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
