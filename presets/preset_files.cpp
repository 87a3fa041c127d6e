/*
 * Turns a preset's bytes into a converted file in two steps: ReadPresetForConversion makes a
 * Conversion of them, and WriteConvertedPreset streams its output to the destination.
 * ConvertPresetFile runs both for a source on disk, while bytes read elsewhere enter at the first
 * step. The engine's format errors leave here as file errors that carry the source's name.
 */
#include "presets/preset_files.h"

#include "engine/text/path.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace morvane {

PresetReadError::PresetReadError(const std::string& fullPath, const std::string& reason)
    : FileError("Cannot read preset \"" + fullPath + "\". " + reason) {}

CodePage SystemCodePage() {
    return CodePage(SystemLeadBytes());
}

std::string DestinationFor(std::string_view folder, std::string_view presetName,
                           std::string_view outputExtension) {
    return JoinPath(folder,
                    ChangeExt(presetName, outputExtension, NativePathStyle(), FileNameCodePage()));
}

ConversionReport ConvertPresetFile(Output output, const std::string& sourcePath,
                                   const std::string& destinationPath,
                                   const ConversionOptions& options) {
    const FileBytes source = ReadWholeFile(sourcePath);
    const Conversion conversion =
        ReadPresetForConversion(output, source.View(), FullPathOf(sourcePath), options);
    return WriteConvertedPreset(conversion, destinationPath).report;
}

WrittenPreset WriteConvertedPreset(const Conversion& conversion,
                                   const std::string& destinationPath) {
    WrittenPreset written;
    // The report is filled by WriteTo while WriteWholeFile asks for the content, so it is worth
    // reading only once that call has returned.
    written.file = WriteWholeFile(
        destinationPath, [&](const auto& write) { written.report = conversion.WriteTo(write); });
    return written;
}

Conversion ReadPresetForConversion(Output output, std::string_view bytes,
                                   const std::string& sourceName,
                                   const ConversionOptions& options) {
    const std::string name = FileNameOf(sourceName, NativePathStyle(), FileNameCodePage());
    // Only the extension is cut: "Warm.lrtemplate" has 15 characters, less 11 for ".lrtemplate",
    // which leaves "Warm".
    const std::string stem =
        name.substr(0, name.size() - ExtOf(name, NativePathStyle(), FileNameCodePage()).size());
    ConversionOptions withTitle = options;
    // A fallback title set by the caller wins over the file's name.
    if (withTitle.fallbackTitle.empty()) {
        withTitle.fallbackTitle = stem;
    }
    // A preset a Chinese tool wrote in its code page (GBK) rather than UTF-8 is read as such
    // when the code page is Chinese (other double-byte code pages start their characters with
    // other bytes; their texts are not guessed at).
    if (!withTitle.readInCodePage && withTitle.codePage == CodePage::Chinese936()) {
        withTitle.readInCodePage = Utf8FromChinese936;
    }
    try {
        return Conversion(output, bytes, withTitle);
    } catch (const NotADevelopPreset& error) {
        // This type derives from PresetReadError, so a caller that treats the two apart must catch
        // it first.
        throw NotADevelopPresetFile(sourceName, error.what());
    } catch (const PresetFormatError& error) {
        throw PresetReadError(sourceName, error.what());
    }
}

} // namespace morvane
