#pragma once

#include <cstddef>
#include <string_view>

namespace morvane {

// Where Lightroom writes the setting `key` among a preset's attributes: its place in the order
// Lightroom writes the settings it knows in, or kUnranked for one outside that order (written
// before them, in the preset's order).
inline constexpr std::size_t kUnranked = static_cast<std::size_t>(-1);
std::size_t LightroomRank(std::string_view key);

// The settings written as lists whose place Lightroom's presets show, in its order (its point
// curves, then its local corrections); others go before them, in the preset's order.
inline constexpr std::string_view kRankedLists[] = {"ToneCurve",
                                                    "ToneCurveRed",
                                                    "ToneCurveGreen",
                                                    "ToneCurveBlue",
                                                    "ToneCurvePV2012",
                                                    "ToneCurvePV2012Red",
                                                    "ToneCurvePV2012Green",
                                                    "ToneCurvePV2012Blue",
                                                    "GradientBasedCorrections",
                                                    "CircularGradientBasedCorrections"};

// The place of the list setting `key` in kRankedLists, or kUnranked.
std::size_t LightroomListRank(std::string_view key);

} // namespace morvane
