#include "presets/message_catalog.h"

#include <array>
#include <optional>
#include <vector>

namespace morvane {
namespace {

// An English sentence with "{}" where a path, a name, a number or another sentence stands, and
// its Chinese form with "{1}", "{2}"... standing for them in whatever order Chinese puts them.
struct CatalogEntry {
    std::string_view english;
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
};

// The parts of an English sentence between its "{}"s.
std::vector<std::string_view> LiteralsOf(std::string_view english) {
    std::vector<std::string_view> literals;
    for (;;) {
        const std::size_t hole = english.find("{}");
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
        return text == literal;
    }
    if (!text.starts_with(literal)) {
        return false;
    }
    text.remove_prefix(literal.size());
    const std::string_view next = literals[index + 1];
    const bool nextIsLast = index + 2 == literals.size();
    for (std::size_t end = 0; end <= text.size(); ++end) {
        if (nextIsLast ? text.substr(end) != next : !text.substr(end).starts_with(next)) {
            continue;
        }
        holes.push_back(text.substr(0, end));
        if (Match(literals, index + 1, text.substr(end), holes)) {
            return true;
        }
        holes.pop_back();
        if (nextIsLast) {
            break;
        }
    }
    return false;
}

std::optional<std::string> Chinese(std::string_view message);

// An entry's Chinese form, `holes` in its "{1}", "{2}"..., each turned too where it is a sentence
// of the catalog.
std::string FilledIn(std::string_view chinese, const std::vector<std::string_view>& holes) {
    std::string text;
    while (!chinese.empty()) {
        const std::size_t open = chinese.find('{');
        const std::size_t close = open == std::string_view::npos ? open : chinese.find('}', open);
        if (close == std::string_view::npos) {
            text += chinese;
            break;
        }
        text += chinese.substr(0, open);
        const auto number = static_cast<std::size_t>(chinese[open + 1] - '1');
        if (number < holes.size()) {
            const std::string_view hole = holes[number];
            text += Chinese(hole).value_or(std::string(hole));
        }
        chinese.remove_prefix(close + 1);
    }
    return text;
}

std::optional<std::string> Chinese(std::string_view message) {
    for (const CatalogEntry& entry : kCatalog) {
        std::vector<std::string_view> holes;
        if (Match(LiteralsOf(entry.english), 0, message, holes)) {
            return FilledIn(entry.chinese, holes);
        }
    }
    return std::nullopt;
}

} // namespace

std::string Formatted(std::string_view english, std::initializer_list<std::string_view> values,
                      Language language) {
    const std::vector<std::string_view> holes(values);
    if (language == Language::Chinese) {
        for (const CatalogEntry& entry : kCatalog) {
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
        if (i < holes.size() && i + 1 < literals.size()) {
            text += holes[i];
        }
    }
    return text;
}

std::string_view FullStop(Language language) {
    return language == Language::Chinese ? "。" : ".";
}

Language LanguageOfLocale(std::string_view locale) {
    std::string tag;
    for (const char c : locale.substr(0, locale.find_first_of(".@"))) {
        tag.push_back(c == '-' ? '_' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    }
    if (tag != "zh" && !tag.starts_with("zh_")) {
        return Language::English;
    }
    for (const std::string_view traditional : {"zh_tw", "zh_hk", "zh_mo", "zh_hant"}) {
        if (tag.starts_with(traditional)) {
            return Language::English;
        }
    }
    return Language::Chinese;
}

std::string Translated(std::string_view message, Language language) {
    if (language == Language::English) {
        return std::string(message);
    }
    return Chinese(message).value_or(std::string(message));
}

} // namespace morvane
