/*
 * Feeds literal Lua texts to ReadLuaPreset and checks the tree it returns or the LuaSyntaxError it
 * throws. Accepted texts are read from the document's root down, through Find for named fields and
 * Fields for a table's contents. Refused texts are judged by the line and column the error
 * carries. The last test fixes how deep tables may nest.
 */
#include "engine/lua/lua_reader.h"

#include <gtest/gtest.h>
#include <iterator>

namespace morvane {
namespace {

// Requires the root to hold value and settings tables, since both lookups are dereferenced
// directly. A missing name records a failure and yields the root, so the checks that follow still
// run. ASSERT_TRUE would not compile here, as it needs a function returning void.
LuaValue Setting(const LuaValue& root, const char* name) {
    const auto setting = root.Find("value")->Find("settings")->Find(name);
    EXPECT_TRUE(setting.has_value()) << name;
    return setting.value_or(root);
}

TEST(ReadLuaPreset, ReadsThePresetShapesLightroomWrites) {
    const LuaDocument document =
        ReadLuaPreset("\xEF\xBB\xBF-- a comment\n"
                      "s = {\n"
                      "\tid = \"6A1B\",\n"
                      "\ttitle = ZSTR \"$$$/AgDevelop/Presets/Warm=Warm & <Bright>\",\n"
                      "\tvalue = {\n"
                      "\t\tsettings = {\n"
                      "\t\t\tExposure2012 = -0.35,\n"
                      "\t\t\tTemperature = 5600;\n"
                      "\t\t\tSpaced = - 5,\n"
                      "\t\t\tBig = 1.5e+2,\n"
                      "\t\t\tHex = 0x1F,\n"
                      "\t\t\tConvertToGrayscale = false,\n"
                      "\t\t\tName = 'single \\'quoted\\'\\n\\65\\x42\\u{4E2D}',\n"
                      "\t\t\tLong = [==[line]]one\nline two]==],\n"
                      "\t\t\t--[[ a long\ncomment ]] ToneCurve = { 0, 0, 255, 255, },\n"
                      "\t\t\t[\"Odd Key\"] = nil,\n"
                      "\t\t\t[\"Esc\\065ped\"] = { { x = 1 }, 2 },\n"
                      "\t\t},\n"
                      "\t},\n"
                      "}\n");
    const LuaValue root = document.Root();
    // Only what follows the equals sign in the ZSTR string counts as text; the key path before it
    // is dropped.
    EXPECT_EQ(root.Find("title")->Text(), "Warm & <Bright>");
    EXPECT_EQ(Setting(root, "Exposure2012").Text(), "-0.35");
    EXPECT_DOUBLE_EQ(Setting(root, "Exposure2012").Number(), -0.35);
    EXPECT_EQ(Setting(root, "Temperature").Text(), "5600");
    // The blank between sign and digits is not kept in the text.
    EXPECT_EQ(Setting(root, "Spaced").Text(), "-5");
    EXPECT_DOUBLE_EQ(Setting(root, "Spaced").Number(), -5);
    EXPECT_DOUBLE_EQ(Setting(root, "Big").Number(), 150);
    EXPECT_DOUBLE_EQ(Setting(root, "Hex").Number(), 31);
    EXPECT_TRUE(Setting(root, "ConvertToGrayscale").IsBoolean());
    EXPECT_FALSE(Setting(root, "ConvertToGrayscale").Boolean());
    EXPECT_EQ(Setting(root, "Name").Text(), "single 'quoted'\nAB\xE4\xB8\xAD");
    // Two equals signs open the string, so the plain ]] inside is content and only ]==] ends it.
    EXPECT_EQ(Setting(root, "Long").Text(), "line]]one\nline two");
    const LuaFields curve = Setting(root, "ToneCurve").Fields();
    // The comma after the last 255 adds no fifth field. A shorter list must stop the test here,
    // before the iterator is advanced by 3.
    ASSERT_EQ(curve.size(), 4u);
    const LuaField last = *std::next(curve.begin(), 3);
    EXPECT_TRUE(last.IsPositional());
    EXPECT_EQ(last.Value().Text(), "255");
    // A field set to nil is still found, unlike in a running Lua table, where it would be absent.
    EXPECT_TRUE(Setting(root, "Odd Key").IsNil());
    // A decoded name, and a table's fields counted past a nested table.
    EXPECT_EQ(Setting(root, "EscAped").Fields().size(), 2u);
}

TEST(ReadLuaPreset, ReadsCallsAndReturnedTables) {
    const LuaDocument document = ReadLuaPreset("return { color = AgColor( 0.5, 1 ) }");
    const auto color = document.Root().Find("color");
    ASSERT_TRUE(color.has_value());
    // A call's text is the function's name, and its arguments are its fields.
    EXPECT_EQ(color->Text(), "AgColor");
    EXPECT_EQ(color->Fields().size(), 2u);
}

TEST(ReadLuaPreset, ReportsBadSyntaxWithItsPosition) {
    // Lines and columns count from 1 and a tab is one column, so b in the first case stands at
    // column 2. Input that ends too early is reported one past its last character: the unclosed
    // "open" text has 15 characters, hence column 16.
    const struct {
        std::string text;
        std::size_t line;
        std::size_t column;
    } cases[] = {
        {"s = {\n\ta = 1\n\tb = 2,\n}", 3, 2},
        {"s = { a = \"open", 1, 16},
        {"s = { a = 1 } extra", 1, 15},
        {"s = { a = 0x }", 1, 13},
        {"s = { a = \"\\q\" }", 1, 14},
        {"s = { a = [[never closed", 1, 25},
        {"s = ", 1, 5},
        {"", 1, 1},
        {"s = { a = os.exit() }", 1, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ReadLuaPreset(c.text);
            ADD_FAILURE() << "no error";
        } catch (const LuaSyntaxError& error) {
            EXPECT_EQ(error.line, c.line) << error.what();
            EXPECT_EQ(error.column, c.column) << error.what();
        }
    }
}

TEST(ReadLuaPreset, RefusesNestingBeyondItsLimit) {
    // The braces balance here and in the next check, so depth alone decides: 100 levels pass, 101
    // do not.
    EXPECT_NO_THROW(ReadLuaPreset("s = " + std::string(100, '{') + std::string(100, '}')));
    EXPECT_THROW(ReadLuaPreset("s = " + std::string(101, '{') + std::string(101, '}')),
                 LuaSyntaxError);
    // Very deep input is refused, not followed to the end of the stack.
    EXPECT_THROW(ReadLuaPreset("s = " + std::string(1000000, '{')), LuaSyntaxError);
}

} // namespace
} // namespace morvane
