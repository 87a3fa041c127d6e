// The double-byte rules with the code page the system really gives the program: on Windows
// with code page 936 (or under Wine with a Chinese locale) a character's second byte is never
// taken for a delimiter; with a single-byte code page every byte stands alone.
#include "engine/text/path.h"
#include "presets/preset_files.h"
#include "support/literal_conversion.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(SystemCodePage, DecidesWhereCharactersEnd) {
    const CodePage system = SystemCodePage();
    const bool doubleByte = system.IsDoubleByte();
    RecordProperty("double_byte", doubleByte ? "yes" : "no");
    // E4 B8 AD ' = x': with 936 the space is the second byte of the character AD starts.
    EXPECT_EQ(test::ReplaceEvery("\xE4\xB8\xAD = x", " =", "=", system),
              doubleByte ? "\xE4\xB8\xAD = x" : "\xE4\xB8\xAD= x");
    // 81 5C is one character whose second byte is "\".
    EXPECT_EQ(FileNameOf("C:\\presets\\\x81\\b.lrtemplate", PathStyle::Windows, system),
              doubleByte ? "\x81\\b.lrtemplate" : "b.lrtemplate");
    EXPECT_EQ(ExtOf("C:\\presets\\a.b\x81\\", PathStyle::Windows, system),
              doubleByte ? ".b\x81\\" : "");
    EXPECT_EQ(ChangeExt("a.b\x81\\", ".xmp", PathStyle::Windows, system),
              doubleByte ? "a.xmp" : "a.b\x81\\.xmp");
}

} // namespace
} // namespace morvane
