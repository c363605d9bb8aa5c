// The header picture on Windows, drawn at the window's scale.
#pragma once

#include <windows.h>

namespace lorvane::winapp {

// Starts the picture decoder for the life of the program's window.
class PictureDecoder {
 public:
  PictureDecoder();
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

 private:
  ULONG_PTR token_ = 0;
};

// The header picture that the program carries, drawn `width` x `height`
// pixels; null when it cannot be decoded. The caller owns the bitmap.
HBITMAP HeaderBitmap(int width, int height);

}  // namespace lorvane::winapp
