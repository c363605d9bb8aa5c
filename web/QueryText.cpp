#include "web/QueryText.h"

#include "platform/AsciiText.h"

namespace lorvane::web {
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsBlank) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' && plusIsBlank) {
      decoded += ' ';
    } else if (c != '%') {
      decoded += c;
    } else {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = platform::HexDigitValue(text[i + 1]);
      const int low = platform::HexDigitValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    }
  }
  return decoded;
}

Query Query::Read(std::string_view text) {
  Query query;
  while (!text.empty() && query.parameters_.size() < kMaxParameters) {
    const std::size_t end = text.find('&');
    const std::string_view piece = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (piece.empty()) continue;
    const std::size_t equals = piece.find('=');
    auto name = PercentDecode(piece.substr(0, equals), true);
    auto value = equals == std::string_view::npos ? std::optional<std::string>(std::string{})
                                                  : PercentDecode(piece.substr(equals + 1), true);
    if (!name || !value) continue;
    query.parameters_.emplace_back(std::move(*name), std::move(*value));
  }
  return query;
}

std::optional<std::string_view> Query::Find(std::string_view name) const {
  for (const auto& [parameterName, value] : parameters_) {
    if (parameterName == name) return std::string_view(value);
  }
  return std::nullopt;
}

std::string_view Query::ValueOr(std::string_view name, std::string_view fallback) const {
  const auto value = Find(name);
  return value ? *value : fallback;
}

}  // namespace lorvane::web
