// Conversion speed: the in-memory conversion at the sizes met in practice, against the rules
// applied literally, and a typical preset file converted on disk against the bare cost of
// reading its bytes and writing as many.
#include "bench/bench_fixtures.h"
#include "bench/preset_shapes.h"
#include "engine/conversion.h"
#include "engine/templates/templates.h"
#include "presets/preset_files.h"
#include "support/literal_conversion.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace morvane::bench {
namespace {

// Converts a synthetic preset of state.range(0) settings into the output state.range(1) names
// (0 old, 1 new, 2 modern).
void BM_Convert(benchmark::State& state) {
    const auto output = static_cast<Output>(state.range(1));
    const std::string source = SyntheticPreset(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Convert(output, source, {.codePage = CodePage::SingleByte(), .fallbackTitle = "x"}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Convert)->ArgsProduct({{10, 120, 5000}, {0, 1, 2}});

// The old and new outputs searching the whole source for every template line, for comparison.
void BM_LiteralConvertLines(benchmark::State& state) {
    const Flavour flavour = state.range(1) == 0 ? Flavour::Old : Flavour::New;
    const LineList source = SplitLines(SyntheticPreset(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(test::LiteralConvertLines(
            TemplateFor(flavour), HeaderCountFor(flavour), source, CodePage::SingleByte()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LiteralConvertLines)->ArgsProduct({{10, 120, 5000}, {0, 1}});

// A typical preset converted file to file, as morvane-cli does, into a folder where the
// output does not exist yet.
void BM_ConvertTypicalPresetFile(benchmark::State& state) {
    const Fixtures& fixtures = Fixtures::Get();
    for (auto _ : state) {
        ConvertPresetFile(Output::New, fixtures.typicalPreset, fixtures.typicalOutput,
                          {.codePage = CodePage::SingleByte()});
        ::unlink(fixtures.typicalOutput.c_str());
    }
}
BENCHMARK(BM_ConvertTypicalPresetFile);

// The floor for the above: the source's bytes read whole and as many bytes as the output
// has written to a new file, with plain system calls.
void BM_ReadAndWriteTypicalPresetBytes(benchmark::State& state) {
    const Fixtures& fixtures = Fixtures::Get();
    const std::string output(fixtures.typicalOutputSize, 'x');
    std::string buffer(1 << 16, '\0');
    for (auto _ : state) {
        const int in = ::open(fixtures.typicalPreset.c_str(), O_RDONLY | O_CLOEXEC);
        std::string bytes;
        for (ssize_t got; (got = ::read(in, buffer.data(), buffer.size())) > 0;) {
            bytes.append(buffer.data(), static_cast<std::size_t>(got));
        }
        ::close(in);
        const int out =
            ::open(fixtures.typicalOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(out, output.data(), output.size()));
        ::close(out);
        ::unlink(fixtures.typicalOutput.c_str());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadAndWriteTypicalPresetBytes);

} // namespace
} // namespace morvane::bench
