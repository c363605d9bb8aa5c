// The hot paths of an NMEA conversion, one at a time: cutting the log into
// sentences, cutting fields, writing numbers, writing one position's
// placemark, and one whole epoch from its sentences to its placemark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/NmeaLogGenerator.h"
#include "fakes/ImmediatePositions.h"
#include "fakes/RecordingTarget.h"
#include "kml/NumberWriting.h"
#include "nmea/ConversionRun.h"
#include "nmea/FieldCutting.h"
#include "nmea/PositionPlacemark.h"
#include "nmea/SentenceAssembly.h"
#include "nmea/SentenceInterpretation.h"

namespace {

using lorvane::nmea::ConversionRun;

std::string GeneratedLog(std::uint64_t epochs) {
  lorvane::bench::GeneratorSettings settings;
  settings.Epochs = epochs;
  std::ostringstream out;
  lorvane::bench::GenerateNmeaLog(settings, out);
  return out.str();
}

// A log in memory, handed out in blocks as the conversion reads a file.
class MemoryBlocks {
 public:
  MemoryBlocks(std::string_view log, std::size_t blockSize) : log_(log), blockSize_(blockSize) {}
  std::span<const char> NextBlock() {
    const std::size_t count = std::min(blockSize_, log_.size() - next_);
    const std::span<const char> block(log_.data() + next_, count);
    next_ += count;
    return block;
  }

 private:
  std::string_view log_;
  std::size_t blockSize_;
  std::size_t next_ = 0;
};

void BM_SentenceAssembly(benchmark::State& state) {
  const std::string log = GeneratedLog(2000);
  std::string sentence;
  for (auto _ : state) {
    MemoryBlocks blocks(log, 256u << 10);
    std::uint64_t sentences = 0;
    lorvane::nmea::AssembleSentenceBlocks(blocks, log.size(), sentence,
                                          [&](std::uint64_t) { ++sentences; });
    benchmark::DoNotOptimize(sentences);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}
BENCHMARK(BM_SentenceAssembly);

void BM_FieldCutting(benchmark::State& state) {
  const std::string_view sentence =
      "$GPGSV,3,1,12,03,66,315,26,05,27,285,37,07,53,163,43,08,39,060,43,72,";
  for (auto _ : state) {
    std::string_view rest = sentence;
    lorvane::nmea::CutField(rest);  // tag
    std::int32_t sum = 0;
    for (int field = 0; field < 19; ++field) sum += lorvane::nmea::CutIntegerField(rest);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_FieldCutting);

void BM_CoordinateFormatting(benchmark::State& state) {
  const double values[] = {48.1456783333333,   11.5539816666667, -33.75, 0.000123456789,
                           179.99999999999997, 1234567.125,      47.9,   520.1};
  std::string out;
  for (auto _ : state) {
    for (const double value : values) {
      out.clear();
      lorvane::kml::AppendFormattedNumber(out, value);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(values)));
}
BENCHMARK(BM_CoordinateFormatting);

void BM_FixedFormatting(benchmark::State& state) {
  const long double values[] = {9.6L, 568.0L, 12.0L, 1.2345L, 7.25L, 123456.789L};
  std::string out;
  for (auto _ : state) {
    for (const long double value : values) {
      out.clear();
      lorvane::kml::AppendFixed(out, value, 4, 1, ".");
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(values)));
}
BENCHMARK(BM_FixedFormatting);

// The sentences of one second, as a receiver writes them.
constexpr std::string_view kEpoch[] = {
    "$GPRMC,081321.00,A,4808.7407,N,01133.2389,E,5.2,355.2,141226,,,A*53",
    "$GPGGA,081321.00,4808.7407,N,01133.2389,E,1,09,0.9,520.1,M,47.9,M,,*69",
    "$GPGSA,A,3,03,05,07,08,11,15,17,23,25,,,,1.5,0.9,1.2*31",
    "$GPGSV,3,1,12,03,66,315,34,05,27,285,42,07,53,163,44,08,39,060,39*79",
    "$GPGSV,3,2,12,11,70,245,34,12,10,029,26,15,14,103,38,17,46,256,43*7F",
    "$GPGSV,3,3,12,19,84,215,29,20,36,158,25,23,47,195,37,25,70,240,35*74",
};

// Sections grow with every position; a fresh run now and then keeps them in
// memory, so that the disk stays out of the measurement.
constexpr std::int64_t kPositionsPerRun = 1000;

// A reading side that writes each finished position at once.
struct ReadingRun {
  explicit ReadingRun(const lorvane::options::ConversionOptions& options) : positions(options) {}
  lorvane::fakes::ImmediatePositions positions;
  lorvane::fakes::RecordingTarget waypoints;
  ConversionRun run{positions.Output.Options, positions, waypoints};
};

void BM_PositionPlacemark(benchmark::State& state) {
  const lorvane::options::ConversionOptions options;
  std::unique_ptr<ReadingRun> reading;
  std::int64_t written = 0;
  for (auto _ : state) {
    if (written++ % kPositionsPerRun == 0) {
      state.PauseTiming();
      reading = std::make_unique<ReadingRun>(options);
      for (const std::string_view sentence : kEpoch) {
        reading->run.SentenceText = sentence;
        lorvane::nmea::InterpretSentence(reading->run);
      }
      state.ResumeTiming();
    }
    lorvane::nmea::WritePositionPlacemark(reading->positions.Output, reading->run.Record);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PositionPlacemark);

// One epoch from its six sentences to its placemark: the per-second cost of
// a conversion apart from reading and writing files.
void BM_WholeEpoch(benchmark::State& state) {
  const lorvane::options::ConversionOptions options;
  std::unique_ptr<ReadingRun> reading;
  std::int64_t epochs = 0;
  std::string rmc(kEpoch[0]);
  std::string gga(kEpoch[1]);
  for (auto _ : state) {
    if (epochs % kPositionsPerRun == 0) {
      state.PauseTiming();
      reading = std::make_unique<ReadingRun>(options);
      state.ResumeTiming();
    }
    // A new second each time, so that every epoch is finished and written.
    const char second = static_cast<char>('0' + epochs % 10);
    rmc[12] = second;
    gga[12] = second;
    ++epochs;
    for (const std::string_view sentence : {std::string_view(rmc), std::string_view(gga), kEpoch[2],
                                            kEpoch[3], kEpoch[4], kEpoch[5]}) {
      reading->run.SentenceText = sentence;
      lorvane::nmea::InterpretSentence(reading->run);
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WholeEpoch);

}  // namespace
