/*
 * Picks the start log by the parameter count and by whether that one path is an existing regular
 * file.
 */
#include "app/StartFiles.h"

#include "platform/FileSystem.h"

namespace lorvane::app {

std::optional<std::string> StartLogFile(const std::vector<std::string>& parameters) {
  if (parameters.size() != 1 || !platform::RegularFileExists(parameters.front())) {
    return std::nullopt;
  }
  return parameters.front();
}

}  // namespace lorvane::app
