// Loading the shipped content as the game does at every start: the files listed and read, every
// document parsed and checked field by field. In the browser this is a large part of what stands
// before the first frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "model/Content.h"

namespace {

void BM_ContentLoad(benchmark::State& state) {
    const auto folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
    for (auto _ : state) Content::Load(folder);
}
BENCHMARK(BM_ContentLoad)->Unit(benchmark::kMillisecond);

// The look-ups the rules make on every roll, enemy team and summon: the template lists, made once
// per load rather than scanned from the whole catalogue on every call.
void BM_ContentTemplateLists(benchmark::State& state) {
    Content::Load(std::filesystem::path(__FILE__).parent_path().parent_path() / "content");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Content::UnitTemplates().size());
        benchmark::DoNotOptimize(Content::BoosterTemplates().size());
        benchmark::DoNotOptimize(Content::UnitTemplatesOfTier(1).size());
        benchmark::DoNotOptimize(&Content::Settings());
    }
}
BENCHMARK(BM_ContentTemplateLists);

}  // namespace
