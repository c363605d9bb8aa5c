/*
 * Pairs each embedded PNG array with its size for callers, so the pictures come from the program
 * itself rather than from disk.
 */
#include "app/Resources.h"

namespace lorvane::app {

// Defined in the source that the build generates from app/resources.
extern const unsigned char HeaderPictureData[];
extern const std::size_t HeaderPictureSize;
extern const unsigned char Icon16Data[];
extern const std::size_t Icon16Size;
extern const unsigned char Icon32Data[];
extern const std::size_t Icon32Size;
extern const unsigned char Icon48Data[];
extern const std::size_t Icon48Size;

EmbeddedPicture HeaderPicture() noexcept { return {HeaderPictureData, HeaderPictureSize}; }

EmbeddedPicture ProgramIcon(std::size_t index) noexcept {
  switch (index) {
    case 0:
      return {Icon16Data, Icon16Size};
    case 1:
      return {Icon32Data, Icon32Size};
    // Any index from 2 up, out-of-range ones included, gives the 48-pixel icon.
    default:
      return {Icon48Data, Icon48Size};
  }
}

}  // namespace lorvane::app
