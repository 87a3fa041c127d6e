#pragma once

#include <array>
#include <string_view>

namespace morvane {

// The help text the window shows beside the list, one entry per line (UTF-8). Its sections
// are numbered one, two, three and five, as the program has always shown them.
inline constexpr std::array<std::string_view, 35> kHelpLines = {
    "        《Morvane》  使用说明",
    "",
    "一、功能",
    "    《Morvane》用于将LR预设文件（扩展名为",
    "lrtemplate的文件）转换为ACR的预设文件（扩展名为xmp的文",
    "件）。",
    "二、使用条件",
    "    1.电脑中装有Photoshop软件，并有ACR插件。",
    "    2.有LR预设文件（扩展名为lrtemplate的文件）。",
    "三、使用方法",
    "    1.运行“Morvane.exe”；",
    "    2.如电脑上装有Lightroom软件，右侧的列表框会列出",
    "Lightroom已有的预设文件；",
    "      如电脑上有其它的LR预设文件，可点击“LR预设文件目",
    "录”按钮，选择有LR预设文件的目录，点“确定”按钮，LR预",
    "设文件将在列表框中列出；",
    "    3.双击列表框中的某文件名，即可将该文件转换为ACR预设",
    "文件，并自动保存到ACR预设文件目录内；",
    "      如点击“预设批量转换1”按钮，可将列表框内的全部LR",
    "预设文件转换为老版本ACR预设文件，并自动保存到ACR预设文",
    "件目录内。",
    "      如点击“预设批量转换2”按钮，可将列表框内的全部LR",
    "预设文件转换为新版本ACR（6.7以后）预设文件，并自动保存",
    "到ACR预设文件目录内。",
    "      如点击“预设批量转换3（保留全部设置）”按钮，可将列",
    "表框内的全部LR预设文件转换为当前版本ACR预设文件，保留",
    "预设的全部设置，并自动保存到ACR预设文件目录内。",
    "五、主要更新",
    "    1. V1.2",
    "       增加了存放ACR预设文件目录自选的功能。点击“存放",
    "ACR预设文件目录”按钮，选择存放目录，点“确定”按钮，存",
    "放目录将在下面的列表框中列出。",
    "       修改了白平衡在“自定”时的设置，保持与LR一致。",
    "    2. V2.0",
    "       支持新版本ACR（6.7以后）。",
};

} // namespace morvane
