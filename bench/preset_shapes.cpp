/*
 * Generates preset text in memory, without touching the disk: each function opens the enclosing
 * structure, appends its repeated part in a loop and closes the structure again. Nothing is
 * random, so equal arguments give equal text and runs can be compared. Some shapes take a number
 * of items and others a number of bytes. The latter stop at the first item that reaches the size
 * and then add the closing text, so they come out a little larger than asked. The flat lists of
 * numbers and of empty tables share one builder, which gets each item's text from a function.
 */
#include "bench/preset_shapes.h"

#include <array>
#include <cstdio>

namespace morvane::bench {

std::string SyntheticPreset(int settingCount) {
    const std::array<const char*, 10> known = {
        "Exposure",    "Contrast", "Clarity",       "Vibrance",   "WhiteBalance",
        "Temperature", "Tint",     "ToneCurveName", "ShadowTint", "HueAdjustmentRed"};
    std::string text = "s = {\r\n\tid = \"x\",\r\n\ttitle = \"Bench\",\r\n\tvalue = {\r\n"
                       "\t\tsettings = {\r\n";
    for (int i = 0; i < settingCount; ++i) {
        // Even numbers take a known name and odd ones an unknown name. The ten known names are
        // used bare once; from 20 on the number is appended, so that no key repeats: 2 gives
        // Contrast, 3 gives Unknown3 and 22 gives Contrast22.
        const std::string key = i % 2 == 0
                                    ? std::string(known[static_cast<std::size_t>((i / 2) % 10)]) +
                                          (i >= 20 ? std::to_string(i) : "")
                                    : "Unknown" + std::to_string(i);
        text += "\t\t\t" + key + " = " + std::to_string(i) + ",\r\n";
    }
    text += "\t\t},\r\n\t},\r\n\tversion = 0,\r\n}\r\n";
    return text;
}

std::string TypicalPreset() {
    // The array size has to match the list: a missing entry would be a null pointer, which the
    // append in the loop below cannot take.
    const std::array<const char*, 48> settings = {"AutoGrayscaleMix = true",
                                                  "AutoLateralCA = 0",
                                                  "BlueHue = 0",
                                                  "BlueSaturation = 0",
                                                  "CameraProfile = \"Adobe Standard\"",
                                                  "Clarity2012 = 25",
                                                  "ColorNoiseReduction = 25",
                                                  "Contrast2012 = 10",
                                                  "ConvertToGrayscale = false",
                                                  "Defringe = 0",
                                                  "Dehaze = 5",
                                                  "EnableCalibration = true",
                                                  "EnableColorAdjustments = true",
                                                  "EnableDetail = true",
                                                  "EnableGradientBasedCorrections = true",
                                                  "EnableGrayscaleMix = true",
                                                  "EnableSplitToning = true",
                                                  "Exposure2012 = 0.35",
                                                  "GrainAmount = 0",
                                                  "HighlightRecovery = 0",
                                                  "Highlights2012 = -40",
                                                  "HueAdjustmentAqua = 0",
                                                  "HueAdjustmentBlue = 0",
                                                  "HueAdjustmentGreen = 0",
                                                  "HueAdjustmentOrange = 0",
                                                  "HueAdjustmentRed = 0",
                                                  "LensManualDistortionAmount = 0",
                                                  "LensProfileEnable = 1",
                                                  "LuminanceSmoothing = 0",
                                                  "ParametricDarks = 0",
                                                  "ParametricHighlights = 0",
                                                  "PostCropVignetteAmount = -12",
                                                  "ProcessVersion = \"6.7\"",
                                                  "RedHue = 0",
                                                  "Saturation = -5",
                                                  "Shadows2012 = 30",
                                                  "SharpenDetail = 25",
                                                  "SharpenRadius = 1",
                                                  "Sharpness = 40",
                                                  "SplitToningBalance = 0",
                                                  "SplitToningHighlightHue = 45",
                                                  "SplitToningShadowHue = 210",
                                                  "Temperature = 5600",
                                                  "Tint = 8",
                                                  "ToneCurveName2012 = \"Medium Contrast\"",
                                                  "Vibrance = 15",
                                                  "WhiteBalance = \"Custom\"",
                                                  "Whites2012 = 10"};
    std::string text = "s = {\r\n\tid = \"6A1B2C3D-0000-4000-8000-000000000001\",\r\n"
                       "\tinternalName = \"Typical\",\r\n\ttitle = \"Typical\",\r\n"
                       "\ttype = \"Develop\",\r\n\tvalue = {\r\n\t\tsettings = {\r\n";
    // Each round writes 60 lines, 48 of settings and 12 of tone curve. Five rounds, the ten lines
    // of the gradient table and the twelve lines around them all make 322.
    for (int round = 0; round < 5; ++round) {
        // Later rounds set the same settings again, as presets that were edited by hand do:
        // the first line of each counts for the template flavours, the last for the modern
        // one, and the file stays valid Lua.
        for (const char* setting : settings) {
            text += "\t\t\t";
            text += setting;
            text += ",\r\n";
        }
        if (round == 0) {
            text += "\t\t\tGradientBasedCorrections = {\r\n\t\t\t\t{\r\n"
                    "\t\t\t\t\tCorrectionAmount = 1,\r\n\t\t\t\t\tLocalExposure = -0.4,\r\n"
                    "\t\t\t\t\tZeroX = 0.5,\r\n\t\t\t\t\tZeroY = 0.1,\r\n"
                    "\t\t\t\t\tFullX = 0.5,\r\n\t\t\t\t\tFullY = 0.4,\r\n\t\t\t\t},\r\n"
                    "\t\t\t},\r\n";
        }
        text += "\t\t\tToneCurvePV2012 = {\r\n";
        // Taken in pairs, the ten numbers are the curve points (0, 0), (64, 56), (128, 128), (192,
        // 200) and (255, 255).
        for (const int point : {0, 0, 64, 56, 128, 128, 192, 200, 255, 255}) {
            text += "\t\t\t\t" + std::to_string(point) + ",\r\n";
        }
        text += "\t\t\t},\r\n";
    }
    text += "\t\t},\r\n\t\tuuid = \"6A1B2C3D-0000-4000-8000-000000000002\",\r\n\t},\r\n"
            "\tversion = 0,\r\n}\r\n";
    return text;
}

std::string BrushPreset(int dabCount) {
    std::string text = "s = {\n\tid = \"B\",\n\ttitle = \"Brushed\",\n\ttype = \"Develop\",\n"
                       "\tvalue = {\n\t\tsettings = {\n\t\t\tPaintBasedCorrections = {\n\t\t\t\t{\n"
                       "\t\t\t\t\tCorrectionActive = true,\n\t\t\t\t\tCorrectionAmount = 1,\n"
                       "\t\t\t\t\tCorrectionMasks = {\n\t\t\t\t\t\t{\n"
                       "\t\t\t\t\t\t\tCenterWeight = 0,\n\t\t\t\t\t\t\tDabs = {\n";
    for (int i = 0; i < dabCount; ++i) {
        // Places on a grid of fifteenths, written as a brush tool writes them: up to six
        // decimals, some shorter.
        char dab[64];
        // The first number runs from -0.5 up to 74/150 and the second moves on by 0.01 after every
        // 150 dabs, so places repeat after 15,000. %g keeps six significant digits and drops
        // trailing zeros: dab 8327 is 77 in its row and 55 rows down, which gives "d 0.0133333
        // 0.55". The longest line is about 30 characters, well inside the buffer.
        std::snprintf(dab, sizeof dab, "\t\t\t\t\t\t\t\t\"d %g %g\",\n",
                      static_cast<double>(i % 150 - 75) / 150,
                      static_cast<double>(i / 150 % 100) / 100);
        text += dab;
    }
    text += "\t\t\t\t\t\t\t},\n\t\t\t\t\t\t\tFlow = 1,\n\t\t\t\t\t\t\tMaskValue = 0.02,\n"
            "\t\t\t\t\t\t\tRadius = 0.0133333,\n\t\t\t\t\t\t\tWhat = \"Mask/Paint\",\n"
            "\t\t\t\t\t\t},\n\t\t\t\t\t},\n\t\t\t\t\tLocalDehaze = -1,\n"
            "\t\t\t\t\tLocalExposure2012 = 0.64704197645187,\n\t\t\t\t\tWhat = \"Correction\",\n"
            "\t\t\t\t},\n\t\t\t},\n\t\t\tProcessVersion = \"6.7\",\n\t\t},\n"
            "\t\tuuid = \"U\",\n\t},\n\tversion = 0,\n}\n";
    return text;
}

std::string ManyShortSettings(int lineCount) {
    std::string text = "s = {\r\n\tvalue = {\r\n\t\tsettings = {\r\n";
    // With numbers of up to six digits a line takes at most 34 bytes: three tabs, 15 letters, six
    // digits, the equals sign with its spaces, a value such as -100, and the comma with CR LF. At
    // 36 bytes a line, a large text is built without being moved as it grows.
    text.reserve(static_cast<std::size_t>(lineCount) * 36);
    for (int i = 0; i < lineCount; ++i) {
        text += "\t\t\tLocalCorrection";
        text += std::to_string(i);
        text += " = ";
        text += std::to_string(i % 200 - 100);
        text += ",\r\n";
    }
    // The only name without a number comes last, so a search for it from the top has to pass every
    // other setting first.
    text += "\t\t\tExposure = 0.35,\r\n\t\t},\r\n\t},\r\n}\r\n";
    return text;
}

namespace {

// `item` is a plain function pointer, so the lambdas passed in cannot capture anything. It returns
// a reference, so the string behind it must outlive the call; that is why the callers keep theirs
// static. The text is copied into the list before the next call, so an item may reuse its string.
std::string OneListPreset(std::size_t bytes, const std::string& (*item)(std::size_t)) {
    std::string text = "s = {\n\tvalue = {\n\t\tsettings = {\n\t\t\tToneCurvePV2012 = {\n";
    text.reserve(bytes + 64);
    // The size is tested before each item and includes the opening lines, so the list passes
    // `bytes` by less than one item. The 64 spare bytes reserved above cover that.
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        text += item(i);
    }
    return text + "\n\t\t\t},\n\t\t},\n\t},\n}\n";
}

} // namespace

