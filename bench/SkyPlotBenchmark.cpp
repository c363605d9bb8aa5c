// A new sky plot from its list to its PNG bytes on one canvas: what each
// picture that the site's cache does not hold, and each distinct sky of a
// self-contained document, costs a core. Each list is one the canvas has
// not drawn before.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "skyplot/SatelliteList.h"
#include "skyplot/SkyPlotCanvas.h"

namespace {

using lorvane::skyplot::SkySatellite;

// Twelve satellites of a moving sky: places and signals change with `n`.
std::vector<SkySatellite> SkyNumber(std::uint64_t n) {
  std::vector<SkySatellite> satellites;
  for (int k = 0; k < 12; ++k) {
    const auto step = static_cast<int>(n % 100000);
    satellites.push_back({k % 3 != 0, k * 2 + 1, (step + k * 13) % 90, (step * 7 + k * 31) % 360,
                          k % 4 == 0 ? 0 : 15 + (step + k * 5) % 35});
  }
  return satellites;
}

void BM_NewSkyPlot(benchmark::State& state) {
  lorvane::skyplot::SkyPlotCanvas canvas(lorvane::skyplot::kPictureSize);
  std::uint64_t n = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string png = canvas.DrawPng(SkyNumber(n++));
    bytes += png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes_per_picture"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(n));
  state.SetItemsProcessed(static_cast<std::int64_t>(n));
}
BENCHMARK(BM_NewSkyPlot);

}  // namespace
