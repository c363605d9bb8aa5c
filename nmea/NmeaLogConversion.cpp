#include "nmea/NmeaLogConversion.h"

#include <algorithm>
#include <span>
#include <vector>

#include "nmea/ConversionRun.h"
#include "nmea/NmeaDocumentWriter.h"
#include "nmea/PositionPipeline.h"
#include "nmea/PositionPlacemark.h"
#include "nmea/SentenceAssembly.h"
#include "nmea/SentenceInterpretation.h"
#include "platform/ConversionError.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "platform/Locale.h"

namespace lorvane::nmea {
namespace {

constexpr std::size_t kReadBlockSize = 256u << 10;

// The log in large blocks, one read per block; a log shorter than a block
// gets a buffer of its own size.
class BlockReader {
 public:
  explicit BlockReader(platform::InputFile& input)
      : input_(input),
        block_(
            static_cast<std::size_t>(std::clamp<std::uint64_t>(input.Size(), 1, kReadBlockSize))) {}

  // The next bytes of the log. The caller never asks past the size taken at
  // opening; a file that ends before it was cut short while being read.
  std::span<const char> NextBlock() {
    const std::size_t count = input_.Read(block_);
    if (count == 0) {
      throw platform::ConversionError("the log ended before its size was read",
                                      platform::FileRole::Log);
    }
    return {block_.data(), count};
  }

 private:
  platform::InputFile& input_;
  std::vector<char> block_;
};

// What reading a log leaves besides the document's parts.
struct ReadingResult {
  std::int32_t WaypointCount = 0;
  SentenceCensus Census;
};

// Reads the whole log, sentence by sentence, into `writer`'s parts: the
// waypoints at once, the positions on a thread of their own. The reading
// side and the pipeline live only as long as this call, so that both are
// done with the writer's parts when it returns.
ReadingResult ReadLog(platform::InputFile& input, const options::ConversionOptions& options,
                      PositionSentences source, NmeaDocumentWriter& writer,
                      const ProgressCallback& progress) {
  PositionOutput& positions = writer.Positions();
  PositionPipeline pipeline(
      [&positions](PositionRecord& record) { WritePositionPlacemark(positions, record); });
  ConversionRun run(options, pipeline, writer.Waypoints(), source);

  BlockReader reader(input);
  const std::uint64_t size = input.Size();
  AssembleSentenceBlocks(reader, size, run.SentenceText, [&](std::uint64_t position) {
    run.LogBytesRead = position;
    InterpretSentence(run);
    if (progress) progress(ProgressReport(run.PositionCount, position, size));
  });
  FinishOpenEpoch(run);
  pipeline.Finish();
  return {run.WaypointCount, std::move(run.Census)};
}

// How a log is read: with which options and from which sentences.
struct Reading {
  options::ConversionOptions Options;
  PositionSentences Source = PositionSentences::RmcGga;
};

// Whether a reading of the GP talker alone found RMC and GGA sentences of
// other talkers only: the log is then read again with every talker, as the
// user would have had to ask for.
bool ReadsAllSystemsInstead(const Reading& reading, const SentenceCensus& census) noexcept {
  return !reading.Options.AllSatelliteSystems && !census.ReadPositionSentencesSeen &&
         !census.OtherTalkerTags.empty();
}

// Whether a reading of RMC and GGA found none of any talker, but GLL
// sentences: the log is then read again from them.
bool ReadsGllInstead(const Reading& reading, const SentenceCensus& census) noexcept {
  return reading.Source == PositionSentences::RmcGga && !census.PositionSentencesSeen &&
         census.GllSeen;
}

// Whether the first reading is dropped for another.
bool ReadsAgain(const Reading& reading, const SentenceCensus& census) noexcept {
  return ReadsAllSystemsInstead(reading, census) || ReadsGllInstead(reading, census);
}

}  // namespace

NmeaConversion ConvertNmeaLog(const std::string& logPath, const options::ConversionOptions& options,
                              const ProgressCallback& progress,
                              const placement::PlacementSystem& placement) {
  if (!platform::RegularFileExists(logPath)) return {};
  // A self-contained document is an archive of the document and its
  // pictures. Asked once: a second reading writes to the same place.
  const std::string extension = options.SelfContainedDocument ? ".kmz" : ".kml";
  const std::string documentPath = placement::GetWritableFileName(logPath + extension, placement);
  const auto convert = [&](const Reading& reading) -> NmeaConversion {
    platform::InputFile input(logPath);
    NmeaDocumentWriter writer(documentPath, reading.Options, platform::DecimalSeparator(),
                              input.Size(), logPath);
    ReadingResult read = ReadLog(input, reading.Options, reading.Source, writer, progress);
    NmeaConversion converted;
    converted.Census = std::move(read.Census);
    // Dropped uncommitted: the document of a second reading takes its place,
    // and a log without positions leaves none. An earlier document stays.
    if (ReadsAgain(reading, converted.Census) || writer.Positions().PositionCount == 0) {
      return converted;
    }
    converted.PositionsWithFix = writer.Positions().PositionsWithFix;
    static_cast<kml::WrittenDocument&>(converted) = writer.Finish(read.WaypointCount);
    return converted;
  };
  Reading first{options};
  NmeaConversion converted = convert(first);
  if (ReadsAllSystemsInstead(first, converted.Census)) {
    Reading allSystems = first;
    allSystems.Options.AllSatelliteSystems = true;
    std::vector<std::string> tags = std::move(converted.Census.OtherTalkerTags);
    converted = convert(allSystems);
    converted.Census.OtherTalkerTags = std::move(tags);
    converted.AllSystemsRead = true;
  } else if (ReadsGllInstead(first, converted.Census)) {
    Reading gll = first;
    gll.Source = PositionSentences::Gll;
    // GLL sentences of other talkers only are read as RMC and GGA ones
    // would be: with every talker.
    const bool allSystems = !options.AllSatelliteSystems && !converted.Census.GpGllSeen;
    gll.Options.AllSatelliteSystems = options.AllSatelliteSystems || allSystems;
    std::vector<std::string> tags = std::move(converted.Census.OtherTalkerGllTags);
    converted = convert(gll);
    converted.GllRead = true;
    if (allSystems) {
      converted.Census.OtherTalkerTags = std::move(tags);
      converted.AllSystemsRead = true;
    }
  }
  return converted;
}

}  // namespace lorvane::nmea
