// A registry in memory that records what is asked of it, in order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RegistryKey.h"

namespace lorvane::options {

class FakeRegistry final : public platform::Registry {
 public:
  // A stored value: a number, or (when empty) a value of another type.
  std::map<std::string, std::optional<std::uint32_t>, std::less<>> Values;
  bool OpenFails = false;
  std::string FailingWrite;  // the name whose write fails
  // "open PATH", "exists NAME", "read NAME", "write NAME=N", "close".
  std::vector<std::string> Calls;

  std::unique_ptr<platform::RegistryKey> CreateKey(std::string_view path) noexcept override {
    Calls.push_back("open " + std::string(path));
    if (OpenFails) return nullptr;
    return std::make_unique<Key>(*this);
  }

 private:
  class Key final : public platform::RegistryKey {
   public:
    explicit Key(FakeRegistry& registry) : registry_(registry) {}

    bool ValueExists(std::string_view name) noexcept override {
      registry_.Calls.push_back("exists " + std::string(name));
      return registry_.Values.find(name) != registry_.Values.end();
    }
    std::optional<std::uint32_t> ReadDword(std::string_view name) noexcept override {
      registry_.Calls.push_back("read " + std::string(name));
      const auto found = registry_.Values.find(name);
      return found == registry_.Values.end() ? std::nullopt : found->second;
    }
    bool WriteDword(std::string_view name, std::uint32_t value) noexcept override {
      registry_.Calls.push_back("write " + std::string(name) + "=" + std::to_string(value));
      if (name == registry_.FailingWrite) return false;
      registry_.Values[std::string(name)] = value;
      return true;
    }
    bool Close() noexcept override {
      registry_.Calls.push_back("close");
      return true;
    }

   private:
    FakeRegistry& registry_;
  };
};

}  // namespace lorvane::options
