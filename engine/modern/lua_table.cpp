/*
 * Parses the text of a preset, a Lua assignment or return of a table, into a tree of LuaValue
 * nodes by recursive descent. ReadLuaPreset runs a Reader, in which one position moves forward
 * through the text while Value, Table and Call recurse into each other for nested data. Texts are
 * taken as views of the input where possible; those that had to be rebuilt go into a list of heap
 * strings, which is handed to the LuaDocument with the tree. The input must therefore outlive the
 * document. Any syntax error ends the reading with a LuaSyntaxError, so no partial tree is
 * returned.
 */
#include "engine/modern/lua_table.h"

#include <charconv>
#include <cstdint>

namespace morvane {
namespace {

// Value, Table and Call recurse once per level, so this bounds the call stack on deeply nested
// input. The outermost table is level 1: a hundred levels are read and the next one fails.
constexpr int kDeepestNesting = 100;

// Compares plain ASCII ranges, so the result depends neither on the locale nor on whether char is
// signed. Bytes of 0x80 and above never start a name.
bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Needs a character that IsHexDigit accepts. Setting bit 0x20 turns an upper-case letter into its
// lower-case one: 'B' (0x42) becomes 'b' (0x62), which gives 1 + 10 = 11.
int HexValue(char c) {
    return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Writes one to four bytes: the lead byte holds the top bits and each later byte six more. 0x20AC
// takes the three-byte branch and gives E2 82 AC. The caller keeps code at or below 0x10FFFF,
// which the four-byte form can hold.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    LuaDocument Preset() {
        // A UTF-8 byte order mark is stepped over, since Name would otherwise refuse its first
        // byte.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            at_ = 3;
        }
        SkipBlanks();
        const std::string_view name = Name();
        SkipBlanks();
        // Both forms begin with a word. Only an assignment has an "=" after it, and the assigned
        // name itself is not kept.
        if (name != "return") {
            Expect('=');
            SkipBlanks();
        }
        LuaValue value = Value(0);
        SkipBlanks();
        // Only blanks and comments may follow the value, so a second statement is an error.
        if (at_ < text_.size()) {
            Fail("unexpected text after the preset's table");
        }
        return LuaDocument(std::move(value), std::move(decoded_));
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw LuaSyntaxError(line, column, what);
    }

    // Yields '\0' past the end, which a NUL byte in the text also yields. Where the two must be
    // told apart, callers ask AtEnd as well.
    char Peek(std::size_t ahead = 0) const {
        return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
    }
    bool AtEnd() const { return at_ >= text_.size(); }

    void Expect(char c) {
        if (Peek() != c || AtEnd()) {
            Fail(std::string("expected '") + c + "'");
        }
        ++at_;
    }

