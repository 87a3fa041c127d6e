// Writes the inputs of the whole-process benchmarks into FOLDER:
//   big.lrtemplate   one preset of 1,000,000 short setting lines (about 35 MB)
//   numbers.lrtemplate       a 20 MB list of numbers, for the modern output's memory
//   empty-tables.lrtemplate  a 15 MB list of empty tables, likewise
//   one-digits.lrtemplate    a 20 MB list of one-digit numbers ("1,1,..."), likewise
//   nested-look.lrtemplate   a 15 MB look of tables nested 90 deep, likewise
//   brush.xmp        a 9 MB Camera Raw preset of one long brush stroke, for reading XMP
//   batch/           5,000 presets of the typical shape
//   pack/            a pack as sold: 511 presets of the typical shape and two brush-painted
//                    effects of 11,000 and 7,000 dabs, as in the presets this is tested on
//   home/            a home folder whose preset folder the window opens at start holds 200
//                    presets (the documents folder on Linux, Lightroom's on macOS)
#include "bench/preset_shapes.h"
#include "platform/files.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: morvane_make_bench_data FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    fs::create_directories(folder / "batch");
    morvane::WriteWholeFile((folder / "big.lrtemplate").string(),
                            morvane::bench::ManyShortSettings(1000000));
    morvane::WriteWholeFile((folder / "numbers.lrtemplate").string(),
                            morvane::bench::TableOfNumbers(20 << 20));
    morvane::WriteWholeFile((folder / "empty-tables.lrtemplate").string(),
                            morvane::bench::TableOfEmptyTables(15 << 20));
    morvane::WriteWholeFile((folder / "one-digits.lrtemplate").string(),
                            morvane::bench::TableOfOneDigitNumbers(20 << 20));
    morvane::WriteWholeFile((folder / "nested-look.lrtemplate").string(),
                            morvane::bench::NestedLookTables(15 << 20));
    morvane::WriteWholeFile((folder / "brush.xmp").string(),
                            morvane::bench::BrushStrokeXmp(9 << 20));
    const std::string typical = morvane::bench::TypicalPreset();
    for (int i = 0; i < 5000; ++i) {
        morvane::WriteWholeFile(
            (folder / "batch" / ("Preset " + std::to_string(i) + ".lrtemplate")).string(), typical);
    }
    fs::create_directories(folder / "pack");
    for (int i = 0; i < 511; ++i) {
        morvane::WriteWholeFile(
            (folder / "pack" / ("Look " + std::to_string(i) + ".lrtemplate")).string(), typical);
    }
    morvane::WriteWholeFile((folder / "pack" / "Fog.lrtemplate").string(),
                            morvane::bench::BrushPreset(11000));
    morvane::WriteWholeFile((folder / "pack" / "Haze.lrtemplate").string(),
                            morvane::bench::BrushPreset(7000));
    fs::create_directories(folder / "home/Library/Application Support/Adobe/CameraRaw/Settings");
    for (const fs::path& presets :
         {folder / "home/Documents",
          folder /
              "home/Library/Application Support/Adobe/Lightroom/Develop Presets/Lightroom 预设"}) {
        fs::create_directories(presets);
        for (int i = 0; i < 200; ++i) {
            morvane::WriteWholeFile(
                (presets / ("Preset " + std::to_string(i) + ".lrtemplate")).string(), typical);
        }
    }
    return 0;
}
