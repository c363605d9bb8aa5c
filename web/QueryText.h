// The query part of a request target ("Sat=1,5,45,120,38,&X=11.5"), cut into
// its parameters. Readers cut and never throw: what cannot be read is left
// out, and the address that asked for it decides what a missing value means.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lorvane::web {

// "%41%2C" -> "A,"; with `plusIsBlank` a '+' is a blank, as forms and
// browsers write queries. A '%' not followed by two hex digits makes the
// whole text unreadable. The result holds bytes: it may be any UTF-8 or none.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsBlank);

// A query's parameters, in their order, names and values percent-decoded.
class Query {
 public:
  // At most this many parameters are read and kept; the rest of a longer
  // query is ignored. No address of the site takes more than ten.
  static constexpr std::size_t kMaxParameters = 32;

  Query() = default;

  // Reads "name=value&name=value". A parameter without '=' has the empty
  // value; one whose name or value has a broken '%' escape is left out.
  static Query Read(std::string_view text);

  // The value of the first parameter named exactly `name`; nothing when
  // there is none.
  std::optional<std::string_view> Find(std::string_view name) const;

  // The value of `name`, or `fallback` when there is none.
  std::string_view ValueOr(std::string_view name, std::string_view fallback = {}) const;

 private:
  std::vector<std::pair<std::string, std::string>> parameters_;
};

}  // namespace lorvane::web
