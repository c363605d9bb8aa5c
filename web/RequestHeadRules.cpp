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

// "HTTP/1.1": the name, a digit, a dot and a digit.
bool IsHttpVersion(std::string_view version) {
  return version.size() == 8 && version.starts_with("HTTP/") &&
         platform::IsAsciiDigit(version[5]) && version[6] == '.' &&
         platform::IsAsciiDigit(version[7]);
}

// "http:", "coap+tcp:": the scheme of an absolute URI, a letter first.
bool StartsWithScheme(std::string_view target) {
  const std::size_t colon = target.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view scheme = target.substr(0, colon);
  const auto isSchemeChar = [](char c) {
    return platform::IsAsciiLetterOrDigit(c) || c == '+' || c == '-' || c == '.';
  };
  return !platform::IsAsciiDigit(scheme.front()) && scheme.front() != '+' &&
         scheme.front() != '-' && scheme.front() != '.' &&
         std::all_of(scheme.begin(), scheme.end(), isSchemeChar);
}

// The authority of an http or https URI ("host:port" after "//"), or
// nothing for any other.
std::optional<std::string_view> AuthorityOf(std::string_view uri) {
  const std::size_t colon = uri.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = uri.substr(0, colon);
  if (!platform::EqualIgnoringCase(scheme, "http") && !platform::EqualIgnoringCase(scheme, "https"))
    return std::nullopt;
  std::string_view rest = uri.substr(colon + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);
  return rest.substr(0, rest.find_first_of("/?#"));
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
    if (SkipEmptyLines(received) != Verdict::NeedMore) return verdict_;
    // What is no request (a TLS hello, say) is told by its first bytes,
    // before its line ends, if it ever does.
    const std::string_view start = received.substr(requestLineStart_);
    if (start.empty() || start == "\r") return verdict_;
    const std::size_t methodEnd = start.find_first_of(" \r\n");
    const std::string_view method = start.substr(0, methodEnd);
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
    if (requestLineRead_) {
      ReadLine(line);
    } else {
      ReadRequestLine(line);
    }
  }
  return verdict_;
}

// Skips the empty lines that have arrived before the request line; a CR
// alone at the end may be the start of one more.
RequestHeadRules::Verdict RequestHeadRules::SkipEmptyLines(std::string_view received) {
  while (received.substr(lineStart_).starts_with("\r\n")) {
    if (lineStart_ >= 2 * kLeadingEmptyLines) {
      return Refuse(400, "The request does not start with its request line.");
    }
    lineStart_ += 2;
  }
  requestLineStart_ = lineStart_;
  return verdict_;
}

// "GET /x HTTP/1.1": a method, a target and a version, one blank between
// them. A line without a version is an HTTP/0.9 request, whose client
// waits for an answer without sending any header.
RequestHeadRules::Verdict RequestHeadRules::ReadRequestLine(std::string_view line) {
  requestLineRead_ = true;
  const std::size_t firstBlank = line.find(' ');
  const std::size_t lastBlank = line.rfind(' ');
  if (firstBlank == std::string_view::npos || firstBlank == lastBlank) {
    return Refuse(400, "The request line has no HTTP version: this site speaks HTTP/1.1 and 1.0.");
  }
  const std::string_view target = line.substr(firstBlank + 1, lastBlank - firstBlank - 1);
  const std::string_view version = line.substr(lastBlank + 1);
  if (target.empty() || target.find(' ') != std::string_view::npos || !IsHttpVersion(version)) {
    return Refuse(400, "The request line is not a method, a target and a version.");
  }
  versionOnePointOne_ = version == "HTTP/1.1";
  return verdict_;
}

RequestHeadRules::Verdict RequestHeadRules::ReadLine(std::string_view line) {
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

std::optional<std::string_view> HostOfAbsoluteUri(std::string_view uri) noexcept {
  const std::optional<std::string_view> authority = AuthorityOf(uri);
  // User information ("user:secret@") has no place in an http URI.
  if (!authority || authority->find('@') != std::string_view::npos) return std::nullopt;
  std::string_view host = *authority;
  std::string_view port;
  if (host.starts_with('[')) {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    port = host.substr(close + 1);
    host = host.substr(1, close - 1);
  } else {
    const std::size_t colon = host.find(':');
    port = colon == std::string_view::npos ? std::string_view{} : host.substr(colon);
    host = host.substr(0, colon);
  }
  if (host.empty()) return std::nullopt;
  if (!port.empty() &&
      (port.front() != ':' || !std::all_of(port.begin() + 1, port.end(), platform::IsAsciiDigit))) {
    return std::nullopt;
  }
  return host;
}

std::optional<std::string> OriginFormTarget(std::string_view target,
                                            const std::vector<std::string>& ownHosts) {
  if (target.starts_with('/') || !StartsWithScheme(target)) return std::string(target);
  const std::optional<std::string_view> host = HostOfAbsoluteUri(target);
  if (!host || std::none_of(ownHosts.begin(), ownHosts.end(), [&](const std::string& own) {
        return platform::EqualIgnoringCase(*host, own);
      })) {
    return std::nullopt;
  }
  const std::string_view afterScheme = target.substr(target.find(':') + 3);
  const std::string_view pathAndQuery = afterScheme.substr(
      std::min(afterScheme.size(), afterScheme.find_first_of("/?#")));
  if (pathAndQuery.starts_with('/')) return std::string(pathAndQuery);
  return "/" + std::string(pathAndQuery);
}

}  // namespace lorvane::web
