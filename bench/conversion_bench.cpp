// Conversion speed on presets of the sizes met in practice, from a few keys to a full
// Lightroom 4 develop preset, and on an unusually long one.
#include "engine/conversion.h"
#include "support/literal_conversion.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using morvane::Flavour;
using morvane::LineList;

// A preset in the shape Lightroom writes: a nested table, tabs, CRLF, `settingCount` keys of
// which about half are ones the template knows.
std::string SyntheticPreset(int settingCount) {
    const char* known[] = {"Exposure",     "Contrast",        "Clarity", "Vibrance",
                           "WhiteBalance", "Temperature",     "Tint",    "ToneCurveName",
                           "ShadowTint",   "HueAdjustmentRed"};
    std::string text = "s = {\r\n\tid = \"x\",\r\n\ttitle = \"Bench\",\r\n\tvalue = {\r\n"
                       "\t\tsettings = {\r\n";
    for (int i = 0; i < settingCount; ++i) {
        const std::string key =
            i % 2 == 0 ? std::string(known[(i / 2) % 10]) + (i >= 20 ? std::to_string(i) : "")
                       : "Unknown" + std::to_string(i);
        text += "\t\t\t" + key + " = " + std::to_string(i) + ",\r\n";
    }
    text += "\t\t},\r\n\t},\r\n\tversion = 0,\r\n}\r\n";
    return text;
}

using Converter = LineList (*)(const LineList&, std::size_t, const LineList&,
                               const morvane::CodePage&);

// Converts a synthetic preset of state.range(0) settings in the flavour state.range(1) names.
void ConvertBenchmark(benchmark::State& state, Converter convert) {
    const Flavour flavour = state.range(1) == 0 ? Flavour::Old : Flavour::New;
    const LineList source = morvane::SplitLines(SyntheticPreset(static_cast<int>(state.range(0))));
    const auto codePage = morvane::CodePage::SingleByte();
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(morvane::TemplateFor(flavour),
                                         morvane::HeaderCountFor(flavour), source, codePage));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ConvertLines(benchmark::State& state) {
    ConvertBenchmark(state, &morvane::ConvertLines);
}
BENCHMARK(BM_ConvertLines)->ArgsProduct({{10, 120, 5000}, {0, 1}});

// The same conversion searching the whole source for every template line, for comparison.
void BM_LiteralConvertLines(benchmark::State& state) {
    ConvertBenchmark(state, &morvane::test::LiteralConvertLines);
}
BENCHMARK(BM_LiteralConvertLines)->ArgsProduct({{10, 120, 5000}, {0, 1}});

void BM_SplitAndJoin(benchmark::State& state) {
    const std::string text = SyntheticPreset(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(morvane::JoinLines(morvane::SplitLines(text)));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SplitAndJoin)->Arg(120)->Arg(5000);

} // namespace

BENCHMARK_MAIN();
