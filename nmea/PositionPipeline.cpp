#include "nmea/PositionPipeline.h"

#include <utility>

#include "nmea/MalformedText.h"

namespace lorvane::nmea {
namespace {

constexpr std::size_t kBatchSize = 256;
// Batches that wait for the writer or are in its hands, besides the one being
// filled: enough that neither thread waits for the other's slower moments.
constexpr std::size_t kBatchesHandedOver = 3;

}  // namespace

PositionPipeline::PositionPipeline(PositionWriter write)
    : write_(std::move(write)),
      writer_([this](Batch& batch) { WriteBatch(batch); }, kBatchesHandedOver) {}

void PositionPipeline::Add(const PositionRecord& record) {
  // Assigning into a kept record reuses the room of its texts. A batch gets
  // its records as it fills, so a short log makes only the few it needs.
  std::vector<PositionRecord>& records = filling_.Records;
  if (filling_.Count < records.size()) {
    records[filling_.Count] = record;
  } else {
    records.push_back(record);
  }
  if (++filling_.Count == kBatchSize) HandOver();
}

void PositionPipeline::Finish() {
  if (!writer_.Started()) {
    // Fewer positions than a batch: not worth a thread.
    WriteBatch(filling_);
    filling_.Count = 0;
    return;
  }
  if (filling_.Count > 0) HandOver();
  writer_.Drain();
}

void PositionPipeline::HandOver() {
  writer_.Hand(filling_);
  filling_.Count = 0;
}

void PositionPipeline::WriteBatch(Batch& batch) {
  for (std::size_t i = 0; i < batch.Count; ++i) {
    PositionRecord& record = batch.Records[i];
    AbsorbMalformedText([this, &record] { write_(record); });
  }
}

}  // namespace lorvane::nmea