std::string TableOfNumbers(std::size_t bytes) {
    return OneListPreset(bytes, [](std::size_t i) -> const std::string& {
        // Overwritten on every call, which spares a new string per number but ties this function
        // to one thread at a time.
        static std::string item;
        // Adding 10000 to a remainder below 90000 always gives five digits, so every item is seven
        // bytes: item 2345 is "12345, ", and after 99999 the numbers start again at 10000.
        item = std::to_string(10000 + i % 90000) + ", ";
        return item;
    });
}

std::string TableOfOneDigitNumbers(std::size_t bytes) {
    return OneListPreset(bytes, [](std::size_t) -> const std::string& {
        // Two bytes an item, without a space, so 20 MB of text holds some ten million numbers.
        static const std::string item = "1,";
        return item;
    });
}

std::string NestedLookTables(std::size_t bytes) {
    std::string text = "s = {\n\tvalue = {\n\t\tsettings = {\n\t\t\tLook = {\n"
                       "\t\t\t\tName = \"Nested\",\n\t\t\t\tParameters = {";
    // One block is 181 bytes and holds 90 tables, each inside the one before, so a table costs
    // about two bytes. Every block closes fully before its comma, so a larger `bytes` adds blocks
    // side by side and leaves the depth as it is.
    const std::string nested = std::string(90, '{') + std::string(90, '}') + ",";
    // The last block may begin one byte short of `bytes`, so room for a whole extra block is
    // reserved.
    text.reserve(bytes + nested.size() + 64);
    while (text.size() < bytes) {
        text += nested;
    }
    return text + "},\n\t\t\t},\n\t\t},\n\t},\n}\n";
}

