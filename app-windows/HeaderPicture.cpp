// GDI+, which every Windows has, decodes the PNG that the program carries
// and scales it; the Linux window draws the same bytes.
#include "app-windows/HeaderPicture.h"

// windows.h first: the other Windows headers rely on its types.
#include <windows.h>

#include <objidl.h>
#include <shlwapi.h>

#include <algorithm>

// GDI+'s headers expect min and max in scope.
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <memory>

#include "app/Resources.h"

namespace lorvane::winapp {

PictureDecoder::PictureDecoder() {
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token_, &input, nullptr);
}

PictureDecoder::~PictureDecoder() {
  if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
}

HBITMAP HeaderBitmap(int width, int height) {
  const app::EmbeddedPicture picture = app::HeaderPicture();
  IStream* stream = ::SHCreateMemStream(picture.Data, static_cast<UINT>(picture.Size));
  if (stream == nullptr) return nullptr;
  HBITMAP bitmap = nullptr;
  {
    Gdiplus::Bitmap source(stream);
    if (source.GetLastStatus() == Gdiplus::Ok) {
      Gdiplus::Bitmap scaled(width, height, PixelFormat24bppRGB);
      {
        Gdiplus::Graphics graphics(&scaled);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.DrawImage(&source, 0, 0, width, height);
      }
      scaled.GetHBITMAP(Gdiplus::Color(0, 0, 0), &bitmap);
    }
  }
  stream->Release();
  return bitmap;
}

}  // namespace lorvane::winapp
