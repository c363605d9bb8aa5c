#include "web/RequestHeadRules.h"

#include <algorithm>

#include "platform/AsciiText.h"

namespace lorvane::web {
namespace {

// No method of HTTP or its extensions is longer.
constexpr std::size_t kLongestMethod = 32;

// The characters of a token: a method, a header name.
bool IsTokenChar(char c) {
  return platform::IsAsciiLetterOrDigit(c) ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

}  // namespace

RequestHeadRules::Verdict RequestHeadRules::Refuse(int status, std::string_view reason) {
  status_ = status;
  reason_ = reason;
  verdict_ = Verdict::Refused;
  return verdict_;
}

RequestHeadRules::Verdict RequestHeadRules::Read(std::string_view received) {
  if (!requestLineRead_ && verdict_ == Verdict::NeedMore) {
    // What is no request (a TLS hello, say) is told by its first bytes,
    // before its line ends, if it ever does.
    const std::size_t methodEnd = received.find_first_of(" \r\n");
    const std::string_view method = received.substr(0, methodEnd);
    if (methodEnd == 0 || method.size() > kLongestMethod ||
        !std::all_of(method.begin(), method.end(), IsTokenChar)) {
      return Refuse(400, "The request does not start with a method.");
    }
  }
  while (verdict_ == Verdict::NeedMore) {
    const std::size_t lineEnd = received.find('\n', lineStart_);
    if (lineEnd == std::string_view::npos || lineEnd >= kRequestHeadBytes) {
      if (received.size() < kRequestHeadBytes) return verdict_;
      return requestLineRead_ ? Refuse(431, "The request's header lines are too long.")
                              : Refuse(414, "The request line is too long.");
    }
    if (lineEnd == lineStart_ || received[lineEnd - 1] != '\r') {
      return Refuse(400, "A line of the request does not end in CR LF.");
    }
    const std::string_view line = received.substr(lineStart_, lineEnd - 1 - lineStart_);
    lineStart_ = lineEnd + 1;
    if (line.find('\r') != std::string_view::npos) {
      return Refuse(400, "The request holds a CR that ends no line.");
    }
    ReadLine(line);
  }
  return verdict_;
}

RequestHeadRules::Verdict RequestHeadRules::ReadLine(std::string_view line) {
  if (!requestLineRead_) {
    if (line.empty()) return Refuse(400, "The request does not start with its request line.");
    requestLineRead_ = true;
    const std::size_t lastBlank = line.rfind(' ');
    versionOnePointOne_ =
        lastBlank != std::string_view::npos && line.substr(lastBlank + 1) == "HTTP/1.1";
    return verdict_;
  }
  if (line.empty()) return Finish();
  if (line.front() == ' ' || line.front() == '\t') {
    return Refuse(400, "A header line continues the one before it (obs-fold).");
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return Refuse(400, "A header line has no ':'.");
  const std::string_view name = line.substr(0, colon);
  if (name.empty()) return Refuse(400, "A header line has no name.");
  if (name.back() == ' ' || name.back() == '\t') {
    return Refuse(400, "A header name is followed by a blank before its ':'.");
  }
  if (platform::EqualIgnoringCase(name, "Content-Length")) ++contentLengths_;
  if (platform::EqualIgnoringCase(name, "Transfer-Encoding")) ++transferEncodings_;
  if (platform::EqualIgnoringCase(name, "Host")) ++hosts_;
  return verdict_;
}

RequestHeadRules::Verdict RequestHeadRules::Finish() {
  if (contentLengths_ > 1) return Refuse(400, "The request has two Content-Length lines.");
  if (contentLengths_ > 0 && transferEncodings_ > 0) {
    return Refuse(400, "The request has both Content-Length and Transfer-Encoding.");
  }
  if (hosts_ > 1) return Refuse(400, "The request has two Host lines.");
  if (hosts_ == 0 && versionOnePointOne_)
    return Refuse(400, "An HTTP/1.1 request needs a Host line.");
  verdict_ = Verdict::Complete;
  return verdict_;
}

}  // namespace lorvane::web
