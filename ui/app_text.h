#pragma once

#include "engine/text/code_page.h"

#include <QString>
#include <cstddef>
#include <string>

// The window's own texts and the rules that shape them.
namespace morvane {

inline const QString kConvertedOne = QStringLiteral("转换完成");
inline const QString kConvertedAll = QStringLiteral("转换全部完成");
inline const QString kNoDestinationFolder =
    QStringLiteral("不存在目标目录（未装ACR或不在缺省目录）");
inline const QString kNoSourcePresets = QStringLiteral("无源文件（lrtemplate文件）");
inline const QString kChooseSourcePrompt = QStringLiteral("请选择Lrtemplate文件目录");
inline const QString kChooseDestinationPrompt = QStringLiteral("请选择存放ACR预设文件目录");
// The preset list's context menu: the conversion for current Camera Raw that keeps every
// setting of the preset.
inline const QString kMenuModernSelected =
    QStringLiteral("转换所选预设为当前版 ACR 预设（保留全部设置）");
inline const QString kMenuModernAll = QStringLiteral("全部转换为当前版 ACR 预设（保留全部设置）");
// What the modern commands say of presets that are not develop presets, which they pass over:
// the single one ("not a develop preset, not converted"), and after a batch, the counts
// ("all conversions finished: N converted, M skipped, not develop presets").
inline const QString kNotADevelopPreset = QStringLiteral("不是修改照片预设，未转换");
QString ConvertedAllWithSkips(std::size_t converted, std::size_t skipped);
inline const QString kPreferredInputMethod = QStringLiteral("中文(简体) - 搜狗拼音输入法");

// The program file's name without its folder and without everything from its first ".",
// every character after the first in lower case: "C:\Tools\MORVANE.EXE" gives "Morvane".
QString ApplicationTitle(const QString& programFilePath);

// An error message as the error box shows it: with a closing "." unless the message is empty
// or the first byte of its last character is 0x2E or lower (so ")" gets none, a letter does).
std::string WithClosingPeriod(std::string message, const CodePage& codePage);

} // namespace morvane
