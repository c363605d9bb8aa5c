// lorvane-web: the web site that Lorvane's documents link to.
#include <iostream>
#include <string>
#include <vector>

#include "lorvane/WebAddresses.h"
#include "platform/FileSystem.h"
#include "web/HttpServer.h"
#include "web/ServerCommandLine.h"
#include "web/Site.h"

namespace {

// The icons and the README lie in share/lorvane/web beside the program's
// bin folder: in the build tree and in an installed tree alike.
std::string FilesFolder() {
  const std::string program = lorvane::platform::ProgramPath();
  const std::size_t nameStart = lorvane::platform::FileNameStart(program);
  return program.substr(0, nameStart) + "../share/lorvane/web";
}

}  // namespace

int main(int argc, char** argv) {
  using lorvane::web::ServerCommandLine;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const ServerCommandLine command = lorvane::web::ReadServerCommandLine(arguments);
  switch (command.Do) {
    case ServerCommandLine::Action::ShowHelp:
      std::cout << lorvane::web::ServerUsageText();
      return 0;
    case ServerCommandLine::Action::ShowVersion:
      std::cout << "lorvane-web " << lorvane::kProgramVersion << '\n';
      return 0;
    case ServerCommandLine::Action::Refuse:
      std::cerr << "lorvane-web: " << command.Error << "\n\n" << lorvane::web::ServerUsageText();
      return 2;
    case ServerCommandLine::Action::Serve:
      break;
  }

  lorvane::web::SiteSettings settings;
  settings.TileHosts.emplace_back(lorvane::kTileServerHost);
  settings.TileHosts.insert(settings.TileHosts.end(), command.TileHosts.begin(),
                            command.TileHosts.end());
  settings.FilesFolder = FilesFolder();
  settings.OpenStreetMapSiteUrl = std::string(lorvane::kOpenStreetMapSiteUrl);
  settings.SourceUrl = std::string(lorvane::kSourceUrl);
  settings.Version = std::string(lorvane::kProgramVersion);
  settings.PictureCacheBytes = command.CacheMegabytes << 20;
  if (!lorvane::platform::FolderExists(settings.FilesFolder)) {
    std::cerr << "lorvane-web: the icons' folder " << settings.FilesFolder
              << " is missing; the icons will not be found\n";
  }
  lorvane::web::Site site(std::move(settings));
  return lorvane::web::ServeSite(site, command);
}
