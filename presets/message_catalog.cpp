/*
 * Turns the program's English messages into Chinese by way of one table of sentence patterns.
 * Formatted starts from a pattern and its values, and looks the pattern up as it stands.
 * Translated starts from a finished sentence, and Match has to win the values back out of it. Both
 * end in FilledIn, which puts the values into the Chinese form and translates each of them in
 * turn, so a message quoted inside another is turned as well. Whatever the table lacks comes out
 * in English. LanguageOfLocale picks the language from a locale's name.
 */
#include "presets/message_catalog.h"

#include <array>
#include <optional>
#include <vector>

namespace morvane {
namespace {

// An English sentence with "{}" where a path, a name, a number or another sentence stands, and
// its Chinese form with "{1}", "{2}"... standing for them in whatever order Chinese puts them.
struct CatalogEntry {
    // Compared character by character with the text the program produces, so the two must be
    // changed together. ArchiveReader's "A damaged archive" and the sentences DestinationGuard
    // builds are found here only while their wording, quotes and spaces agree with the entry;
    // after a change on one side alone, the message silently stays English. A pattern also needs
    // some text besides its "{}": one made of a hole alone would match every message and hand the
    // same text back to Chinese without end.
    std::string_view english;
    // A marker's number is the place of its hole in the English sentence, counted from 1.
    // "Converted {} of {} presets" has the total as its second hole, and the Chinese form begins
    // with "{2}" because it names the total first. One digit is read, so the numbers go from 1 to
    // 9, and a number beyond the sentence's holes leaves nothing in its place.
    std::string_view chinese;
};

// Longer, more particular sentences before shorter ones of the same start.
constexpr std::array kCatalog = {
    // The command line's own words: what became of a preset, the run's summary in its parts.
    CatalogEntry{"warning: {}: {}", "警告：{1}：{2}"},
    CatalogEntry{"kept {} ({})", "已保留 {1}（{2}）"},
    CatalogEntry{"skipped {} ({})", "已跳过 {1}（{2}）"},
    CatalogEntry{"would keep {} ({})", "将保留 {1}（{2}）"},
    CatalogEntry{"would skip {} ({})", "将跳过 {1}（{2}）"},
    CatalogEntry{"would refuse: {}", "将拒绝：{1}"},
    CatalogEntry{"would write {}", "将写入 {1}"},
    CatalogEntry{"would replace {}", "将替换 {1}"},
    CatalogEntry{"would create {}", "将创建 {1}"},
    CatalogEntry{"Converted {} of {} presets", "共 {2} 个预设，已转换 {1} 个"},
    CatalogEntry{"Converted {} of {} preset", "共 {2} 个预设，已转换 {1} 个"},
    CatalogEntry{"Would convert {} of {} presets", "共 {2} 个预设，将转换 {1} 个"},
    CatalogEntry{"Would convert {} of {} preset", "共 {2} 个预设，将转换 {1} 个"},
    CatalogEntry{", {} kept as they were", "，{1} 个保持原样"},
    CatalogEntry{", {} skipped", "，跳过 {1} 个"},
    CatalogEntry{", {} failed", "，失败 {1} 个"},
    CatalogEntry{", {} not attempted", "，{1} 个未尝试"},
    CatalogEntry{"; {} input could not be read", "；{1} 个输入无法读取"},
    CatalogEntry{"; {} inputs could not be read", "；{1} 个输入无法读取"},
    CatalogEntry{"nothing was converted: the one preset found was skipped",
                 "没有转换任何预设：找到的唯一一个预设被跳过了"},
    CatalogEntry{"nothing was converted: every preset found was skipped",
                 "没有转换任何预设：找到的预设都被跳过了"},
    CatalogEntry{"nothing would be converted: the one preset found was skipped",
                 "不会转换任何预设：找到的唯一一个预设会被跳过"},
    CatalogEntry{"nothing would be converted: every preset found was skipped",
                 "不会转换任何预设：找到的预设都会被跳过"},
    CatalogEntry{"no preset found", "没有找到预设"},
    CatalogEntry{"stopped by request", "已按要求停止"},
    CatalogEntry{"the destination folder \"{}\" does not exist; add --mkdir to create it",
                 "目标文件夹“{1}”不存在；加上 --mkdir 即可创建"},
    CatalogEntry{"the destination folder \"{}\" is not a folder", "目标文件夹“{1}”不是文件夹"},
    CatalogEntry{"\"{}\" holds no preset itself but {} in its subfolders; add --recursive (-r) "
                 "to convert them",
                 "“{1}”本身没有预设，但其子文件夹中有 {2} 个；加上 --recursive (-r) 即可转换"},
    CatalogEntry{"\"{}\" holds no preset itself but {} in its subfolders; add --recursive (-r) "
                 "to list them",
                 "“{1}”本身没有预设，但其子文件夹中有 {2} 个；加上 --recursive (-r) 即可列出"},
    CatalogEntry{"\"{}\" is neither a folder nor an archive", "“{1}”既不是文件夹，也不是压缩包"},
    CatalogEntry{"\"{}\" does not exist", "“{1}”不存在"},
    CatalogEntry{"Camera Raw presets (.xmp) given: converting them back to Lightroom's "
                 ".lrtemplate (--flavour lrtemplate)",
                 "给出的是 Camera Raw 预设（.xmp）：将其转回 Lightroom 的 .lrtemplate（--flavour "
                 "lrtemplate）"},
    CatalogEntry{"carried over", "已带过去"},
    CatalogEntry{"added as Lightroom adds them", "按 Lightroom 的做法添加"},
    CatalogEntry{"left behind", "未保留"},
    CatalogEntry{"(every preset also gets the fields of Camera Raw's preset format it does not "
                 "set itself: PresetType, Cluster, UUID, the Supports... fields, "
                 "CameraModelRestriction, Copyright, ContactInfo, Version)",
                 "（每个预设都会得到 Camera Raw 预设格式中它自己没有设置的字段：PresetType、"
                 "Cluster、UUID、各个 Supports... 字段、CameraModelRestriction、Copyright、"
                 "ContactInfo、Version）"},
    // Files and folders.
    CatalogEntry{"Cannot open file \"{}\". {}", "无法打开文件“{1}”：{2}"},
    CatalogEntry{"Cannot create file \"{}\". {}", "无法创建文件“{1}”：{2}"},
    CatalogEntry{"Cannot open folder \"{}\". {}", "无法打开文件夹“{1}”：{2}"},
    CatalogEntry{"Cannot create folder \"{}\". {}", "无法创建文件夹“{1}”：{2}"},
    CatalogEntry{"{}: Stream write error ({})", "{1}：写入出错（{2}）"},
    CatalogEntry{"Stream write error", "写入出错"},
    CatalogEntry{"Not a regular file", "不是普通文件"},
    CatalogEntry{"A file, not a folder, is there", "那里是文件，不是文件夹"},
    CatalogEntry{"not a name this folder can hold", "这个文件夹不能有这样的名字"},
    // Presets that are passed over, and why.
    CatalogEntry{"Cannot read preset \"{}\". {}", "无法读取预设“{1}”：{2}"},
    CatalogEntry{"a macOS resource file, not a preset", "macOS 的资源文件，不是预设"},
    CatalogEntry{"not a {} file; convert Camera Raw presets back with --flavour lrtemplate",
                 "不是 {1} 文件；Camera Raw 预设要用 --flavour lrtemplate 转回"},
    CatalogEntry{"not an {} file", "不是 {1} 文件"},
    CatalogEntry{"not a {} file", "不是 {1} 文件"},
    CatalogEntry{"no Lua table at its start: not a preset", "开头没有 Lua 表：不是预设"},
    CatalogEntry{"a {} template, not a develop preset", "{1} 模板，不是修改照片预设"},
    CatalogEntry{"its table does not read whole ({}); converted line by line",
                 "它的表读不完整（{1}）；已逐行转换"},
    CatalogEntry{"its table does not read whole ({})", "它的表读不完整（{1}）"},
    CatalogEntry{"no Camera Raw settings in it (an XMP of other metadata)",
                 "其中没有 Camera Raw 设置（是其他元数据的 XMP）"},
    CatalogEntry{"a profile (PresetType \"Look\"), not a settings preset",
                 "是配置文件（PresetType \"Look\"），不是设置预设"},
    CatalogEntry{"a Camera Raw preset of type \"{}\", not a settings preset",
                 "类型为“{1}”的 Camera Raw 预设，不是设置预设"},
    CatalogEntry{"nothing in it that Lightroom 4 to 6 can hold: it sets only {}, left behind",
                 "其中没有 Lightroom 4 至 6 能存的设置：它只设了 {1}，都已略去"},
    CatalogEntry{"nothing in it that Lightroom 4 to 6 can hold",
                 "其中没有 Lightroom 4 至 6 能存的设置"},
    // What makes a preset unreadable: its Lua text, its XML.
    CatalogEntry{"line {}, column {}: {}", "第 {1} 行第 {2} 列：{3}"},
    CatalogEntry{"unexpected text after the preset's table", "预设的表之后还有文字"},
    CatalogEntry{"expected ',' or the end of the settings", "此处应是“,”或设置的结尾"},
    CatalogEntry{"expected a name", "此处应是名字"},
    CatalogEntry{"unfinished long string or comment", "长字符串或注释没有结束"},
    CatalogEntry{"unfinished string", "字符串没有结束"},
    CatalogEntry{"malformed number", "数字的写法不对"},
    CatalogEntry{"expected a value", "此处应是值"},
    CatalogEntry{"expected a number after '-'", "“-”之后应是数字"},
    CatalogEntry{"expected a string after ZSTR", "ZSTR 之后应是字符串"},
    CatalogEntry{"unexpected name {}", "不该出现的名字 {1}"},
    CatalogEntry{"unexpected {}", "不该出现的 {1}"},
    CatalogEntry{"tables nested too deep", "表嵌套得太深"},
    CatalogEntry{"expected ',' or ')'", "此处应是“,”或“)”"},
    CatalogEntry{"expected ',' or '}'", "此处应是“,”或“}”"},
    CatalogEntry{"a table key must be a string or a number", "表的键必须是字符串或数字"},
    CatalogEntry{"a preset of 4 GB or more", "4 GB 或更大的预设"},
    CatalogEntry{"the preset is not a table", "预设不是表"},
    CatalogEntry{"no value.settings table", "没有 value.settings 表"},
    CatalogEntry{"not well-formed XML: no element", "不是格式正确的 XML：没有元素"},
    CatalogEntry{"not well-formed XML: {} at line {}", "不是格式正确的 XML：第 {2} 行，{1}"},
    CatalogEntry{"not a preset: no XMP packet (x:xmpmeta, rdf:RDF) in the file",
                 "不是预设：文件里没有 XMP 数据包（x:xmpmeta、rdf:RDF）"},
    CatalogEntry{"not a preset: {}", "不是预设：{1}"},
    CatalogEntry{"it declares a document type, which no preset has",
                 "它声明了文档类型，预设不会有"},
    CatalogEntry{"its elements are nested deeper than any preset's",
                 "它的元素嵌套得比任何预设都深"},
    CatalogEntry{"it holds more elements than a preset of its size can (reading it would take more "
                 "than {} times its size in memory)",
                 "它的元素比同样大小的预设能有的多（读它要用超过其大小 {1} 倍的内存）"},
    // Presets not converted.
    CatalogEntry{"Not converted \"{}\": it is the file \"{}\" that its conversion would write",
                 "未转换“{1}”：它就是转换要写的文件“{2}”"},
    CatalogEntry{"Not converted \"{}\": \"{}\" was written from \"{}\" in this run and is kept",
                 "未转换“{1}”：“{2}”本次已由“{3}”写出，予以保留"},
    CatalogEntry{"Not converted \"{}\": its output would pass {} bytes ({} times its size and 1 "
                 "MiB), more than any preset writes",
                 "未转换“{1}”：输出将超过 {2} 字节（其大小的 {3} 倍再加 1 MiB），"
                 "比任何预设写的都多"},
    CatalogEntry{"Not converted \"{}\": not enough memory to convert it",
                 "未转换“{1}”：内存不足，无法转换"},
    CatalogEntry{"a file of that name is there", "已有同名文件"},
    // Archives.
    CatalogEntry{"Not an archive this program reads", "不是本程序能读的压缩包"},
    CatalogEntry{"A damaged archive", "压缩包已损坏"},
    CatalogEntry{"No longer in the archive", "已不在压缩包里"},
    CatalogEntry{"The archive library could not be opened ({})", "打不开压缩包程序库（{1}）"},
    CatalogEntry{"A member larger than {} MB, more than any preset holds",
                 "其中有大于 {1} MB 的文件，比任何预设都大"},
    CatalogEntry{"A member's name cannot be read ({})", "其中一个文件的名字读不出（{1}）"},
    CatalogEntry{"not in the code page the names were read in", "不是读名字所用的代码页"},
    // Why a setting is left out of a preset, or added to it (--report).
    CatalogEntry{"Default Profile, as Lightroom gives a preset that sets {}",
                 "Default Profile，Lightroom 给设置了 {1} 的预设加上它"},
    CatalogEntry{"False, as Lightroom gives a preset that names a profile",
                 "False，Lightroom 给指定了配置文件的预设加上它"},
    CatalogEntry{"an empty one, as Lightroom writes for a preset without",
                 "空的，Lightroom 给没有它的预设也这样写"},
    CatalogEntry{"added as Lightroom adds it", "按 Lightroom 的做法添加"},
    CatalogEntry{"Custom, as Lightroom names a point curve without a name",
                 "Custom，Lightroom 给没有名字的点曲线这样命名"},
    CatalogEntry{"made from the preset's bytes, as Lightroom gives each preset one",
                 "由预设的内容生成，Lightroom 给每个预设都有一个"},
    CatalogEntry{"made, as Lightroom gives each correction and mask one",
                 "已生成，Lightroom 给每个局部调整和蒙版都有一个"},
    CatalogEntry{"set again later in the table, which wins", "表中后面又设了一次，以后面的为准"},
    CatalogEntry{"given again later in the preset, which wins",
                 "预设中后面又给了一次，以后面的为准"},
    CatalogEntry{"not a name a Camera Raw setting can have", "不是 Camera Raw 设置能用的名字"},
    CatalogEntry{"the preset's name and group are written apart", "预设的名称和组另行写出"},
    CatalogEntry{"an enabled panel, dropped as Lightroom does",
                 "已启用的面板，按 Lightroom 的做法略去"},
    CatalogEntry{"nil", "nil（空值）"},
    CatalogEntry{"an empty list: nothing to write", "空列表：没有可写的内容"},
    CatalogEntry{"an empty list: nothing to carry", "空列表：没有可带过去的内容"},
    CatalogEntry{"a table of a shape Camera Raw has no form for",
                 "这种结构的表在 Camera Raw 中没有对应的写法"},
    CatalogEntry{"a structure, which an .lrtemplate has no form for",
                 "结构体，.lrtemplate 中没有对应的写法"},
    CatalogEntry{"a list of a shape an .lrtemplate has no form for",
                 "这种结构的列表在 .lrtemplate 中没有对应的写法"},
    CatalogEntry{"a point curve whose points are not \"x, y\"", "点曲线的点不是“x, y”的形式"},
    CatalogEntry{"the photo's orientation, no develop setting: Lightroom leaves it out",
                 "照片的方向，不是修改照片设置：Lightroom 不写它"},
    CatalogEntry{"a setting Lightroom no longer writes into a preset",
                 "Lightroom 已不再写入预设的设置"},
    CatalogEntry{"0, which Lightroom leaves out", "为 0，Lightroom 不写它"},
    CatalogEntry{"false, which Lightroom leaves out", "为 false，Lightroom 不写它"},
    CatalogEntry{"no grain: GrainAmount is 0 or not set, and Lightroom leaves it out",
                 "没有颗粒：GrainAmount 为 0 或未设置，Lightroom 不写它"},
    CatalogEntry{"no post-crop vignette: PostCropVignetteAmount is 0, and Lightroom leaves it out",
                 "没有裁剪后暗角：PostCropVignetteAmount 为 0，Lightroom 不写它"},
    CatalogEntry{"no lens vignetting correction: VignetteAmount is 0, and Lightroom leaves it out",
                 "没有镜头暗角校正：VignetteAmount 为 0，Lightroom 不写它"},
    CatalogEntry{"no luminance noise reduction: LuminanceSmoothing is 0, and Lightroom leaves it "
                 "out",
                 "没有明亮度降噪：LuminanceSmoothing 为 0，Lightroom 不写它"},
    CatalogEntry{"no Upright correction: PerspectiveUpright is 0, and Lightroom leaves it out",
                 "没有 Upright 校正：PerspectiveUpright 为 0，Lightroom 不写它"},
    CatalogEntry{"no color noise reduction: ColorNoiseReduction is 0, and Lightroom leaves it out",
                 "没有颜色降噪：ColorNoiseReduction 为 0，Lightroom 不写它"},
    CatalogEntry{"no fringe colours in a monochrome photo: ConvertToGrayscale is true, and "
                 "Lightroom leaves it out",
                 "黑白照片没有边缘色：ConvertToGrayscale 为 true，Lightroom 不写它"},
    CatalogEntry{"its line does not match the lookup rules", "它的行不符合查找规则"},
    CatalogEntry{"the template has no such setting", "模板中没有这项设置"},
    CatalogEntry{"an .lrtemplate holds no group: Lightroom lists a preset under the folder it "
                 "stands in",
                 ".lrtemplate 不存组：Lightroom 把预设列在它所在的文件夹下"},
    CatalogEntry{"the preset's short name, which an .lrtemplate has no place for",
                 "预设的简称，.lrtemplate 中没有地方存放"},
    CatalogEntry{"the preset's sort name, which an .lrtemplate has no place for",
                 "预设的排序名，.lrtemplate 中没有地方存放"},
    CatalogEntry{"the preset's description, which an .lrtemplate has no place for",
                 "预设的说明，.lrtemplate 中没有地方存放"},
    CatalogEntry{"the preset's copyright, which an .lrtemplate has no place for",
                 "预设的版权信息，.lrtemplate 中没有地方存放"},
    CatalogEntry{"the preset's contact, which an .lrtemplate has no place for",
                 "预设的联系方式，.lrtemplate 中没有地方存放"},
    CatalogEntry{"a setting of Camera Raw 11.3 and later, which Lightroom 4 to 6 has not",
                 "Camera Raw 11.3 及以后版本的设置，Lightroom 4 至 6 没有"},
    CatalogEntry{"whether the vignette stands in for a look's (Camera Raw 10.3 and later): "
                 "Lightroom 4 to 6 has no looks",
                 "暗角是否代替外观的暗角（Camera Raw 10.3 及以后版本）：Lightroom 4 至 6 没有外观"},
    CatalogEntry{"an embedded color table (Camera Raw 10.3 and later), which Lightroom 4 to 6 has "
                 "not",
                 "内嵌的颜色表（Camera Raw 10.3 及以后版本），Lightroom 4 至 6 没有"},
    CatalogEntry{"an embedded color table's amount (Camera Raw 10.3 and later), which Lightroom 4 "
                 "to 6 has not",
                 "内嵌颜色表的数量（Camera Raw 10.3 及以后版本），Lightroom 4 至 6 没有"},
    CatalogEntry{"an embedded color table's data (Camera Raw 10.3 and later), which Lightroom 4 "
                 "to 6 has not",
                 "内嵌颜色表的数据（Camera Raw 10.3 及以后版本），Lightroom 4 至 6 没有"},
    CatalogEntry{"masks of Camera Raw 14 and later (subject, sky, object, range), which Lightroom "
                 "4 to 6 has not",
                 "Camera Raw 14 及以后版本的蒙版（主体、天空、物体、范围），Lightroom 4 至 6 没有"},
    CatalogEntry{"a profile's look table (Camera Raw 10.3 and later), which Lightroom 4 to 6 has "
                 "not",
                 "配置文件的外观表（Camera Raw 10.3 及以后版本），Lightroom 4 至 6 没有"},
    CatalogEntry{"a profile's look (Camera Raw 10.3 and later), which Lightroom 4 to 6 has not",
                 "配置文件的外观（Camera Raw 10.3 及以后版本），Lightroom 4 至 6 没有"},
    CatalogEntry{"Point Color, a setting of later Camera Raw, which Lightroom 4 to 6 has not",
                 "点颜色，较新 Camera Raw 的设置，Lightroom 4 至 6 没有"},
    CatalogEntry{"the tone curve's saturation refinement, a setting of later Camera Raw, which "
                 "Lightroom 4 to 6 has not",
                 "色调曲线的饱和度调整，较新 Camera Raw 的设置，Lightroom 4 至 6 没有"},
    CatalogEntry{"high dynamic range editing, a setting of later Camera Raw, which Lightroom 4 to "
                 "6 has not",
                 "高动态范围编辑，较新 Camera Raw 的设置，Lightroom 4 至 6 没有"},
    CatalogEntry{"the camera the preset is for (Camera Raw 10.3 and later): Lightroom 4 to 6 "
                 "offers every preset for every photo",
                 "预设适用的相机（Camera Raw 10.3 及以后版本）：Lightroom 4 至 6 的每个预设都适用于"
                 "每张照片"},
    CatalogEntry{"Color Grading (Camera Raw 13 and later), which Lightroom 4 to 6 has not; its "
                 "shadows and highlights are carried as split toning, the SplitToning settings "
                 "Camera Raw keeps them in",
                 "颜色分级（Camera Raw 13 及以后版本），Lightroom 4 至 6 没有；其阴影和高光已作为"
                 "分离色调带过去，即 Camera Raw 保存它们的 SplitToning 设置"},
    CatalogEntry{"a range mask (Lightroom Classic 7.2 and later), which Lightroom 4 to 6 has not: "
                 "the correction applies unlimited",
                 "范围蒙版（Lightroom Classic 7.2 及以后版本），Lightroom 4 至 6 没有：该局部调整将"
                 "不受限制地应用"},
    CatalogEntry{"its {} left out: ids Lightroom does not keep",
                 "其中的 {1} 已略去：Lightroom 不保留这些 id"},
    CatalogEntry{"{}, as XML cannot hold them", "{1}，XML 容不下它们"},
    CatalogEntry{"the control character {} left out of its text", "文字中的控制字符 {1} 已略去"},
    CatalogEntry{"the control characters {} left out of its text", "文字中的控制字符 {1} 已略去"},
    CatalogEntry{"the noncharacters U+FFFE and U+FFFF written as references to its bytes",
                 "非字符 U+FFFE 和 U+FFFF 已写成对其字节的引用"},
    CatalogEntry{"the noncharacter U+FFFE written as references to its bytes",
                 "非字符 U+FFFE 已写成对其字节的引用"},
    CatalogEntry{"the noncharacter U+FFFF written as references to its bytes",
                 "非字符 U+FFFF 已写成对其字节的引用"},
    CatalogEntry{"made from the preset's bytes: its UUID \"{}\" is not 32 hexadecimal digits",
                 "由预设的内容生成：它的 UUID“{1}”不是 32 位十六进制数"},
    CatalogEntry{"made from the preset's bytes: it has no UUID of its own",
                 "由预设的内容生成：它自己没有 UUID"},
    // The command line's help.
    CatalogEntry{"Converts Lightroom develop presets (.lrtemplate) into Camera Raw settings "
                 "presets (.xmp),\nand with --flavour lrtemplate, Camera Raw presets back into "
                 "Lightroom 4 to 6 presets.\nRun \"morvane-cli help COMMAND\" for a command's "
                 "options.",
                 "把 Lightroom 修改照片预设（.lrtemplate）转换为 Camera Raw 设置预设（.xmp）；\n"
                 "加上 --flavour lrtemplate 时，把 Camera Raw 预设转回 Lightroom 4 至 6 的预设。\n"
                 "运行 \"morvane-cli help 命令\" 查看该命令的选项。"},
    CatalogEntry{"Print this help message and exit", "显示本帮助并退出"},
    CatalogEntry{"Subcommands", "命令"},
    CatalogEntry{"Display program version information and exit", "显示程序版本并退出"},
    CatalogEntry{"Convert preset files, or every preset of a folder, into DEST_DIR.",
                 "把预设文件，或文件夹中的全部预设，转换到 DEST_DIR。"},
    CatalogEntry{"Print the names of the presets of each FOLDER or ARCHIVE, in folder order.",
                 "按文件夹的顺序列出每个 FOLDER 或 ARCHIVE 中预设的名称。"},
    CatalogEntry{"modern (the default): for current Camera Raw, keeping every setting of the "
                 "preset; old: for older Camera Raw (settings 6.5, process 5.7, overridable), "
                 "resetting every setting the preset does not name; new: the same for Camera Raw "
                 "6.7 and later; lrtemplate: the other way, Camera Raw .xmp presets into "
                 ".lrtemplate presets for Lightroom 4 to 6, leaving behind (and reporting) what "
                 "those cannot hold; without it, inputs that hold only Camera Raw presets go to "
                 ".lrtemplate",
                 "modern（默认）：用于当前版 Camera Raw，保留预设的全部设置；old：用于旧版 Camera "
                 "Raw（设置版本 6.5，处理版本 5.7，可被预设改写），预设没有设置的项目一律复位；"
                 "new：同上，用于 Camera Raw 6.7 及以后版本；lrtemplate：反方向，把 Camera Raw 的 "
                 ".xmp 预设转换为 Lightroom 4 至 6 的 .lrtemplate 预设，它们存不下的设置略去（并"
                 "报告）；不加此选项时，只含 Camera Raw 预设的输入转换为 .lrtemplate"},
    CatalogEntry{"how the bytes of the presets are read: system, or 936 (Simplified Chinese)",
                 "预设内容的读法：system（系统代码页），或 936（简体中文）"},
    CatalogEntry{"how an archive's member names not marked as UTF-8 are read: system, or 936 "
                 "(Simplified Chinese)",
                 "压缩包中未标为 UTF-8 的文件名的读法：system（系统代码页），或 936（简体中文）"},
    CatalogEntry{"the folder that receives the converted files, .xmp (.lrtemplate with --flavour "
                 "lrtemplate); it must exist unless --mkdir",
                 "存放转换结果（.xmp；加 --flavour lrtemplate 时为 .lrtemplate）的文件夹；不加 "
                 "--mkdir 时它必须已经存在"},
    CatalogEntry{"create the destination folder and the folders above it",
                 "创建目标文件夹及其上级文件夹"},
    CatalogEntry{"stop at the first preset that fails, keeping what was written",
                 "遇到第一个转换失败的预设即停止，已写出的文件保留"},
    CatalogEntry{"after each written file, list the settings carried over, the defaults written "
                 "and the settings left behind",
                 "每写出一个文件，列出带过去的设置、写入的默认值和略去的设置"},
    CatalogEntry{"a folder stands for the presets of its whole tree; the outputs keep its folders",
                 "文件夹代表其整个目录树中的预设；输出保留其中的文件夹"},
    CatalogEntry{"a file already at an output's name: replace it, skip (keep it), or rename "
                 "(write \"name (2).xmp\")",
                 "输出的文件名已有文件时：replace 替换，skip 跳过（保留原文件），或 rename 改名"
                 "（写成 \"name (2).xmp\"）"},
    CatalogEntry{"print what would be written, replaced, kept, skipped or refused, and write "
                 "nothing",
                 "只显示将写入、替换、保留、跳过或拒绝的文件，不写任何文件"},
    CatalogEntry{"print nothing but errors (and --json's lines)",
                 "除错误（和 --json 的行）外什么都不显示"},
    CatalogEntry{"print one JSON object per preset: source, output, status, reason and the "
                 "report's three lists",
                 "每个预设输出一个 JSON 对象：source、output、status、reason 和报告的三个列表"},
    CatalogEntry{"the group every modern preset is listed under (by default, the name of the "
                 "folder that holds it)",
                 "每个 modern 预设列在其下的组（默认是它所在文件夹的名字）"},
    CatalogEntry{"also convert the paths FILE lists, one a line (- for standard input)",
                 "同时转换 FILE 中列出的路径，每行一个（- 表示标准输入）"},
    CatalogEntry{"preset files, folders of presets, or archives of them (.zip, .7z, .rar, .tar, "
                 ".tar.gz); - reads their paths from standard input, one a line",
                 "预设文件、预设文件夹或其压缩包（.zip、.7z、.rar、.tar、.tar.gz）；- 表示从标准"
                 "输入读取它们的路径，每行一个"},
    CatalogEntry{"the presets of the whole tree, by their paths inside FOLDER",
                 "整个目录树中的预设，按它们在 FOLDER 中的路径列出"},
    CatalogEntry{"the folders or archives to list", "要列出的文件夹或压缩包"},
    CatalogEntry{
        "Names that begin with \"-\" follow \"--\", as in: convert -o out -- "
        "-warm.lrtemplate\nStandard output has one path per line. A path holding a line "
        "break or another control\ncharacter, or starting with a double quote, is printed "
        "in double quotes with C escapes\n(\\n, \\r, \\t, \\\\, \\\" and \\xHH). Names are "
        "written in UTF-8 (on a Windows console,\nin Unicode).",
        "以 \"-\" 开头的名字要放在 \"--\" 之后，例如：convert -o out -- -warm.lrtemplate\n"
        "标准输出每行一个路径。含有换行符等控制字符、或以双引号开头的路径，\n"
        "加上双引号并按 C 的转义写出（\\n、\\r、\\t、\\\\、\\\" 和 \\xHH）。\n"
        "名字以 UTF-8 写出（在 Windows 控制台上以 Unicode 写出）。"},
    CatalogEntry{
        "\n\nExamples:\n"
        "  morvane-cli convert -o Settings \"Develop Presets\"    a folder's presets, for "
        "current Camera Raw\n"
        "  morvane-cli convert -o Settings Film-Pack.zip         a zipped pack, its folders "
        "kept\n"
        "  morvane-cli convert -r -o Settings Film-Pack          a folder's whole tree\n"
        "  morvane-cli convert -o Presets Warm.xmp               a Camera Raw preset back to "
        ".lrtemplate\n"
        "Camera Raw's settings folder: %APPDATA%\\Adobe\\CameraRaw\\Settings on Windows,\n"
        "~/Library/Application Support/Adobe/CameraRaw/Settings on macOS.\n"
        "\nExit status: 0 when at least one preset was converted (or kept by --existing "
        "skip) and\nnone failed; 1 when a preset failed, an input could not be read, or "
        "nothing was converted\n(no preset found, or every one skipped); 2 for a usage "
        "error; 130 when stopped by Ctrl-C.",
        "\n\n示例：\n"
        "  morvane-cli convert -o Settings \"Develop Presets\"    一个文件夹中的预设，"
        "转换为当前版 Camera Raw 预设\n"
        "  morvane-cli convert -o Settings Film-Pack.zip         一个预设压缩包，保留其中"
        "的文件夹\n"
        "  morvane-cli convert -r -o Settings Film-Pack          一个文件夹的整个目录树\n"
        "  morvane-cli convert -o Presets Warm.xmp               把 Camera Raw 预设转回 "
        ".lrtemplate\n"
        "Camera Raw 的设置文件夹：Windows 上是 %APPDATA%\\Adobe\\CameraRaw\\Settings，\n"
        "macOS 上是 ~/Library/Application Support/Adobe/CameraRaw/Settings。\n"
        "\n退出状态：转换了至少一个预设（或按 --existing skip 保留）且没有失败时为 0；\n"
        "有预设转换失败、有输入无法读取或没有转换任何预设（没有找到预设，或全部跳过）"
        "时为 1；\n用法错误为 2；按 Ctrl-C 停止时为 130。"},
    // The command line's usage errors: its own, then its argument parser's.
    CatalogEntry{"Run \"morvane-cli --help\" for the commands.",
                 "运行 \"morvane-cli --help\" 查看命令。"},
    CatalogEntry{"no command given", "没有给出命令"},
    CatalogEntry{"unknown command '{}'; did you mean '{}'?", "未知命令“{1}”；是不是“{2}”？"},
    CatalogEntry{"unknown command '{}'", "未知命令“{1}”"},
    CatalogEntry{"unknown option '{}'; did you mean '{}'?", "未知选项“{1}”；是不是“{2}”？"},
    CatalogEntry{"unknown option '{}'", "未知选项“{1}”"},
    CatalogEntry{"unexpected argument '{}'", "多余的参数“{1}”"},
    CatalogEntry{"convert: no preset, folder or archive given",
                 "convert：没有给出预设、文件夹或压缩包"},
    CatalogEntry{"line {} of {} holds a NUL byte, which no path has: \"{}\"",
                 "{2}的第 {1} 行含有 NUL 字节，路径中不会有：“{3}”"},
    CatalogEntry{"the list on standard input", "标准输入中的列表"},
    CatalogEntry{"the list \"{}\"", "列表“{1}”"},
    CatalogEntry{"{}: 1 required {} missing", "{1}：缺少 {2}"},
    CatalogEntry{"{}: At Most 1 required but received {}", "{1}：只能给一次，却给了 {2} 次"},
    CatalogEntry{"{} is required", "缺少 {1}"},
    CatalogEntry{"{}: {} not in {}", "{1}：{2} 不在 {3} 之中"},
};

// The parts of an English sentence between its "{}"s.
std::vector<std::string_view> LiteralsOf(std::string_view english) {
    // Holds one part more than the sentence has holes: "Converted {} of {} presets" gives
    // "Converted ", " of " and " presets". A hole at the very start or end gives an empty part
    // there, which Match relies on, and a sentence without holes gives itself as the only part, so
    // the list is never empty. The parts are views into `english` and last no longer than its
    // text.
    std::vector<std::string_view> literals;
    for (;;) {
        const std::size_t hole = english.find("{}");
        // Without a further hole, `hole` is npos and this takes all that is left, so the last part
        // is stored before the loop ends.
        literals.push_back(english.substr(0, hole));
        if (hole == std::string_view::npos) {
            return literals;
        }
        english.remove_prefix(hole + 2);
    }
}

// Matches `text` against the literals from `index` on, the holes between them filled by as
// little text as lets the rest match; the holes' texts go to `holes`.
bool Match(const std::vector<std::string_view>& literals, std::size_t index, std::string_view text,
           std::vector<std::string_view>& holes) {
    const std::string_view literal = literals[index];
    if (index + 1 == literals.size()) {
        // The last literal must be the whole rest, not just its start, so a pattern covers a
        // message to its very end. That keeps "Converted {} of {} preset" from taking a message
        // that ends in "presets". For a sentence without holes this is the only test made.
        return text == literal;
    }
    if (!text.starts_with(literal)) {
        return false;
    }
    text.remove_prefix(literal.size());
    const std::string_view next = literals[index + 1];
    // The last literal is held against all the remaining text, the others only against its start.
    // An empty last literal, as in "not a preset: {}", would otherwise be found at once at any
    // place and leave the hole empty; compared in full, it fits only where the text ends, so the
    // hole takes everything up to there.
    const bool nextIsLast = index + 2 == literals.size();
    // The end grows from 0, which makes the shortest filling the first one tried and lets a hole
    // be empty. It runs up to and including the text's size: there the rest is empty, which is
    // just where a closing hole such as the one in "Cannot open file \"{}\". {}" has its end.
    for (std::size_t end = 0; end <= text.size(); ++end) {
        if (nextIsLast ? text.substr(end) != next : !text.substr(end).starts_with(next)) {
            continue;
        }
        // Stored before the deeper call, so the holes stand in the order of the English sentence,
        // as the markers' numbers expect. When that call fails, the text is taken off again; a
        // Match that returns false therefore leaves `holes` as it found it, with no text from a
        // filling that was given up.
        holes.push_back(text.substr(0, end));
        if (Match(literals, index + 1, text.substr(end), holes)) {
            return true;
        }
        holes.pop_back();
        if (nextIsLast) {
            // Just one end can leave a rest equal to the last literal, so trying further ones
            // would be in vain.
            break;
        }
    }
    return false;
}

// Declared ahead because FilledIn and Chinese call each other: a message's holes may be messages
// themselves.
std::optional<std::string> Chinese(std::string_view message);

// An entry's Chinese form, `holes` in its "{1}", "{2}"..., each turned too where it is a sentence
// of the catalog.
std::string FilledIn(std::string_view chinese, const std::vector<std::string_view>& holes) {
    // Copies the Chinese form piece by piece: the text before a marker, then the marker's value,
    // then on behind its "}". The values are added to the result and not searched for markers
    // again, so a path that holds "{1}" in its own name comes out as it is.
    std::string text;
    while (!chinese.empty()) {
        const std::size_t open = chinese.find('{');
        // A "}" counts only behind a "{". The Chinese for "expected ',' or '}'" holds a lone "}",
        // finds no marker and is copied whole. A "{" that is never closed is treated alike, as
        // plain text up to the end. Passing npos on when there is no "{" saves a second search.
        const std::size_t close = open == std::string_view::npos ? open : chinese.find('}', open);
        if (close == std::string_view::npos) {
            text += chinese;
            break;
        }
        text += chinese.substr(0, open);
        // There is a character behind the "{", since a "}" was found further on. The digit '1'
        // becomes 0, the index of the first hole. A character below '1' wraps round to a huge
        // number in the unsigned type, so the one comparison that follows turns down what is too
        // low as well as what is too high.
        const auto number = static_cast<std::size_t>(chinese[open + 1] - '1');
        if (number < holes.size()) {
            const std::string_view hole = holes[number];
            // Each value goes through the whole catalog. In "Cannot open file \"a\". Not a regular
            // file" the second hole is a sentence of its own and is turned too, while "a" matches
            // no entry and stays as it is. The nesting comes to an end because a hole is shorter
            // than the message it was cut from: every pattern with holes also has text of its own.
            text += Chinese(hole).value_or(std::string(hole));
        }
        chinese.remove_prefix(close + 1);
    }
    return text;
}

std::optional<std::string> Chinese(std::string_view message) {
    // Searched from the top, and the first entry that fits wins, even where a later one fits more
    // closely. "unexpected name {}" therefore has to stand before "unexpected {}", which would
    // otherwise take \"unexpected name foo\" and leave "name foo" in English within the Chinese. A
    // new entry with few words and a hole at its start or end belongs below the entries it could
    // cover.
    for (const CatalogEntry& entry : kCatalog) {
        // Made anew for each entry, so that one pattern's holes never mix with another's.
        std::vector<std::string_view> holes;
        if (Match(LiteralsOf(entry.english), 0, message, holes)) {
            return FilledIn(entry.chinese, holes);
        }
    }
    // No result, rather than the message itself, tells the callers that nothing matched; both then
    // fall back on the text they had.
    return std::nullopt;
}

} // namespace

// For a caller that still has the values apart from the sentence. `english` is the pattern with
// its "{}" in it, and nothing has to be matched back out of a finished text. With the values "3"
// and "5", "Converted {} of {} presets" becomes "Converted 3 of 5 presets" in English, while the
// Chinese form places the 5 before the 3. In Chinese, values that are catalog sentences are
// translated along with it; in English they go in untouched.
std::string Formatted(std::string_view english, std::initializer_list<std::string_view> values,
                      Language language) {
    const std::vector<std::string_view> holes(values);
    if (language == Language::Chinese) {
        for (const CatalogEntry& entry : kCatalog) {
            // The pattern itself is compared, holes included, so it has to be written exactly as
            // in the catalog. If none is equal, the loop runs out and the English sentence is
            // built below, in a Chinese run as well.
            if (entry.english == english) {
                return FilledIn(entry.chinese, holes);
            }
        }
    }
    // The English sentence, the values in order.
    const std::vector<std::string_view> literals = LiteralsOf(english);
    std::string text;
    for (std::size_t i = 0; i < literals.size(); ++i) {
        text += literals[i];
        // A value follows each literal but the last, behind which there is no hole. Too few values
        // leave the remaining holes empty, with the text around them kept; values beyond the last
        // hole are ignored. Neither case is reported, so the caller has to give as many values as
        // the sentence has holes.
        if (i < holes.size() && i + 1 < literals.size()) {
            text += holes[i];
        }
    }
    return text;
}

std::string_view FullStop(Language language) {
    // The Chinese full stop is a single character but three bytes in UTF-8, hence a view and not a
    // char.
    return language == Language::Chinese ? "。" : ".";
}

Language LanguageOfLocale(std::string_view locale) {
    std::string tag;
    // Brings the ways of writing a locale to one form. The encoding and modifier are cut off at
    // the first "." or "@" (without either, the whole name is kept), "-" becomes "_", and capitals
    // are lowered by adding 32, which touches ASCII letters alone and does not depend on the
    // locale in force. "zh_CN.UTF-8" and "zh-CN" both become "zh_cn".
    for (const char c : locale.substr(0, locale.find_first_of(".@"))) {
        tag.push_back(c == '-' ? '_' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    }
    // "zh" must stand alone or be followed by "_", so a longer language code that merely begins
    // with these letters does not count. An empty name and "C" end here too, as English.
    if (tag != "zh" && !tag.starts_with("zh_")) {
        return Language::English;
    }
    // The catalog's Chinese is in simplified characters, so the locales that use traditional ones
    // get English. The test is on the start of the tag, which also covers longer forms:
    // "zh-Hant-HK" becomes "zh_hant_hk" and gives English, while "zh-Hans-HK" passes all four and
    // gives Chinese, as does a plain "zh".
    for (const std::string_view traditional : {"zh_tw", "zh_hk", "zh_mo", "zh_hant"}) {
        if (tag.starts_with(traditional)) {
            return Language::English;
        }
    }
    return Language::Chinese;
}

std::string Translated(std::string_view message, Language language) {
    // The messages are English to begin with, so this language needs no search and gets them back
    // unchanged.
    if (language == Language::English) {
        return std::string(message);
    }
    // A message the catalog does not know, such as a reason worded by the operating system, is
    // passed on as it came, so the user sees it in English or whatever language it has and never
    // loses it. The whole message has to fit one pattern: a known sentence with other text before
    // or after it is not found unless an entry has a hole for that text.
    return Chinese(message).value_or(std::string(message));
}

} // namespace morvane
