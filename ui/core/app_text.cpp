/*
 * Turns paths, typed text, counts and error messages into the strings the window shows. The
 * functions keep no state and can be called in any order. Both closing batch texts take their
 * counts from CountsOfBatch, so the wording stays the same, and ConvertedAllWithSkips is simply
 * the case of zero failures.
 */
#include "ui/core/app_text.h"

#include "engine/text/path.h"
#include "engine/text/text.h"
#include "presets/preset_files.h"

namespace morvane {

std::string ApplicationTitle(std::string_view programFilePath) {
    std::string name = FileNameOf(programFilePath, NativePathStyle(), FileNameCodePage());
    // Without a dot, find gives npos and substr keeps the whole name. A name starting with a dot
    // becomes empty and must return below, before front() is called on it.
    name = name.substr(0, name.find('.'));
    if (name.empty()) {
        return name;
    }
    return name.front() + LowerAscii(std::string_view(name).substr(1));
}

std::string FolderOfBox(std::string_view text) {
    // Holds the view by reference, so the second call also strips blanks that stood inside the
    // quotes: " C:\A " in quotes ends as C:\A.
    const auto trim = [&text] {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.remove_prefix(1);
        }
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
            text.remove_suffix(1);
        }
    };
    trim();
    // A lone quote is both first and last character; without the size check it would pass for a
    // pair and vanish.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
        trim();
    }
    return std::string(text);
}

std::string WithClosingPeriod(std::string message) {
    if (message.empty()) {
        return message;
    }
    // The last character starts at the last byte that does not continue a UTF-8 sequence.
    std::size_t lastCharacter = message.size() - 1;
    // For "é" (C3 A9) this steps back from A9 to C3, which is above 0x2E, so a period follows.
    // Stopping at index 0 keeps bytes that are not valid UTF-8 from running the index below zero.
    while (lastCharacter > 0 && ContinuesUtf8Character(message[lastCharacter])) {
        --lastCharacter;
    }
    if (static_cast<unsigned char>(message[lastCharacter]) > 0x2E) {
        message.push_back('.');
    }
    return message;
}

std::string ConvertedAllWithSkips(std::size_t converted, std::size_t skipped) {
    return "转换全部完成：" + CountsOfBatch(converted, skipped, 0);
}

std::string ConvertedAllWithFailures(std::size_t converted, std::size_t skipped,
                                     std::size_t failed) {
    return "转换全部完成：" + CountsOfBatch(converted, skipped, failed);
}

std::string CountsOfBatch(std::size_t converted, std::size_t skipped, std::size_t failed) {
    std::string text = "转换 " + std::to_string(converted) + " 个，跳过 " +
                       std::to_string(skipped) + " 个（不是修改照片预设）";
    if (failed > 0) {
        text += "，失败 ";
        text += std::to_string(failed);
        text += " 个";
    }
    return text;
}

std::string CreateDestinationQuestion(std::string_view folder) {
    return "不存在目标目录：" + std::string(folder) + "\n是否创建该目录？";
}

std::string BatchProgressLine(std::size_t done, std::size_t total, std::string_view current) {
    std::string line = "正在转换 ";
    line += std::to_string(done);
    line += " / ";
    line += std::to_string(total);
    // BatchJob::Current() gives an empty name once all presets are done; the line then ends after
    // the total, without a dangling colon.
    if (!current.empty()) {
        line += "：";
        line += current;
    }
    return line;
}

std::string CancelledAfter(std::size_t converted, std::size_t total) {
    std::string text = "转换已取消：已转换 ";
    text += std::to_string(converted);
    text += " / ";
    text += std::to_string(total);
    text += " 个，其余未转换";
    return text;
}

std::string PresetsInSubfoldersHint(std::size_t count, bool complete) {
    std::string text = "此文件夹本身没有预设，其子文件夹中";
    text += complete ? "有 " : "至少有 ";
    text += std::to_string(count);
    text +=
        " 个。把此文件夹拖到本窗口，即可连同子文件夹全部转换为当前版 ACR 预设（保留全部设置）。";
    return text;
}

} // namespace morvane
