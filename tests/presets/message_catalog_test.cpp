// The messages in Chinese: each sentence of the catalog turned whole, the paths and names in it
// kept as they were, a reason inside a failure turned in its turn, and what the catalog lacks
// (the system's own text, a sentence it does not hold) left as it was.
#include "presets/message_catalog.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(MessageCatalog, TurnsEachKnownSentenceAndKeepsTheRest) {
    const struct {
        std::string english;
        std::string chinese;
    } cases[] = {
        {"Cannot read preset \"D:\\预设383\\Matt's 2x2 A4.lrtemplate\". a Print template, not a "
         "develop preset",
         "无法读取预设“D:\\预设383\\Matt's 2x2 A4.lrtemplate”：Print 模板，不是修改照片预设"},
        // The system's own text passes through as it is.
        {"Cannot open file \"D:\\a.lrtemplate\". 拒绝访问。",
         "无法打开文件“D:\\a.lrtemplate”：拒绝访问。"},
        {"D:\\out\\a.xmp: Stream write error (磁盘空间不足。)",
         "D:\\out\\a.xmp：写入出错（磁盘空间不足。）"},
        // Holes in another order in Chinese.
        {"not well-formed XML: mismatched tag at line 7",
         "不是格式正确的 XML：第 7 行，mismatched tag"},
        {"Not converted \"b/Warm.lrtemplate\": \"out/Warm.xmp\" was written from "
         "\"a/Warm.lrtemplate\" in this run and is kept",
         "未转换“b/Warm.lrtemplate”：“out/Warm.xmp”本次已由“a/Warm.lrtemplate”写出，予以保留"},
        {"not an .xmp file", "不是 .xmp 文件"},
        {"not a .lrtemplate file; convert Camera Raw presets back with --flavour lrtemplate",
         "不是 .lrtemplate 文件；Camera Raw 预设要用 --flavour lrtemplate 转回"},
        // Three levels: the failure, the place in the text, what was wrong there.
        {"Cannot read preset \"ab-broken.lrtemplate\". line 1, column 41: unexpected '}'",
         "无法读取预设“ab-broken.lrtemplate”：第 1 行第 41 列：不该出现的 '}'"},
        // What the catalog does not hold stays as it was, whole or inside a known sentence.
        {"expected a name near 'x'", "expected a name near 'x'"},
        {"Cannot read preset \"a.lrtemplate\". the moon is made of cheese",
         "无法读取预设“a.lrtemplate”：the moon is made of cheese"},
        {"", ""},
    };
    for (const auto& [english, chinese] : cases) {
        EXPECT_EQ(Translated(english, Language::Chinese), chinese) << english;
        EXPECT_EQ(Translated(english, Language::English), english);
    }
}

// A sentence put together with its values: a path holding the sentence's own punctuation stays
// whole, the reason in it is turned, and English comes out as the values make it.
TEST(MessageCatalog, FormatsASentenceWithItsValuesWhereverTheyLook) {
    const std::string path = "out/Warm (2).xmp";
    const std::string reason = "a file of that name is there";
    EXPECT_EQ(Formatted("kept {} ({})", {path, reason}, Language::English),
              "kept out/Warm (2).xmp (a file of that name is there)");
    EXPECT_EQ(Formatted("skipped {} ({})", {path, "a macOS resource file, not a preset"},
                        Language::Chinese),
              "已跳过 out/Warm (2).xmp（macOS 的资源文件，不是预设）");
    EXPECT_EQ(Formatted("Converted {} of {} presets", {"3", "5"}, Language::Chinese),
              "共 5 个预设，已转换 3 个");
    // A sentence the catalog lacks is put together in English.
    EXPECT_EQ(Formatted("{} and {}", {"a", "b"}, Language::Chinese), "a and b");
    EXPECT_EQ(FullStop(Language::Chinese), "。");
    EXPECT_EQ(FullStop(Language::English), ".");
}

TEST(MessageCatalog, SpeaksChineseToSimplifiedChineseLocalesOnly) {
    for (const char* locale : {"zh_CN.UTF-8", "zh_CN", "zh-CN", "zh", "zh_SG.GB2312", "zh-Hans",
                               "zh-Hans-CN", "ZH_cn.utf8", "zh_CN@pinyin"}) {
        EXPECT_EQ(LanguageOfLocale(locale), Language::Chinese) << locale;
    }
    for (const char* locale : {"", "C", "C.UTF-8", "POSIX", "en_US.UTF-8", "en-GB", "zh_TW.UTF-8",
                               "zh-TW", "zh_HK", "zh-Hant-TW", "zu_ZA", "zhx"}) {
        EXPECT_EQ(LanguageOfLocale(locale), Language::English) << locale;
    }
}

} // namespace
} // namespace morvane
