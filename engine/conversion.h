#pragma once

#include "engine/code_page.h"
#include "engine/line_list.h"
#include "engine/templates.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

// Walks `templateLines` and fills it in from the lines of a source preset: the first
// `headerCount` lines are copied, every further attribute line takes the value of the first
// source line that sets the same key (compared case-insensitively), every other line is copied,
// and a tone curve chosen from the values met closes the packet.
LineList ConvertLines(const LineList& templateLines, std::size_t headerCount,
                      const LineList& sourceLines, const CodePage& codePage = CodePage::System());

// The output file's text (every line followed by CR LF) for one flavour's built-in template
// and the bytes of a source preset, split into lines as a loaded file would be.
std::string ConvertText(Flavour flavour, std::string_view sourceBytes,
                        const CodePage& codePage = CodePage::System());

// Loads the source preset into `sourceList`, converts it into `outputList` and saves that
// under `destinationPath`, replacing any file of that name. Both lists keep their lines until
// the next conversion; a source that cannot be opened leaves `sourceList` as it was and
// `outputList` empty. Throws FileOpenError, FileCreateError or StreamWriteError.
void ConvertPreset(const LineList& templateLines, std::size_t headerCount,
                   const std::string& sourcePath, const std::string& destinationPath,
                   LineList& sourceList, LineList& outputList,
                   const CodePage& codePage = CodePage::System());

// The same for one flavour's built-in template, with lists of its own.
void ConvertPreset(Flavour flavour, const std::string& sourcePath,
                   const std::string& destinationPath,
                   const CodePage& codePage = CodePage::System());

} // namespace morvane
