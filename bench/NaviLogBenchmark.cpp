// Converting navigation logs of growing length: time and peak memory must
// grow linearly with the number of entries, and not at all with the size of
// a single line or section.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "navilog/NaviLogConversion.h"
#include "platform/FileSystem.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A drive as a device logs it: one entry a second along a road, every tenth
// one not drawn, all shown keys present, CRLF line ends.
std::string GenerateNaviLog(std::int32_t entries) {
  std::string log;
  log.reserve(static_cast<std::size_t>(entries) * 460);
  for (std::int32_t n = 1; n <= entries; ++n) {
    const std::int32_t x = 935000 + n * 7;
    const std::int32_t y = 6190000 + n * 5;
    const std::int32_t toGo = 4 * (entries - n);
    const auto line = [&log](const char* key, const std::string& value) {
      log += key;
      log += '=';
      log += value;
      log += "\r\n";
    };
    log += "[entry_" + std::to_string(n) + "]\r\n";
    line("context", n % 10 == 0 ? "0" : "1");
    line("time", std::to_string(8 + n / 3600) + ":" + std::to_string(n / 60 % 60) + ":" +
                     std::to_string(n % 60));
    line("posPlain_merc", std::to_string(x + n % 3) + "," + std::to_string(y - n % 4));
    line("posMatched_merc", std::to_string(x) + "," + std::to_string(y));
    line("nextManover", std::to_string(n % 7));
    line("nextManoverDist", std::to_string(400 - n % 400));
    line("nextManoverTime", std::to_string(30 - n % 30));
    line("nextManoverString", "Links abbiegen in Hauptstrasse");
    line("secondNextManover", std::to_string((n + 1) % 7));
    line("secondNextManoverDist", std::to_string(900 - n % 400));
    line("secondNextManoverTime", std::to_string(70 - n % 30));
    line("secondNextManoverString", "Geradeaus");
    line("destinationDist", std::to_string(toGo));
    line("destinationTime", std::to_string(toGo / 14));
    line("missRouting", "0");
  }
  return log;
}

// A log in the temporary folder, removed with its document.
class GeneratedLog {
 public:
  explicit GeneratedLog(const std::string& content)
      : path_(lorvane::platform::TempFolder() +
              lorvane::platform::UniqueFileName("lorvane-bench-") + ".navi.log") {
    std::ofstream out(path_, std::ios::binary);
    out << content;
    if (!out.flush()) throw std::runtime_error("cannot write " + path_);
  }
  ~GeneratedLog() {
    lorvane::platform::RemoveFile(path_);
    lorvane::platform::RemoveFile(path_ + ".kml");
  }
  GeneratedLog(const GeneratedLog&) = delete;
  GeneratedLog& operator=(const GeneratedLog&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// How far the process's peak resident memory rises above its resident memory
// while `run` runs, in bytes; nullopt where the system cannot reset the peak.
template <typename Run>
std::optional<double> PeakMemoryGrowth(Run run) {
#if defined(__linux__) && defined(__GLIBC__)
  const auto statusKiB = [](std::string_view field) -> double {
    std::ifstream status("/proc/self/status");
    std::string name;
    double value = 0;
    while (status >> name) {
      if (name == field) return (status >> value) ? value : 0;
      status.ignore(1 << 10, '\n');
    }
    return 0;
  };
  // Give freed memory back first, so the peak is measured from what this
  // run needs and not from what earlier runs left in the allocator.
  malloc_trim(0);
  std::ofstream clearRefs("/proc/self/clear_refs");
  if (!(clearRefs << "5" << std::flush)) return std::nullopt;
  const double before = statusKiB("VmRSS:");
  run();
  return (statusKiB("VmHWM:") - before) * 1024;
#else
  run();
  return std::nullopt;
#endif
}

void BM_ConvertNaviLog(benchmark::State& state) {
  const auto entries = static_cast<std::int32_t>(state.range(0));
  const GeneratedLog log(GenerateNaviLog(entries));
  for (auto _ : state) {
    benchmark::DoNotOptimize(lorvane::navilog::ConvertNaviLog(log.Path()));
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  if (const auto growth = PeakMemoryGrowth([&] { lorvane::navilog::ConvertNaviLog(log.Path()); })) {
    state.counters["peak_MiB"] = *growth / (1 << 20);
    state.counters["peak_bytes_per_entry"] = *growth / entries;
  }
}

BENCHMARK(BM_ConvertNaviLog)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Logs that are one huge piece: an entry whose section is mostly lines of no
// known form (its keys after them), an entry with one huge value, and a
// single "[" line without end. The reader keeps a fixed amount of any line
// or section, so peak memory must be the same for every size.
enum class HugePiece { Section, Value, OpenBracket };

std::string HugeNaviLog(HugePiece piece, std::size_t bytes) {
  std::string log;
  log.reserve(bytes + 200);
  switch (piece) {
    case HugePiece::Section:
      log = "[entry_1]\n";
      while (log.size() < bytes) log += "a line of no known form\n";
      log += "context=1\nposPlain_merc=935000,6190000\n";
      break;
    case HugePiece::Value:
      log = "[entry_1]\ncontext=1\nposPlain_merc=935000,6190000\ntime=";
      log.append(bytes, '7');
      log += "\n";
      break;
    case HugePiece::OpenBracket:
      log = "[";
      log.append(bytes, 'x');
      break;
  }
  return log;
}

void BM_ConvertHugeNaviLog(benchmark::State& state) {
  const auto piece = static_cast<HugePiece>(state.range(0));
  const GeneratedLog log(HugeNaviLog(piece, static_cast<std::size_t>(state.range(1)) << 20));
  for (auto _ : state) {
    benchmark::DoNotOptimize(lorvane::navilog::ConvertNaviLog(log.Path()));
  }
  state.SetBytesProcessed(state.iterations() * (state.range(1) << 20));
  if (const auto growth = PeakMemoryGrowth([&] { lorvane::navilog::ConvertNaviLog(log.Path()); })) {
    state.counters["peak_MiB"] = *growth / (1 << 20);
  }
}

// Piece (section, value, "[" line) by size in MiB.
BENCHMARK(BM_ConvertHugeNaviLog)
    ->ArgsProduct({{0, 1, 2}, {16, 64}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
