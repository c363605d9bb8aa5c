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
                      NmeaDocumentWriter& writer, const ProgressCallback& progress) {
  PositionOutput& positions = writer.Positions();
  PositionPipeline pipeline(
      [&positions](PositionRecord& record) { WritePositionPlacemark(positions, record); });
  ConversionRun run(options, pipeline, writer.Waypoints());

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

}  // namespace

NmeaConversion ConvertNmeaLog(const std::string& logPath, const options::ConversionOptions& options,
                              const ProgressCallback& progress,
                              const placement::PlacementSystem& placement) {
  if (!platform::RegularFileExists(logPath)) return {};
  platform::InputFile input(logPath);
  // A self-contained document is an archive of the document and its pictures.
  const std::string extension = options.SelfContainedDocument ? ".kmz" : ".kml";
  NmeaDocumentWriter writer(placement::GetWritableFileName(logPath + extension, placement), options,
                            platform::DecimalSeparator(), input.Size(), logPath);
  ReadingResult read = ReadLog(input, options, writer, progress);
  return {writer.Finish(read.WaypointCount), std::move(read.Census)};
}

}  // namespace lorvane::nmea
