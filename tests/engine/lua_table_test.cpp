#include "engine/modern/lua_table.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

const LuaValue& Setting(const LuaValue& root, const char* name) {
    const LuaValue* value = root.Find("value");
    EXPECT_NE(value, nullptr);
    const LuaValue* settings = value->Find("settings");
    EXPECT_NE(settings, nullptr);
    const LuaValue* setting = settings->Find(name);
    EXPECT_NE(setting, nullptr) << name;
    static const LuaValue kNil;
    return setting != nullptr ? *setting : kNil;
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
                      "\t\t},\n"
                      "\t},\n"
                      "}\n");
    const LuaValue& root = document.Root();
    EXPECT_EQ(root.Find("title")->text, "Warm & <Bright>");
    EXPECT_EQ(Setting(root, "Exposure2012").text, "-0.35");
    EXPECT_DOUBLE_EQ(Setting(root, "Exposure2012").number, -0.35);
    EXPECT_EQ(Setting(root, "Temperature").text, "5600");
    EXPECT_EQ(Setting(root, "Spaced").text, "-5");
    EXPECT_DOUBLE_EQ(Setting(root, "Big").number, 150);
    EXPECT_DOUBLE_EQ(Setting(root, "Hex").number, 31);
    EXPECT_EQ(Setting(root, "ConvertToGrayscale").kind, LuaValue::Kind::Boolean);
    EXPECT_FALSE(Setting(root, "ConvertToGrayscale").boolean);
    EXPECT_EQ(Setting(root, "Name").text, "single 'quoted'\nAB\xE4\xB8\xAD");
    EXPECT_EQ(Setting(root, "Long").text, "line]]one\nline two");
    const LuaValue& curve = Setting(root, "ToneCurve");
    ASSERT_EQ(curve.fields.size(), 4u);
    EXPECT_TRUE(curve.fields[3].positional);
    EXPECT_EQ(curve.fields[3].value.text, "255");
    EXPECT_EQ(Setting(root, "Odd Key").kind, LuaValue::Kind::Nil);
}

TEST(ReadLuaPreset, ReadsCallsAndReturnedTables) {
    const LuaDocument document = ReadLuaPreset("return { color = AgColor( 0.5, 1 ) }");
    const LuaValue* color = document.Root().Find("color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->text, "AgColor");
    EXPECT_EQ(color->fields.size(), 2u);
}

TEST(ReadLuaPreset, ReportsBadSyntaxWithItsPosition) {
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
    EXPECT_NO_THROW(ReadLuaPreset("s = " + std::string(100, '{') + std::string(100, '}')));
    EXPECT_THROW(ReadLuaPreset("s = " + std::string(101, '{') + std::string(101, '}')),
                 LuaSyntaxError);
    // Very deep input is refused, not followed to the end of the stack.
    EXPECT_THROW(ReadLuaPreset("s = " + std::string(1000000, '{')), LuaSyntaxError);
}

} // namespace
} // namespace morvane
