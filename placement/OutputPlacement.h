// Where an output file may be written: next to its input when that folder
// accepts new files and the program runs from local storage, otherwise in the
// temporary folder.
#pragma once

#include <string>

#include "platform/FileSystem.h"

namespace lorvane::placement {

// The operating-system facts that output placement depends on. The real one
// asks the system; tests stand in their own.
class PlacementSystem {
 public:
  virtual ~PlacementSystem() = default;
  virtual std::string ProgramPath() const = 0;
  virtual platform::DriveType DriveTypeOf(const std::string& path) const = 0;
  virtual std::string TempFolder() const = 0;
  // Creates a new file under `probePath` and removes it again; true when the
  // creation succeeded.
  virtual bool ProbeCreate(const std::string& probePath) const = 0;
};

// The placement facts of the running program and this machine.
const PlacementSystem& SystemPlacement();

// The path under which a file wanted at `wantedPath` is to be written: the
// wanted path itself, or the temporary folder followed by its file name.
// Never fails; every doubt leads to the temporary folder.
std::string GetWritableFileName(const std::string& wantedPath,
                                const PlacementSystem& system = SystemPlacement());

// True when a new file could be created in `folder` (a folder text as cut from
// a path, with or without its trailing separator; empty means the current
// folder). Never touches an existing file and never fails.
bool IsDirectoryWritable(const std::string& folder,
                         const PlacementSystem& system = SystemPlacement());

}  // namespace lorvane::placement
