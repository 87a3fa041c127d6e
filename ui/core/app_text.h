#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The window's own texts and the rules that shape them. All texts are UTF-8.
namespace morvane {

inline constexpr std::string_view kConvertedOne = "转换完成";
inline constexpr std::string_view kConvertedAll = "转换全部完成";
inline constexpr std::string_view kNoDestinationFolder = "不存在目标目录（未装ACR或不在缺省目录）";
inline constexpr std::string_view kNoSourcePresets = "无源文件（lrtemplate文件）";
inline constexpr std::string_view kChooseSourcePrompt = "请选择Lrtemplate文件目录";
inline constexpr std::string_view kChooseDestinationPrompt = "请选择存放ACR预设文件目录";
// The preset list's context menu: the conversion for current Camera Raw that keeps every
// setting of the preset.
inline constexpr std::string_view kMenuModernSelected =
    "转换所选预设为当前版 ACR 预设（保留全部设置）";
inline constexpr std::string_view kMenuModernAll = "全部转换为当前版 ACR 预设（保留全部设置）";
// What the modern commands say of presets that are not develop presets, which they pass over:
// the single one ("not a develop preset, not converted"), and after a batch, the counts
// ("all conversions finished: N converted, M skipped, not develop presets").
inline constexpr std::string_view kNotADevelopPreset = "不是修改照片预设，未转换";
std::string ConvertedAllWithSkips(std::size_t converted, std::size_t skipped);
// After a modern batch that went on past presets it could not convert: the counts with the
// failures' ("..., N failed"), the labels of the lines naming each preset passed over
// ("skipped: ") or failed ("failed: "), and the box's offer to open the destination folder.
std::string ConvertedAllWithFailures(std::size_t converted, std::size_t skipped,
                                     std::size_t failed);
// The counts alone ("N converted, M skipped, ..."), for a batch that did not finish.
std::string CountsOfBatch(std::size_t converted, std::size_t skipped, std::size_t failed);
inline constexpr std::string_view kSkippedLine = "跳过：";
inline constexpr std::string_view kFailedLine = "失败：";
inline constexpr std::string_view kOpenDestinationFolder = "打开目标文件夹";
// The batch that keeps every setting (and drops) asks to make a missing destination folder
// ("the destination folder ... does not exist: create it?"); a folder no program opens.
std::string CreateDestinationQuestion(std::string_view folder);
inline constexpr std::string_view kNoProgramOpensFolders = "没有可以打开文件夹的程序：";
// A batch in progress: the box's title, its line ("converting n / N: name") and its button; and
// what a batch stopped by the user says ("conversion cancelled: n of N converted").
inline constexpr std::string_view kBatchProgressTitle = "正在转换预设";
std::string BatchProgressLine(std::size_t done, std::size_t total, std::string_view current);
inline constexpr std::string_view kCancel = "取消";
std::string CancelledAfter(std::size_t converted, std::size_t total);
// Shown in the empty preset list of a folder whose presets all sit in its subfolders (a pack):
// how many there are ("at least" when not every subfolder was looked at), and that dropping
// the folder on the window converts them all, keeping its subfolders.
std::string PresetsInSubfoldersHint(std::size_t count, bool complete);
inline constexpr std::string_view kPreferredInputMethod = "中文(简体) - 搜狗拼音输入法";

// A folder box's text as a path: without the blanks around it, and without the double quotes
// around it that Explorer's "copy as path" gives (no folder's name holds either at its ends).
std::string FolderOfBox(std::string_view text);

// The program file's name without its folder and without everything from its first ".",
// every letter after the first in lower case: "C:\Tools\MORVANE.EXE" gives "Morvane".
std::string ApplicationTitle(std::string_view programFilePath);

// An error message as the error box shows it: with a closing "." unless the message is empty
// or the first byte of its last character is 0x2E or lower (so ")" gets none, a letter does).
// Messages are UTF-8 text, or a file name's own bytes.
std::string WithClosingPeriod(std::string message);

} // namespace morvane
