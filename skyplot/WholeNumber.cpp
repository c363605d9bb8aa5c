#include "skyplot/WholeNumber.h"

#include <array>
#include <charconv>

#include "platform/AsciiText.h"

namespace lorvane::skyplot {

std::optional<std::int32_t> ReadWholeNumber(std::string_view text) noexcept {
  const std::size_t digitsStart = !text.empty() && text.front() == '-' ? 1 : 0;
  const std::size_t digits = text.size() - digitsStart;
  if (digits == 0 || digits > 10) return std::nullopt;
  for (std::size_t i = digitsStart; i < text.size(); ++i) {
    if (!platform::IsAsciiDigit(text[i])) return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void AppendWholeNumber(std::string& out, long long value) {
  std::array<char, 24> digits{};
  out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
}

}  // namespace lorvane::skyplot
