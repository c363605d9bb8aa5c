// Writing finished positions on a thread of their own while the log is read
// on: the reading and the writing of a long log each take about half of a
// conversion's work.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "nmea/PositionRecord.h"
#include "nmea/PositionSink.h"
#include "platform/OrderedWorker.h"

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
  ~PositionPipeline() override = default;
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
  // Positions are handed over a batch at a time, so that the threads meet
  // once per batch and not once per position. A batch keeps its records
  // when it comes back, so their texts' room is reused.
  struct Batch {
    std::vector<PositionRecord> Records;
    std::size_t Count = 0;  // of Records, the ones filled
  };

  void WriteBatch(Batch& batch);
  void HandOver();

  PositionWriter write_;
  Batch filling_;
  platform::OrderedWorker<Batch> writer_;
};

}  // namespace lorvane::nmea
