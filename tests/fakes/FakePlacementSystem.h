// A stand-in for the placement facts of the running program and machine.
#pragma once

#include <string>
#include <vector>

#include "placement/OutputPlacement.h"

namespace lorvane::fakes {

// Answers from its fields and records every question it is asked. The probe
// creates nothing; it answers `ProbeSucceeds` and notes the path it was given.
class FakePlacementSystem final : public placement::PlacementSystem {
 public:
  std::string ProgramPathValue = "/usr/bin/lorvane";
  platform::DriveType DriveTypeValue = platform::DriveType::Fixed;
  std::string TempFolderValue = "/fake-temp/";
  bool ProbeSucceeds = true;

  // The paths handed to DriveTypeOf and ProbeCreate, in call order.
  mutable std::vector<std::string> DriveTypeQueries;
  mutable std::vector<std::string> ProbePaths;

  std::string ProgramPath() const override;
  platform::DriveType DriveTypeOf(const std::string& path) const override;
  std::string TempFolder() const override;
  bool ProbeCreate(const std::string& probePath) const override;
};

}  // namespace lorvane::fakes
