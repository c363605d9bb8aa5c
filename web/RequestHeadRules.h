// The rules that a request head must keep before the server reads it at
// all: the strict reading of HTTP/1.1 message syntax that keeps two servers
// in a row (a proxy and this one) from reading one stream of bytes as
// different requests. Plain bytes in, a verdict out, so that the rules are
// tested without a socket.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::web {

// A request line and its header lines, CRLF after each and an empty line
// after them, fit into this many bytes.
inline constexpr std::size_t kRequestHeadBytes = 16 * 1024;

// Empty lines (CR LF) that a client may send before a request line: some
// send one after the request before, as HTTP allows. A few are skipped;
// more are no request.
inline constexpr std::size_t kLeadingEmptyLines = 4;

// Reads a request head as it arrives, line by line, and refuses it at the
// first line that breaks a rule:
// - the head starts with its request line, after at most
//   kLeadingEmptyLines empty lines, which are skipped; the method (up to
//   32 token characters) is judged as soon as it arrives, so that bytes
//   that are no request at all are refused before a line ends; each line
//   ends in CR LF, a CR or LF alone is refused;
// - the request line is a method, a target and a version "HTTP/d.d", a
//   single blank between them: an HTTP/0.9 request ("GET /x", no version)
//   is refused when its line ends, rather than waited on for a header
//   that never comes;
// - a header line that starts with a blank (obs-fold, a continuation of the
//   line before) is refused;
// - a header line without a name and ':', or with a blank or tab before it
//   ("Transfer-Encoding : chunked") is refused;
// - two Content-Length lines, or Content-Length and Transfer-Encoding
//   together, are refused (the length of the body would be ambiguous);
// - an HTTP/1.1 request without a Host line, or any with two, is refused;
// - a head that does not end within kRequestHeadBytes is refused: 414 when
//   its request line alone does not, else 431.
class RequestHeadRules {
 public:
  enum class Verdict {
    NeedMore,  // the head has not ended and no rule is broken so far
    Complete,  // the head ended, HeadLength() bytes, and keeps every rule
    Refused,   // a rule is broken: answer Status() and close
  };

  // Reads `received`, everything that has arrived of this request so far
  // (what the earlier calls saw, and more after it). Lines read before are
  // not read again. Once the verdict is Complete or Refused it stays.
  Verdict Read(std::string_view received);

  // The bytes of the head, the empty lines before it and its own empty
  // line included; 0 unless Complete.
  std::size_t HeadLength() const noexcept { return verdict_ == Verdict::Complete ? lineStart_ : 0; }

  // Where the request line starts: after the empty lines skipped so far.
  std::size_t RequestLineStart() const noexcept { return requestLineStart_; }

  // 400, 414 or 431 once Refused, and the reason in a few words.
  int Status() const noexcept { return status_; }
  std::string_view Reason() const noexcept { return reason_; }

 private:
  Verdict Refuse(int status, std::string_view reason);
  Verdict SkipEmptyLines(std::string_view received);
  Verdict ReadRequestLine(std::string_view line);
  Verdict ReadLine(std::string_view line);
  Verdict Finish();

  Verdict verdict_ = Verdict::NeedMore;
  std::size_t lineStart_ = 0;  // where the first line not read yet starts
  std::size_t requestLineStart_ = 0;
  bool requestLineRead_ = false;
  bool versionOnePointOne_ = false;
  int contentLengths_ = 0;
  int transferEncodings_ = 0;
  int hosts_ = 0;
  int status_ = 0;
  std::string_view reason_;
};

// The request target of a request to this site in origin form
// ("/path?query"). A target in origin form, or any other form that is no
// absolute URI, stands as it is (the site refuses what it cannot read). An
// absolute-form target ("http://host:port/path?query", as requests to a
// proxy carry it and as a server must accept it) gives its path and query,
// "/" for an empty path, when its host is one of `ownHosts` (names in any
// case, IPv6 addresses without brackets); any other host, a scheme other
// than http and https, or user information before the host gives nothing:
// this site is no proxy.
std::optional<std::string> OriginFormTarget(std::string_view target,
                                            const std::vector<std::string>& ownHosts);

// The host of an absolute URI ("http://Host:8280/x" -> "Host", "http://[::1]/"
// -> "::1"), or nothing when `uri` is no http or https URI with a host.
std::optional<std::string_view> HostOfAbsoluteUri(std::string_view uri) noexcept;

}  // namespace lorvane::web
