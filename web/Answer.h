// What the site answers to one request: a pure value that the server turns
// into an HTTP response, so that every address is tested without a socket.
#pragma once

#include <string>
#include <string_view>

namespace lorvane::web {

inline constexpr std::string_view kPngType = "image/png";
inline constexpr std::string_view kHtmlType = "text/html; charset=utf-8";
inline constexpr std::string_view kKmlType = "application/vnd.google-earth.kml+xml";
inline constexpr std::string_view kPlainType = "text/plain; charset=utf-8";

// How long a cache in front of the site may keep an answer. Pictures and map
// documents are pure functions of their query, so a copy never goes stale
// within a release; pages that describe the site may change with it.
inline constexpr std::string_view kKeepLong = "public, max-age=2592000";
inline constexpr std::string_view kKeepAnHour = "public, max-age=3600";
inline constexpr std::string_view kKeepNot = "no-store";

struct Answer {
  int Status = 200;
  std::string_view ContentType = kPlainType;
  std::string Body;
  // A strong entity tag in quotes, or empty when the answer has none.
  std::string ETag;
  std::string_view CacheControl = kKeepNot;
};

// A short plain-text answer, for errors and the health check; never cached.
Answer PlainAnswer(int status, std::string_view text);

// An answer of `body` that caches may keep for `cacheControl`, tagged with
// the entity tag of its bytes.
Answer KeptAnswer(std::string_view contentType, std::string body, std::string_view cacheControl);

// The entity tag of `body`: a 64-bit hash of its bytes in hex, quoted.
std::string EntityTag(std::string_view body);

// True when an If-None-Match header (a list of tags, weak ones included, or
// "*") names `etag`, so that the body need not be sent again.
bool IfNoneMatchHolds(std::string_view ifNoneMatch, std::string_view etag) noexcept;

}  // namespace lorvane::web
