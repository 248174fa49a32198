// Layout engine timings: the edge-to-edge and editorial lists for a spread of mixed photos on
// a 12x8 album (margin 10, gap 5). These run on the GUI thread when photos are dropped.

#include "layout/EditorialLayouts.h"
#include "layout/SpreadLayouts.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quillory;

std::vector<LayoutPhoto> mixedPhotos(int count, bool withSmartSquares)
{
    static const double kRatios[] = {1.5, 0.6667, 1.0, 1.3333, 0.75, 1.7778, 2.0, 0.8, 1.25, 0.5625};
    std::vector<LayoutPhoto> photos;
    for (int i = 0; i < count; ++i) {
        LayoutPhoto photo;
        photo.aspectRatio = kRatios[i % 10];
        photo.smartSquare = withSmartSquares && i % 5 == 1;
        photos.push_back(photo);
    }
    return photos;
}

LayoutOptions albumOptions()
{
    AlbumSettings settings;
    settings.size = "12x8";
    settings.margin = 10;
    settings.gap = 5;
    return layoutOptions(settings);
}

void BM_SmartSpreadLayouts(benchmark::State& state)
{
    const auto photos = mixedPhotos(static_cast<int>(state.range(0)), false);
    const LayoutOptions options = albumOptions();
    for (auto _ : state)
        benchmark::DoNotOptimize(smartSpreadLayouts(photos, options));
}
BENCHMARK(BM_SmartSpreadLayouts)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

// With smart-square photos the engine runs twice (plain and squared variants).
void BM_SmartSpreadLayoutsWithSquares(benchmark::State& state)
{
    const auto photos = mixedPhotos(static_cast<int>(state.range(0)), true);
    const LayoutOptions options = albumOptions();
    for (auto _ : state)
        benchmark::DoNotOptimize(smartSpreadLayouts(photos, options));
}
BENCHMARK(BM_SmartSpreadLayoutsWithSquares)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_EditorialLayouts(benchmark::State& state)
{
    const auto photos = mixedPhotos(static_cast<int>(state.range(0)), false);
    const LayoutOptions options = albumOptions();
    for (auto _ : state)
        benchmark::DoNotOptimize(editorialLayouts(photos, options));
}
BENCHMARK(BM_EditorialLayouts)->Arg(24)->Unit(benchmark::kMillisecond);

} // namespace
