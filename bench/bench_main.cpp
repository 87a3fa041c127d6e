// Runs the benchmarks, then prints each in-process performance target with its measured
// ratio and "ok" or "short".
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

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
    const auto m = reporter.times.find(measured);
    const auto f = reporter.times.find(floor);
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
    benchmark::Initialize(&argc, argv);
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
