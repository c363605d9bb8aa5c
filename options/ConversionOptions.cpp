#include "options/ConversionOptions.h"

namespace lorvane::options {

const OptionField* FindOptionField(std::string_view name) noexcept {
  for (const auto& option : kOptionFields) {
    if (option.Name == name) return &option;
  }
  return nullptr;
}

}  // namespace lorvane::options
