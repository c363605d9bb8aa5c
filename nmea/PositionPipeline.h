// Writing finished positions on a thread of their own while the log is read
// on: the reading and the writing of a long log each take about half of a
// conversion's work.
#pragma once

#include <condition_variable>
#include <deque>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "nmea/PositionRecord.h"

namespace lorvane::nmea {

struct ConversionRun;

class PositionPipeline {
 public:
  // Writes every position handed in with WritePositionPlacemark on `writer`,
  // a run of its own that holds the positions and track sections and their
  // counts and sums, in the order the positions come.
  explicit PositionPipeline(ConversionRun& writer);
  // Stops the thread; positions not yet written are dropped.
  ~PositionPipeline();
  PositionPipeline(const PositionPipeline&) = delete;
  PositionPipeline& operator=(const PositionPipeline&) = delete;

  // Queues a copy of `record`. Throws the ConversionError of an earlier
  // write (a full disk), which ends the run as it would have there.
  void Add(const PositionRecord& record);

  // Returns once every queued position is written; throws like Add.
  void Finish();

 private:
  using Batch = std::vector<PositionRecord>;

  void HandOver(std::unique_lock<std::mutex>& lock);
  void WriteLoop();

  ConversionRun& writer_;
  // Positions are handed over a batch at a time, so that the threads meet
  // once per batch and not once per position; several batches stand ready,
  // so that neither thread waits for the other's slower moments.
  Batch filling_;
  std::size_t filled_ = 0;
  std::deque<std::pair<Batch, std::size_t>> ready_;  // batches and their counts
  std::vector<Batch> spare_;                          // written, with their room
  bool writing_ = false;                              // a batch in the writer's hands

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last: it starts once everything above exists
};

// Finishes the position in run.Record: hands a copy to the run's pipeline and
// counts it, or, for a run without one, writes it at once.
void HandOverPosition(ConversionRun& run);

}  // namespace lorvane::nmea
