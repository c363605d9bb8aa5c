#include "options/OptionsStore.h"

#include <memory>

namespace lorvane::options {

void LoadOptions(ConversionOptions& options, platform::Registry& registry) noexcept {
  const std::unique_ptr<platform::RegistryKey> key = registry.CreateKey(kOptionsKeyPath);
  if (!key) return;
  for (const OptionField& option : kOptionFields) {
    if (!key->ValueExists(option.Name)) continue;
    const std::optional<std::uint32_t> value = key->ReadDword(option.Name);
    if (!value) break;
    options.*(option.Field) = *value != 0;
  }
  key->Close();
}

void LoadOptions(ConversionOptions& options) noexcept {
  platform::CurrentUserRegistry registry;
  LoadOptions(options, registry);
}

void SaveOptions(const ConversionOptions& options, platform::Registry& registry) noexcept {
  const std::unique_ptr<platform::RegistryKey> key = registry.CreateKey(kOptionsKeyPath);
  if (!key) return;
  for (const OptionField& option : kOptionFields) {
    if (!key->WriteDword(option.Name, options.*(option.Field) ? 1 : 0)) break;
  }
  key->Close();
}

void SaveOptions(const ConversionOptions& options) noexcept {
  platform::CurrentUserRegistry registry;
  SaveOptions(options, registry);
}

}  // namespace lorvane::options
