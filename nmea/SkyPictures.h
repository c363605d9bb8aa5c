// The sky plots that a self-contained document carries: one picture for
// every distinct sky that its pop-ups show, drawn on threads of their own
// while the conversion goes on and handed to the archive in the order the
// document first shows them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "skyplot/SatelliteList.h"

namespace lorvane::nmea {

class SkyPictures {
 public:
  // Receives each picture once: its name inside the picture folder
  // ("sky/KEY.png") and its PNG bytes.
  using PictureSink = std::function<void(std::string_view name, std::string_view png)>;

  // `drawingThreads` 0 draws on the calling thread.
  SkyPictures(PictureSink sink, unsigned drawingThreads);
  // Stops the drawing; pictures not yet handed to the sink are dropped.
  ~SkyPictures();
  SkyPictures(const SkyPictures&) = delete;
  SkyPictures& operator=(const SkyPictures&) = delete;

  // The document's relative path of the sky plot of `satelliteList` (the
  // list as the satellite-view addresses carry it): "files/sky/KEY.png".
  // A sky not seen before is queued for drawing. Pictures drawn by now are
  // handed to the sink, on this thread; so is, after a wait, the oldest one
  // when too many are queued. One thread at a time; throws
  // platform::ConversionError when a picture cannot be drawn.
  const std::string& PathFor(std::string_view satelliteList);

  // Hands every queued picture to the sink, waiting for the drawing; throws
  // like PathFor.
  void Finish();

  // How many distinct pictures were asked for.
  std::size_t Count() const noexcept { return shown_.size(); }

 private:
  struct Drawing {
    std::string Name;
    std::vector<skyplot::SkySatellite> Satellites;
    std::string Png;
    bool Done = false;
  };

  void Queue(std::string name, std::vector<skyplot::SkySatellite> satellites);
  void HandOverDrawn(bool waitForOldest);
  void DrawLoop();

  PictureSink sink_;
  // The hashes of what the pictures so far show: eight bytes for each
  // distinct sky, however long its list.
  std::unordered_set<std::uint64_t> shown_;
  std::string path_;

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable drawn_;
  std::deque<std::shared_ptr<Drawing>> queued_;  // in the order first shown
  std::size_t nextToDraw_ = 0;                   // index into queued_
  bool stopping_ = false;
  std::vector<std::thread> threads_;
  unsigned threadCount_;
};

}  // namespace lorvane::nmea
