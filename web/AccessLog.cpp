#include "web/AccessLog.h"

#include <array>
#include <cstdio>
#include <mutex>

namespace lorvane::web {
namespace {

void AppendLogSafe(std::string& out, std::string_view text) {
  if (text.empty()) {
    out += '-';
    return;
  }
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 15];
    } else {
      out += c;
    }
  }
}

}  // namespace

std::string CommonLogLine(const LoggedRequest& request) {
  std::string line;
  AppendLogSafe(line, request.RemoteAddress);
  line += " - - [";
  std::tm utc{};
  gmtime_r(&request.When, &utc);
  std::array<char, 40> when{};
  const std::size_t written =
      std::strftime(when.data(), when.size(), "%d/%b/%Y:%H:%M:%S +0000", &utc);
  line.append(when.data(), written);
  line += "] \"";
  AppendLogSafe(line, request.Method);
  line += ' ';
  AppendLogSafe(line, request.Target);
  if (!request.Version.empty()) {
    line += ' ';
    AppendLogSafe(line, request.Version);
  }
  line += "\" ";
  line += std::to_string(request.Status);
  line += ' ';
  line += request.BodyBytes == 0 ? std::string("-") : std::to_string(request.BodyBytes);
  if (request.Refused > 0) line += " \"" + std::to_string(request.Refused) + " refused\"";
  return line;
}

RequestLineParts PartsOfRequestLine(std::string_view received) noexcept {
  // The empty lines that a client may send before a request are none of it.
  while (received.starts_with("\r\n")) received.remove_prefix(2);
  std::string_view line = received.substr(0, received.find_first_of("\r\n"));
  RequestLineParts parts;
  const auto cut = [&line] {
    const std::size_t blank = line.find(' ');
    const std::string_view part = line.substr(0, blank);
    line = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
    return part;
  };
  parts.Method = cut();
  parts.Target = cut();
  parts.Version = line;
  return parts;
}

void WriteAccessLogLine(const LoggedRequest& request) {
  static std::mutex writing;
  std::string line = CommonLogLine(request);
  line += '\n';
  const std::lock_guard lock(writing);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

std::optional<std::size_t> RefusalCounts::Refused(const std::string& client,
                                                  Clock::time_point now) {
  const auto [found, isNew] = clients_.try_emplace(client);
  Client& counts = found->second;
  ++counts.counted;
  if (!isNew && now - counts.lastLine < kLineEvery) return std::nullopt;
  counts.lastLine = now;
  return std::exchange(counts.counted, 0);
}

std::vector<std::pair<std::string, std::size_t>> RefusalCounts::Due(Clock::time_point now) {
  std::vector<std::pair<std::string, std::size_t>> due;
  for (auto client = clients_.begin(); client != clients_.end();) {
    Client& counts = client->second;
    if (now - counts.lastLine < kLineEvery) {
      ++client;
    } else if (counts.counted > 0) {
      due.emplace_back(client->first, std::exchange(counts.counted, 0));
      counts.lastLine = now;
      ++client;
    } else {
      client = clients_.erase(client);
    }
  }
  return due;
}

}  // namespace lorvane::web