    // Blanks and comments: "--" to the end of the line, or "--[[ ... ]]" / "--[==[ ... ]==]".
    void SkipBlanks() {
        // Goes round again after each comment, because more blanks or another comment may follow
        // it.
        for (;;) {
            while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' ||
                                Peek() == '\n' || Peek() == '\f' || Peek() == '\v')) {
                ++at_;
            }
            if (Peek() == '-' && Peek(1) == '-') {
                at_ += 2;
                // The level is tested with at_ on the "[" after the dashes. "--[==[" opens a block
                // comment, whose text is read and dropped, while "--[x" runs only to the end of
                // the line.
                if (Peek() == '[' && LongBracketLevel() >= 0) {
                    LongString();
                } else {
                    while (!AtEnd() && Peek() != '\n') {
                        ++at_;
                    }
                }
                continue;
            }
            return;
        }
    }

    std::string_view Name() {
        if (!IsNameStart(Peek()) || AtEnd()) {
            Fail("expected a name");
        }
        const std::size_t start = at_;
        while (!AtEnd() && (IsNameStart(Peek()) || IsDigit(Peek()))) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }

    // Keeps a text whose escapes were decoded for as long as the document lives.
    std::string_view Keep(std::string text) {
        // Each string has its own heap allocation, so a view of it stays valid when the vector
        // grows or is moved. Strings stored directly in the vector could move, and short ones
        // would take their characters along.
        decoded_.push_back(std::make_unique<std::string>(std::move(text)));
        return *decoded_.back();
    }

    // At "[": the level of a long bracket "[==[" (the number of "="), or -1 when it is none.
    int LongBracketLevel() const {
        // Starts after the "[" at the reading position and does not move it. For "[==[" i stops at
        // 3 and the level is 2; "[[" gives 0, and "[=5" gives -1.
        std::size_t i = 1;
        while (Peek(i) == '=') {
            ++i;
        }
        return Peek(i) == '[' && at_ + i < text_.size() ? static_cast<int>(i - 1) : -1;
    }

    // Call only where LongBracketLevel is 0 or more, as the level is used as a length here.
    // Backslashes are not decoded, so the result is always a view of the input.
    std::string_view LongString() {
        const int level = LongBracketLevel();
        at_ += static_cast<std::size_t>(level) + 2;
        // A line end right after the opening bracket is not part of the text.
        if (Peek() == '\r' || Peek() == '\n') {
            const char first = Peek();
            ++at_;
            // A pair of different line end characters, such as "\r\n", counts as one line end. Of
            // "\n\n" only the first is dropped, and the second stays in the text.
            if ((Peek() == '\r' || Peek() == '\n') && Peek() != first) {
                ++at_;
            }
        }
        // The closing bracket has the same level as the opening one: level 2 makes "====" and then
        // "]==]". A "]]" inside such a string is thus plain content.
        std::string closing(static_cast<std::size_t>(level) + 2, '=');
        closing.front() = ']';
        closing.back() = ']';
        const auto end = text_.find(closing, at_);
        if (end == std::string_view::npos) {
            // Moves to the end first, so that the error names the place where the text ran out.
            at_ = text_.size();
            Fail("unfinished long string or comment");
        }
        const std::string_view content = text_.substr(at_, end - at_);
        at_ = end + closing.size();
        return content;
    }

    // The string's text: a view of the preset's bytes when it holds no escape, else its
    // decoded text, kept by the document.
    std::string_view QuotedString() {
        const char quote = Peek();
        ++at_;
        const std::size_t start = at_;
        // First pass, without copying: it stops at the closing quote, a backslash, a line end or
        // the end of the text. Only when it did not stop at the quote does the copying loop below
        // take over, starting with what was passed so far.
        while (!AtEnd() && Peek() != quote && Peek() != '\\' && Peek() != '\n' && Peek() != '\r') {
            ++at_;
        }
        if (Peek() == quote && !AtEnd()) {
            ++at_;
            return text_.substr(start, at_ - 1 - start);
        }
        std::string content(text_.substr(start, at_ - start));
        for (;;) {
            // A bare line end may not stand in a quoted string. One after a backslash never gets
            // here, since the escape branch consumes it.
            if (AtEnd() || Peek() == '\n' || Peek() == '\r') {
                Fail("unfinished string");
            }
            const char c = Peek();
            ++at_;
            if (c == quote) {
                return Keep(std::move(content));
            }
            if (c != '\\') {
                content.push_back(c);
                continue;
            }
            if (AtEnd()) {
                Fail("unfinished string");
            }
            const char escape = Peek();
            ++at_;
            switch (escape) {
            case 'n':
                content.push_back('\n');
                break;
            case 't':
                content.push_back('\t');
                break;
            case 'r':
                content.push_back('\r');
                break;
            case 'a':
                content.push_back('\a');
                break;
            case 'b':
                content.push_back('\b');
                break;
            case 'f':
                content.push_back('\f');
                break;
            case 'v':
                content.push_back('\v');
                break;
            case '\\':
                content.push_back('\\');
                break;
            case '"':
                content.push_back('"');
                break;
            case '\'':
                content.push_back('\'');
                break;
            case '\n':
            case '\r':
                content.push_back('\n');
                // A backslash before "\r\n" adds a single '\n', so the second character of the
                // pair is stepped over.
                if ((Peek() == '\n' || Peek() == '\r') && Peek() != escape) {
                    ++at_;
                }
                break;
            case 'z':
                // Skips the blanks and line ends after \z, so a long string can go on in an
                // indented next line without gaining them.
                while (!AtEnd() &&
                       (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n')) {
                    ++at_;
                }
                break;
            case 'x': {
                if (!IsHexDigit(Peek()) || !IsHexDigit(Peek(1))) {
                    Fail("bad \\x escape");
                }
                // Exactly two digits are read: \x41 gives 4 * 16 + 1 = 65, the byte 'A'.
                content.push_back(static_cast<char>(HexValue(Peek()) * 16 + HexValue(Peek(1))));
                at_ += 2;
                break;
            }
            case 'u': {
                Expect('{');
                std::uint32_t code = 0;
                int digits = 0;
                while (IsHexDigit(Peek()) && !AtEnd()) {
                    code = code * 16 + static_cast<std::uint32_t>(HexValue(Peek()));
                    ++at_;
                    // Checked after every digit, so code stops growing long before it could
                    // overflow 32 bits. Leading zeros count towards the six digits.
                    if (++digits > 6 || code > 0x10FFFF) {
                        Fail("bad \\u escape");
                    }
                }
                if (digits == 0) {
                    Fail("bad \\u escape");
                }
                Expect('}');
                AppendUtf8(content, code);
                break;
            }
            default:
                if (!IsDigit(escape)) {
                    Fail(std::string("unknown escape \\") + escape);
                }
                // Takes up to three digits in all, the first being already consumed. "\0651" gives
                // the byte 65 and then the character '1', and "\300" fails because 300 does not
                // fit a byte.
                int value = escape - '0';
                for (int i = 0; i < 2 && IsDigit(Peek()); ++i) {
                    value = value * 10 + (Peek() - '0');
                    ++at_;
                }
                if (value > 255) {
                    Fail("decimal escape above 255");
                }
                content.push_back(static_cast<char>(value));
            }
        }
    }

    // Reads from the first digit or dot; a minus sign has already been consumed by Value and comes
    // in as `negative`.
    LuaValue Number(bool negative) {
        const std::size_t start = at_;
        LuaValue value;
        value.kind = LuaValue::Kind::Number;
        if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
            at_ += 2;
            std::uint64_t parsed = 0;
            if (!IsHexDigit(Peek())) {
                Fail("malformed number");
            }
            while (IsHexDigit(Peek()) && !AtEnd()) {
                parsed = parsed * 16 + static_cast<std::uint64_t>(HexValue(Peek()));
                ++at_;
            }
            value.number = static_cast<double>(parsed);
        } else {
            // Gathers digits and dots loosely and leaves the judging to from_chars, which must use
            // up all that was gathered. "1.2.3" fails because the conversion stops after "1.2",
            // and "1e999" fails as out of range.
            while (!AtEnd() && (IsDigit(Peek()) || Peek() == '.')) {
                ++at_;
            }
            if (Peek() == 'e' || Peek() == 'E') {
                ++at_;
                if (Peek() == '+' || Peek() == '-') {
                    ++at_;
                }
                if (!IsDigit(Peek())) {
                    Fail("malformed number");
                }
                while (!AtEnd() && IsDigit(Peek())) {
                    ++at_;
                }
            }
            const std::string_view written = text_.substr(start, at_ - start);
            const auto [end, error] =
                std::from_chars(written.data(), written.data() + written.size(), value.number);
            if (error != std::errc() || end != written.data() + written.size()) {
                Fail("malformed number");
            }
        }
        // A number must not run straight into a name, so "12abc" is refused and not split in two.
        if (IsNameStart(Peek())) {
            Fail("malformed number");
        }
        // Written with its sign: a view from the "-" when it stands right before the digits.
        if (!negative) {
            value.text = text_.substr(start, at_ - start);
        } else if (text_[start - 1] == '-') {
            value.text = text_.substr(start - 1, at_ - start + 1);
        } else {
            std::string negated(1, '-');
            negated.append(text_.substr(start, at_ - start));
            value.text = Keep(std::move(negated));
        }
        if (negative) {
            value.number = -value.number;
        }
        return value;
    }

    // The caller must have skipped blanks first. `depth` is the level of the enclosing table or
    // call, and only those two raise it.
    LuaValue Value(int depth) {
        if (AtEnd()) {
            Fail("expected a value");
        }
        const char c = Peek();
        if (c == '{') {
            return Table(depth + 1);
        }
        if (c == '"' || c == '\'') {
            LuaValue value;
            value.kind = LuaValue::Kind::String;
            value.text = QuotedString();
            return value;
        }
        if (c == '[' && LongBracketLevel() >= 0) {
            LuaValue value;
            value.kind = LuaValue::Kind::String;
            value.text = LongString();
            return value;
        }
        if (c == '-' && Peek(1) != '-') {
            ++at_;
            SkipBlanks();
            if (!IsDigit(Peek()) && Peek() != '.') {
                Fail("expected a number after '-'");
            }
            return Number(true);
        }
        if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) {
            return Number(false);
        }
        if (IsNameStart(c)) {
            const std::string_view name = Name();
            LuaValue value;
            if (name == "true" || name == "false") {
                value.kind = LuaValue::Kind::Boolean;
                value.boolean = name == "true";
                return value;
            }
            if (name == "nil") {
                // A new LuaValue is already Nil.
                return value;
            }
            // A localised text: ZSTR "$$$/Key=Default text" (or with parentheses); the
            // default text is the text.
            if (name == "ZSTR") {
                SkipBlanks();
                const bool parenthesised = Peek() == '(';
                if (parenthesised) {
                    ++at_;
                    SkipBlanks();
                }
                if (Peek() != '"' && Peek() != '\'') {
                    Fail("expected a string after ZSTR");
                }
                const std::string_view localised = QuotedString();
                if (parenthesised) {
                    SkipBlanks();
                    Expect(')');
                }
                // Cuts at the first "=", so the default text may contain more of them:
                // "$$$/A/B=x=1" gives "x=1". A string without the "$$$/" prefix or without "=" is
                // taken whole.
                const auto equals = localised.find('=');
                value.kind = LuaValue::Kind::String;
                value.text = localised.starts_with("$$$/") && equals != std::string::npos
                                 ? localised.substr(equals + 1)
                                 : localised;
                return value;
            }
            // Another call, such as a colour constructor in print and web templates:
            // Name(value, ...) reads as a table of its arguments, named by `text`.
            SkipBlanks();
            if (Peek() == '(' && !AtEnd()) {
                return Call(name, depth + 1);
            }
            Fail("unexpected name '" + std::string(name) + "'");
        }
        Fail(std::string("unexpected '") + c + "'");
    }

    // Shares the nesting limit with Table, so calls within tables within calls are counted
    // together. The arguments are all positional, so Find on the result gives nullptr.
    LuaValue Call(std::string_view name, int depth) {
        if (depth > kDeepestNesting) {
            Fail("tables nested too deep");
        }
        Expect('(');
        LuaValue call;
        call.kind = LuaValue::Kind::Table;
        call.text = name;
        SkipBlanks();
        // At the end of the text the loop still goes in, and Value reports the missing argument. A
        // comma right before the ")" is accepted.
        while (Peek() != ')' || AtEnd()) {
            LuaField argument;
            argument.positional = true;
            argument.value = Value(depth);
            call.fields.push_back(std::move(argument));
            SkipBlanks();
            if (Peek() == ',') {
                ++at_;
                SkipBlanks();
            } else if (Peek() != ')' || AtEnd()) {
                Fail("expected ',' or ')'");
            }
        }
        ++at_;
        return call;
    }

    LuaValue Table(int depth) {
        if (depth > kDeepestNesting) {
            Fail("tables nested too deep");
        }
        Expect('{');
        LuaValue table;
        table.kind = LuaValue::Kind::Table;
        for (;;) {
            SkipBlanks();
            if (Peek() == '}' && !AtEnd()) {
                ++at_;
                return table;
            }
            LuaField field;
            // "[" opens a key only when it is not a long bracket; "[[text]]" is a positional
            // string.
            if (Peek() == '[' && LongBracketLevel() < 0) {
                ++at_;
                SkipBlanks();
                const LuaValue key = Value(depth);
                if (key.kind != LuaValue::Kind::String && key.kind != LuaValue::Kind::Number) {
                    Fail("a table key must be a string or a number");
                }
                // The name is the key's text as written, so [1] is named "1" and [0x1] is named
                // "0x1". It remains valid after `key` is gone, because it views the input or a
                // kept string.
                field.name = key.text;
                SkipBlanks();
                Expect(']');
                SkipBlanks();
                Expect('=');
                SkipBlanks();
                field.value = Value(depth);
            } else if (IsNameStart(Peek()) && NameIsFollowedByEquals()) {
                field.name = Name();
                SkipBlanks();
                Expect('=');
                SkipBlanks();
                field.value = Value(depth);
            } else {
                field.positional = true;
                field.value = Value(depth);
            }
            table.fields.push_back(std::move(field));
            SkipBlanks();
            // The separator may also follow the last field, because the loop checks for "}" before
            // reading another one.
            if (Peek() == ',' || Peek() == ';') {
                ++at_;
            } else if (Peek() != '}' || AtEnd()) {
                Fail("expected ',' or '}'");
            }
        }
    }

    // Whether the name at the reading position is a field's name ("name =" but not "name ==").
    bool NameIsFollowedByEquals() const {
        std::size_t i = 0;
        while (IsNameStart(Peek(i)) || IsDigit(Peek(i))) {
            ++i;
        }
        while (Peek(i) == ' ' || Peek(i) == '\t' || Peek(i) == '\r' || Peek(i) == '\n') {
            ++i;
        }
        return Peek(i) == '=' && Peek(i + 1) != '=';
    }

    std::string_view text_;
    std::size_t at_ = 0;
    // The rebuilt texts that values of the tree point into. Preset moves them into the document
    // together with the tree.
    std::vector<std::unique_ptr<std::string>> decoded_;
};

} // namespace