std::string TableOfEmptyTables(std::size_t bytes) {
    return OneListPreset(bytes, [](std::size_t) -> const std::string& {
        static const std::string item = "{}, ";
        return item;
    });
}

std::string BrushStrokeXmp(std::size_t bytes) {
    std::string text =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "  <rdf:Description rdf:about=\"\"\n"
        "    xmlns:crs=\"http://ns.adobe.com/camera-raw-settings/1.0/\"\n"
        "   crs:Version=\"10.3\"\n   crs:Exposure2012=\"+0.50\">\n"
        "   <crs:PaintBasedCorrections>\n    <rdf:Seq>\n     <rdf:li>\n"
        "      <rdf:Description crs:What=\"Correction\" crs:LocalExposure2012=\"0.250000\">\n"
        "      <crs:CorrectionMasks>\n       <rdf:Seq>\n        <rdf:li>\n"
        "         <rdf:Description crs:What=\"Mask/Paint\" crs:Radius=\"0.052094\">\n"
        "         <crs:Dabs>\n          <rdf:Seq>\n";
    // Built before the loop so that its length can go into the reservation below.
    const std::string close =
        "          </rdf:Seq>\n         </crs:Dabs>\n         </rdf:Description>\n"
        "        </rdf:li>\n       </rdf:Seq>\n      </crs:CorrectionMasks>\n"
        "      </rdf:Description>\n     </rdf:li>\n    </rdf:Seq>\n"
        "   </crs:PaintBasedCorrections>\n  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n";
    text.reserve(bytes + close.size() + 64);
    char dab[80];
    for (unsigned i = 0; text.size() < bytes; ++i) {
        // The first number climbs by 0.000001 a dab and starts over after 100,000. The second
        // jumps by 0.007919 and keeps only its fraction: dab 200 becomes "d 0.000200 0.583800".
        // Both are padded to six decimals, so every line has the same length, 48 bytes. The
        // counter is unsigned because the product can pass the range of an int, and unsigned
        // arithmetic wraps in a defined way.
        std::snprintf(dab, sizeof dab, "           <rdf:li>d 0.%06u 0.%06u</rdf:li>\n", i % 100000,
                      (i * 7919) % 1000000);
        text += dab;
    }
    return text + close;
}

} // namespace morvane::bench
