// The last pictures drawn, kept so that a position's pop-up, opened again or
// by the next viewer, costs a lookup rather than a drawing. Bounded by bytes,
// so the server's memory stays flat however many distinct lists arrive, and
// a document's hundreds of pictures all stay while its viewers look at them.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "web/Answer.h"

namespace lorvane::web {

class AnswerCache {
 public:
  // Keeps answers that take at most `maxBytes` in all (EntryBytes each); the
  // answer used longest ago goes first. Zero bytes keep nothing.
  explicit AnswerCache(std::size_t maxBytes);

  // The answer kept under `key`, or nothing.
  std::shared_ptr<const Answer> Find(std::string_view key);

  // Keeps `answer` under `key` (replacing what was there) unless it alone is
  // larger than the whole cache.
  void Keep(std::string key, std::shared_ptr<const Answer> answer);

  // What an entry costs: its key, body and tag as allocated, and the
  // bookkeeping around them, so that many small entries are bounded as well
  // as a few large ones and the figure is what the entry holds of memory.
  static std::size_t EntryBytes(std::string_view key, const Answer& answer) noexcept;

  std::size_t Entries() const;
  std::size_t Bytes() const;

 private:
  struct Entry {
    std::string Key;
    std::shared_ptr<const Answer> Kept;
  };
  using Order = std::list<Entry>;

  void Forget(Order::iterator entry);

  const std::size_t maxBytes_;
  mutable std::mutex mutex_;
  Order order_;  // most recently used first
  std::unordered_map<std::string_view, Order::iterator> index_;
  std::size_t bytes_ = 0;
};

}  // namespace lorvane::web
