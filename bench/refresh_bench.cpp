// Typing into the source folder box rescans the folder and rebuilds the list at every
// keystroke: the window's refresh over 20,000 entries against the bare enumeration.
#include "bench/bench_fixtures.h"
#include "ui/core/dialogs.h"
#include "ui/qt/form1.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <dirent.h>

namespace morvane::bench {
namespace {

// Answers at once without opening anything, so a message raised during a refresh cannot hold the
// benchmark up waiting for a click. Questions are answered with no, and choosing a folder gives an
// empty path.
class SilentDialogs : public Dialogs {
public:
    void InfoBox(const std::string&) override {}
    void ErrorBox(const std::string&) override {}
    bool ReportBox(const std::string&, const std::string&) override { return false; }
    bool OpenFolder(const std::string&) override { return true; }
    bool QuestionBox(const std::string&) override { return false; }
    std::string ChooseFolder(const std::string&, const std::string&) override { return {}; }
};

void BM_BareEnumeration(benchmark::State& state) {
    const Fixtures& fixtures = Fixtures::Get();
    for (auto _ : state) {
        std::size_t count = 0;
        DIR* stream = ::opendir(fixtures.bigFolder.c_str());
        while (const dirent* entry = ::readdir(stream)) {
            benchmark::DoNotOptimize(entry);
            // readdir normally lists "." and ".." as well, so the count ends two above the 20,000
            // files.
            ++count;
        }
        ::closedir(stream);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_BareEnumeration);

void BM_RefreshPresetList(benchmark::State& state) {
    const Fixtures& fixtures = Fixtures::Get();
    SilentDialogs dialogs;
    // Building and showing the window happens once, before the timed loop, so an iteration
    // measures RefreshPresetList alone.
    TForm1 form(dialogs, {fixtures.bigFolder, ""}, QStringLiteral("Morvane"));
    form.show();
    for (auto _ : state) {
        form.RefreshPresetList();
    }
}
BENCHMARK(BM_RefreshPresetList);

} // namespace
} // namespace morvane::bench
