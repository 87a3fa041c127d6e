#pragma once

#include "engine/executor.h"
#include "engine/preset_format_error.h"
#include "engine/text/code_page.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one entry of the engine: the bytes of a Lightroom preset in, the bytes of a Camera Raw
// preset and a report of what became of the preset's settings out. Nothing here touches a
// file; reading and writing them is the caller's.
namespace morvane {

// The outputs: two fixed templates filled in from the preset's lines (`Old` for older
// Camera Raw, settings version 6.5 and process version 5.7, both overridable; `New` for
// Camera Raw 6.7 and later, 7.0 and 6.7 fixed), `Modern`, a preset for current Camera Raw
// holding every setting of the preset's table; and the other way, `Lrtemplate`, a develop
// preset for Lightroom 4 to 6 made from a Camera Raw settings preset (.xmp).
enum class Output { Old, New, Modern, Lrtemplate };

// The file name extension of the presets an output is made from (".lrtemplate", or ".xmp" for
// `Lrtemplate`), and of the files it makes.
std::string_view SourceExtension(Output output);
std::string_view OutputExtension(Output output);

// What became of a source preset's settings in a conversion.
struct ConversionReport {
    // Settings written with the source's value.
    std::vector<std::string> carried;
    // Settings written that the source did not give (a template's defaults, or what
    // Lightroom adds itself).
    std::vector<std::string> defaults;
    // Source settings not written, each with the reason.
    std::vector<std::string> leftBehind;
};

// How the modern output treats a preset by its size: the one place these sizes are set. The
// defaults are the program's; tests and fuzzers set small ones, so that every way of reading a
// preset runs on small inputs.
struct ModernSizes {
    // A preset of up to this many bytes is read once, and its table kept for both walks over
    // its settings; a larger one is read again for its second walk, in parts, so that neither
    // its table nor its output is ever held whole.
    std::size_t keptPresetBytes = std::size_t{1} << 20;
    // The parts of a larger preset's settings table hold at least this many named settings.
    std::uint32_t partSettings = 4096;
};

struct ConversionOptions {
    // How the preset's bytes are read where a byte may start a two-byte character.
    CodePage codePage = CodePage::SingleByte();
    // The preset's name when it has no title of its own (the modern output names it).
    std::string_view fallbackTitle;
    // The report is made only when asked: for the old and new outputs it reads the preset's
    // table, which their conversion never needs, and the modern output's lists cost a text
    // for nearly every setting.
    bool wantReport = false;
    // How a preset whose bytes are not UTF-8 is read when `codePage` is a double-byte one (a
    // text written by a Chinese tool in its code page): into UTF-8, or none when the bytes are
    // not of that code page either. Left empty, such bytes are read as they are.
    std::function<std::optional<std::string>(std::string_view)> readInCodePage;
    // The group the modern output lists the preset under (Lightroom names it after the folder
    // that holds the preset); when empty, the preset's own group if it names one, else
    // "User Presets".
    std::string_view group;
    // The sizes that choose how the modern output reads a preset.
    ModernSizes sizes;
    // Where the parts of a large preset are made: on the calling thread when none is given.
    // It must outlive the conversion.
    const Executor* executor = nullptr;
};

struct Converted {
    std::string bytes;
    ConversionReport report;
};

// Takes an output's bytes in order, a piece at a time.
using ByteSink = std::function<void(std::string_view)>;

// One preset's conversion in its two steps: reading the preset, which raises every fault the
// preset itself has before anything is written, then writing the output, which can be handed
// over as it is made (a preset of a million settings is never held whole in memory).
class Conversion {
public:
    // Reads the preset. Throws PresetFormatError when the modern or .lrtemplate output meets a
    // source that is no readable develop preset (NotADevelopPreset when it is a preset of
    // another kind); the template outputs take any bytes. The source's bytes
    // must outlive the conversion; the options are read here only.
    Conversion(Output output, std::string_view sourceBytes, const ConversionOptions& options);
    Conversion(Conversion&&) noexcept;
    Conversion& operator=(Conversion&&) noexcept;
    ~Conversion();

    // Writes the output through `write`; returns what became of the preset's settings (filled
    // only when the options asked for a report).
    ConversionReport WriteTo(const ByteSink& write) const;
    // The output made whole in memory, with the report; a template output's is taken as it
    // was made.
    Converted ToMemory() &&;

private:
    struct Prepared;
    std::unique_ptr<Prepared> prepared_;
};

// Converts one preset into bytes held in memory: both steps at once.
Converted Convert(Output output, std::string_view sourceBytes, const ConversionOptions& options);

} // namespace morvane
