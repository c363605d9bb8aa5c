// A new sky plot from its list to its PNG bytes on one canvas: what each
// picture that the site's cache does not hold costs a core; and the same
// plot as SVG text, what each pop-up of a self-contained document costs.
// Each list is one not drawn before.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "skyplot/SatelliteList.h"
#include "skyplot/SkyPlotCanvas.h"
#include "skyplot/SkyPlotSvg.h"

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

void BM_NewSkyPlotSvg(benchmark::State& state) {
  std::uint64_t n = 0;
  std::size_t bytes = 0;
  std::string svg;
  for (auto _ : state) {
    svg.clear();
    lorvane::skyplot::AppendSkyPlotSvg(svg, SkyNumber(n++), lorvane::skyplot::SvgPlace::Popup);
    bytes += svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["bytes_per_plot"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(n));
  state.SetItemsProcessed(static_cast<std::int64_t>(n));
}
BENCHMARK(BM_NewSkyPlotSvg);

}  // namespace
