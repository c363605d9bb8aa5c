// The rules that a request head must keep before the server reads it at
// all: the strict reading of HTTP/1.1 message syntax that keeps two servers
// in a row (a proxy and this one) from reading one stream of bytes as
// different requests. Plain bytes in, a verdict out, so that the rules are
// tested without a socket.
#pragma once

#include <cstddef>
#include <string_view>

namespace lorvane::web {

// A request line and its header lines, CRLF after each and an empty line
// after them, fit into this many bytes.
inline constexpr std::size_t kRequestHeadBytes = 16 * 1024;

// Reads a request head as it arrives, line by line, and refuses it at the
// first line that breaks a rule:
// - the head starts with its request line, whose method (up to 32 token
//   characters) is judged as soon as it arrives, so that bytes that are no
//   request at all are refused before a line ends; each line ends in CR
//   LF, a CR or LF alone is refused;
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

  // The bytes of the head, its empty line included; 0 unless Complete.
  std::size_t HeadLength() const noexcept { return verdict_ == Verdict::Complete ? lineStart_ : 0; }

  // 400, 414 or 431 once Refused, and the reason in a few words.
  int Status() const noexcept { return status_; }
  std::string_view Reason() const noexcept { return reason_; }

 private:
  Verdict Refuse(int status, std::string_view reason);
  Verdict ReadLine(std::string_view line);
  Verdict Finish();

  Verdict verdict_ = Verdict::NeedMore;
  std::size_t lineStart_ = 0;  // where the first line not read yet starts
  bool requestLineRead_ = false;
  bool versionOnePointOne_ = false;
  int contentLengths_ = 0;
  int transferEncodings_ = 0;
  int hosts_ = 0;
  int status_ = 0;
  std::string_view reason_;
};

}  // namespace lorvane::web
