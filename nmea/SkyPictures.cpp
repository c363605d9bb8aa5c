#include "nmea/SkyPictures.h"

#include <new>
#include <utility>

#include "nmea/PictureAddresses.h"
#include "platform/ConversionError.h"
#include "skyplot/PictureKey.h"
#include "skyplot/SkyPlotCanvas.h"
#include "skyplot/SkyPlotLayout.h"

namespace lorvane::nmea {
namespace {

constexpr std::string_view kSkyFolder = "sky/";

// Pictures queued beyond this wait for the drawing: a long log's many new
// skies then cost a few dozen pictures of memory, not thousands.
constexpr std::size_t kMostQueued = 64;

}  // namespace

SkyPictures::SkyPictures(PictureSink sink, unsigned drawingThreads)
    : sink_(std::move(sink)), threadCount_(drawingThreads) {}

SkyPictures::~SkyPictures() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

const std::string& SkyPictures::PathFor(std::string_view satelliteList) {
  std::vector<skyplot::SkySatellite> satellites = skyplot::ReadSatelliteList(satelliteList);
  const std::uint64_t hash =
      skyplot::PictureHash(skyplot::DrawnMarksText(skyplot::LayOutSkyPlot(satellites)));
  const std::string name = std::string(kSkyFolder) + skyplot::PictureKey(hash) + ".png";
  path_ = std::string(kArchivePictureFolder) + name;
  if (shown_.insert(hash).second) Queue(name, std::move(satellites));
  HandOverDrawn(false);
  return path_;
}

void SkyPictures::Queue(std::string name, std::vector<skyplot::SkySatellite> satellites) {
  auto drawing = std::make_shared<Drawing>();
  drawing->Name = std::move(name);
  drawing->Satellites = std::move(satellites);
  if (threadCount_ == 0) {
    drawing->Png = skyplot::DrawSkyPlotPng(drawing->Satellites);
    drawing->Done = true;
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(drawing));
    ++nextToDraw_;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(drawing));
  }
  // The threads start with the first picture: most documents with few
  // pictures never wait for one.
  if (threads_.size() < threadCount_) {
    threads_.emplace_back([this] { DrawLoop(); });
  }
  work_.notify_one();
}

void SkyPictures::HandOverDrawn(bool waitForOldest) {
  for (;;) {
    std::shared_ptr<Drawing> oldest;
    {
      std::unique_lock lock(mutex_);
      if (queued_.empty()) return;
      const bool mustWait = waitForOldest || queued_.size() > kMostQueued;
      if (!queued_.front()->Done) {
        if (!mustWait) return;
        drawn_.wait(lock, [this] { return queued_.front()->Done; });
      }
      oldest = std::move(queued_.front());
      queued_.pop_front();
      --nextToDraw_;
    }
    if (oldest->Png.empty()) {
      throw platform::ConversionError("A sky plot could not be drawn (out of memory?).");
    }
    sink_(oldest->Name, oldest->Png);
  }
}

void SkyPictures::Finish() { HandOverDrawn(true); }

void SkyPictures::DrawLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stopping_ || nextToDraw_ < queued_.size(); });
    if (stopping_) return;
    const std::shared_ptr<Drawing> drawing = queued_[nextToDraw_++];
    lock.unlock();
    std::string png;
    try {
      png = skyplot::DrawSkyPlotPng(drawing->Satellites);
    } catch (const std::bad_alloc&) {
      // An empty picture stops the conversion on the handing thread.
    }
    lock.lock();
    drawing->Png = std::move(png);
    drawing->Done = true;
    drawn_.notify_all();
  }
}

}  // namespace lorvane::nmea
