// Runs the benchmarks, then prints each in-process performance target with its measured
// ratio and "ok" or "short".
#include "bench/bench_fixtures.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Remembers the real time per iteration of every benchmark run, keyed by its name.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void PrintTarget(const RecordingReporter& reporter, const char* label, const char* measured,
                 const char* floor, double limit) {
    // The median of the repetitions where there are several, else the one run.
    const auto timeOf = [&](const std::string& name) {
        const auto median = reporter.times.find(name + "_median");
        return median != reporter.times.end() ? median : reporter.times.find(name);
    };
    const auto m = timeOf(measured);
    const auto f = timeOf(floor);
    if (m == reporter.times.end() || f == reporter.times.end() || f->second <= 0) {
        return;
    }
    const double ratio = m->second / f->second;
    std::printf("%-58s %6.2fx (at most %.1fx)  %s\n", label, ratio, limit,
                ratio <= limit ? "ok" : "short");
}

} // namespace

int main(int argc, char** argv) {
    // The window's list is rebuilt in a real window, on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // Each benchmark runs several times, the runs of different benchmarks shuffled together,
    // and a target is judged on the medians: on a shared machine a busy spell then weighs on
    // a target's two sides alike. Flags given on the command line come later and win.
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1,
                     {repetitions.data(), interleaving.data(), aggregatesOnly.data()});
    int argumentCount = static_cast<int>(arguments.size());
    benchmark::Initialize(&argumentCount, arguments.data());
    // The files are made before anything is timed, and flushed, so that writing back 20,000
    // new entries does not fall on some benchmark's runs and not on others'.
    morvane::bench::Fixtures::Get();
    ::sync();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    PrintTarget(reporter, "typical preset: convert file / read+write its bytes",
                "BM_ConvertTypicalPresetFile", "BM_ReadAndWriteTypicalPresetBytes", 2.0);
    PrintTarget(reporter, "20,000-entry folder: list refresh / bare enumeration",
                "BM_RefreshPresetList", "BM_BareEnumeration", 2.0);
    return 0;
}
