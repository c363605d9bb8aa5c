// The last pictures drawn, kept so that a position's pop-up, opened again or
// by the next viewer, costs a lookup rather than a drawing. Bounded, so the
// server's memory stays flat however many distinct lists arrive.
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
  // Keeps at most `maxEntries` answers whose bodies add up to at most
  // `maxBytes`; the answer used longest ago goes first. Zero entries keep
  // nothing.
  AnswerCache(std::size_t maxEntries, std::size_t maxBytes);

  // The answer kept under `key`, or nothing.
  std::shared_ptr<const Answer> Find(std::string_view key);

  // Keeps `answer` under `key` (replacing what was there) unless it alone is
  // larger than the whole cache.
  void Keep(std::string key, std::shared_ptr<const Answer> answer);

  std::size_t Entries() const;
  std::size_t Bytes() const;

 private:
  struct Entry {
    std::string Key;
    std::shared_ptr<const Answer> Kept;
  };
  using Order = std::list<Entry>;

  void DropOldest();

  const std::size_t maxEntries_;
  const std::size_t maxBytes_;
  mutable std::mutex mutex_;
  Order order_;  // most recently used first
  std::unordered_map<std::string_view, Order::iterator> index_;
  std::size_t bytes_ = 0;
};

}  // namespace lorvane::web
