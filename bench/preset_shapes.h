#pragma once

#include <cstddef>
#include <string>

namespace morvane::bench {

// A preset in the shape Lightroom writes: a nested table, tabs, CR LF, `settingCount` keys of
// which about half are ones the template knows.
std::string SyntheticPreset(int settingCount);

// A typical develop preset of about 300 lines: the settings of a process-2012 preset, point
// tone curves, local-adjustment tables and the surrounding metadata, as Lightroom 4 to 6
// write them.
std::string TypicalPreset();

// A develop preset whose one brush correction holds `dabCount` dabs ("d 0.013333 0.55"), as
// the brush-painted effects sold in packs are: the heaviest presets a real pack holds.
std::string BrushPreset(int dabCount);

// `lineCount` short setting lines (about 35 bytes each) inside one settings table.
std::string ManyShortSettings(int lineCount);

// A preset of about `bytes` bytes whose one setting is a list of numbers ("12345, " each).
std::string TableOfNumbers(std::size_t bytes);

// A preset of about `bytes` bytes whose one setting is a list of empty tables ("{}, " each).
std::string TableOfEmptyTables(std::size_t bytes);

// A preset of about `bytes` whose tone curve is a list of one-digit numbers ("1,1,1,..."): the
// most items a byte of text can give.
std::string TableOfOneDigitNumbers(std::size_t bytes);

// A preset of about `bytes` whose look holds tables nested 90 deep, again and again: the most
// tables a byte of text can give.
std::string NestedLookTables(std::size_t bytes);

// A Camera Raw preset (.xmp) of about `bytes`, as Camera Raw writes one, whose brush stroke
// holds one long list of dabs: the most elements a real preset's packet holds for its size.
std::string BrushStrokeXmp(std::size_t bytes);

} // namespace morvane::bench
