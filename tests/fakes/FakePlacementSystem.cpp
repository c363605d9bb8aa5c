// A stand-in for the placement facts of the running program and machine.
#include "fakes/FakePlacementSystem.h"

namespace lorvane::fakes {

std::string FakePlacementSystem::ProgramPath() const { return ProgramPathValue; }

platform::DriveType FakePlacementSystem::DriveTypeOf(const std::string& path) const {
  DriveTypeQueries.push_back(path);
  return DriveTypeValue;
}

std::string FakePlacementSystem::TempFolder() const { return TempFolderValue; }

bool FakePlacementSystem::ProbeCreate(const std::string& probePath) const {
  ProbePaths.push_back(probePath);
  return ProbeSucceeds;
}

}  // namespace lorvane::fakes