// Searches from the back: for { a = 1, a = 2 } it gives the 2. A value that is not a table has no
// fields and gives nullptr. The pointer is into this value's own fields, so it must not outlive
// them.
const LuaValue* LuaValue::Find(std::string_view name) const {
    // A name given twice keeps its last value, as in Lua itself.
    for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
        if (!field->positional && field->name == name) {
            return &field->value;
        }
    }
    return nullptr;
}

LuaSyntaxError::LuaSyntaxError(std::size_t lineNumber, std::size_t columnNumber,
                               const std::string& what)
    : PresetFormatError("line " + std::to_string(lineNumber) + ", column " +
                        std::to_string(columnNumber) + ": " + what),
      line(lineNumber), column(columnNumber) {}

// Moving the vector hands over the pointers and leaves the strings where they are, so the views
// inside root_ stay valid.
LuaDocument::LuaDocument(LuaValue root, std::vector<std::unique_ptr<std::string>> decodedTexts)
    : root_(std::move(root)), decodedTexts_(std::move(decodedTexts)) {}

// The Reader is gone when this returns. That is sound because the tree's views refer to `text` and
// to strings the document now owns, not to the Reader.
LuaDocument ReadLuaPreset(std::string_view text) {
    return Reader(text).Preset();
}

} // namespace morvane
