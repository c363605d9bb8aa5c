// The pictures that the program carries inside itself (made from the SVG
// sources in app/resources).
#pragma once

#include <cstddef>

namespace lorvane::app {

// The bytes of one PNG file.
struct EmbeddedPicture {
  const unsigned char* Data;
  std::size_t Size;
};

// The header picture of the window, 759 x 215, 24 bits per pixel.
EmbeddedPicture HeaderPicture() noexcept;

// The program icon at 16, 32 and 48 pixels, smallest first.
EmbeddedPicture ProgramIcon(std::size_t index) noexcept;
inline constexpr std::size_t kProgramIconCount = 3;

}  // namespace lorvane::app
