// Writing finished positions on a thread of their own while the log is read
// on: the reading and the writing of a long log each take about half of a
// conversion's work.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "nmea/PositionRecord.h"
#include "nmea/PositionSink.h"

namespace lorvane::nmea {

class PositionPipeline final : public PositionSink {
 public:
  // Writes one position; it may change the record it is given.
  using PositionWriter = std::function<void(PositionRecord&)>;

  // Hands every position added to `write`, on a thread of the pipeline's
  // own, in the order the positions come. The thread starts once a first
  // batch is full; fewer positions are written by Finish, on the calling
  // thread. Whatever `write` uses must outlive the pipeline.
  explicit PositionPipeline(PositionWriter write);
  // Stops the thread; positions not yet written are dropped.
  ~PositionPipeline() override;
  PositionPipeline(const PositionPipeline&) = delete;
  PositionPipeline& operator=(const PositionPipeline&) = delete;

  // Queues a copy of `record`. A position whose writing fails on a
  // malformed text is dropped; any other failure of a write (a full disk,
  // no memory) stops the writing, and this or a later Add, or Finish,
  // throws it, which ends the run.
  void Add(const PositionRecord& record) override;

  // Returns once every queued position is written; throws like Add.
  void Finish();

 private:
  using Batch = std::vector<PositionRecord>;

  void HandOver(std::unique_lock<std::mutex>& lock);
  void WriteLoop();
  // Writes the first `count` records; the failure that stopped it, if any.
  std::exception_ptr WriteBatch(Batch& batch, std::size_t count);

  PositionWriter write_;
  // Positions are handed over a batch at a time, so that the threads meet
  // once per batch and not once per position; several batches stand ready,
  // so that neither thread waits for the other's slower moments.
  Batch filling_;
  std::size_t filled_ = 0;
  std::deque<std::pair<Batch, std::size_t>> ready_;  // batches and their counts
  std::vector<Batch> spare_;                         // written, with their room
  bool writing_ = false;                             // a batch in the writer's hands

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // started by the first HandOver
};

}  // namespace lorvane::nmea
