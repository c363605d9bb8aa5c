#include "web/Answer.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/AsciiText.h"

namespace lorvane::web {

Answer PlainAnswer(int status, std::string_view text) {
  Answer answer;
  answer.Status = status;
  answer.Body = std::string(text) + "\n";
  return answer;
}

Answer KeptAnswer(std::string_view contentType, std::string body, std::string_view cacheControl) {
  Answer answer;
  answer.ContentType = contentType;
  answer.ETag = EntityTag(body);
  answer.Body = std::move(body);
  answer.CacheControl = cacheControl;
  return answer;
}

// FNV-1a taken eight bytes at a time: a tag only has to change with the
// bytes, and a byte at a time would cost as much as writing a map document.
std::string EntityTag(std::string_view body) {
  constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t hash = 14695981039346656037ull;
  std::size_t at = 0;
  for (; at + 8 <= body.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, body.data() + at, 8);
    hash = (hash ^ word) * kPrime;
  }
  for (; at < body.size(); ++at) hash = (hash ^ static_cast<unsigned char>(body[at])) * kPrime;
  hash ^= body.size();
  hash *= kPrime;
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  std::string tag(18, '"');
  for (int i = 16; i >= 1; --i, hash >>= 4)
    tag[static_cast<std::size_t>(i)] = kHexDigits[hash & 15];
  return tag;
}

bool IfNoneMatchHolds(std::string_view ifNoneMatch, std::string_view etag) noexcept {
  if (etag.empty()) return false;
  while (!ifNoneMatch.empty()) {
    const std::size_t comma = ifNoneMatch.find(',');
    std::string_view tag = ifNoneMatch.substr(0, comma);
    ifNoneMatch =
        comma == std::string_view::npos ? std::string_view{} : ifNoneMatch.substr(comma + 1);
    tag = platform::TrimBlanks(tag);
    // A weak comparison, as for GET: W/"x" matches "x".
    if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
    if (tag == "*" || tag == etag) return true;
  }
  return false;
}

}  // namespace lorvane::web
