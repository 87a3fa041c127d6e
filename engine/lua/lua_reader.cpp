#include "engine/lua/lua_reader.h"

#include "engine/lua/lua_characters.h"
#include "engine/lua/lua_escape.h"
#include "engine/lua/name_run.h"
#include "engine/text/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace morvane {
namespace {

using lua::DecodeEscape;
using lua::EscapeDecoded;
using lua::IsBlank;
using lua::IsDigit;
using lua::IsHexDigit;
using lua::IsNameStart;

constexpr int kDeepestNesting = 100;
// The depth of the settings table: in the root's table "value", in that one "settings".
constexpr int kSettingsDepth = 3;

// What an error message quotes of the preset's text: at most a few dozen bytes of it, control
// bytes written as \xHH, so that neither a huge name nor a NUL byte spoils the message.
std::string ExcerptForMessage(std::string_view text) {
    constexpr std::size_t kMostQuoted = 40;
    std::string quoted = "'";
    for (const char c : text.substr(0, kMostQuoted)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr const char* kHex = "0123456789ABCDEF";
            quoted += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        } else {
            quoted += c;
        }
    }
    quoted += text.size() > kMostQuoted ? "'..." : "'";
    return quoted;
}

// A text read: where it lies, and whether among the decoded texts.
struct Text {
    LuaDocument::Span span{};
    bool decoded = false;
};

// A field's name as read, with the flags its node takes (kTextDecoded, kNameIsWord).
struct FieldName {
    LuaDocument::Span span;
    std::uint8_t flags;
};

class Reader {
public:
    // Stores the values of tables down to `keepDepth` (1: the root table's own fields); hands
    // the settings table's fields to `settings` when there is one.
    Reader(std::string_view text, LuaDocument& document, int keepDepth, SettingsVisitor* settings)
        : text_(text), document_(document), keepDepth_(keepDepth), settings_(settings) {}

    void Preset() {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            at_ = 3;
        }
        SkipBlanks();
        const LuaDocument::Span name = Name();
        SkipBlanks();
        if (Spelled(name) != "return") {
            Expect('=');
            SkipBlanks();
        }
        Value(0, nullptr);
        SkipBlanks();
        if (at_ < text_.size()) {
            Fail("unexpected text after the preset's table");
        }
    }

    // Reads the fields of the settings table from `from` up to `to`, handing each over.
    void SettingsPart(std::size_t from, std::size_t to) {
        at_ = from;
        for (;;) {
            SkipBlanks();
            if (at_ >= to) {
                return;
            }
            Field(kSettingsDepth, true);
            SkipBlanks();
            if (Peek() == ',' || Peek() == ';') {
                ++at_;
            } else if (at_ != to) {
                Fail("expected ',' or the end of the settings");
            }
        }
    }

private:
    LuaDocument::Span SourceSpan(std::size_t offset, std::size_t size) const {
        return {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)};
    }
    std::string_view Spelled(LuaDocument::Span span) const {
        return text_.substr(span.offset, span.size);
    }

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

    // Moves past the bytes for which `holds` is true. The position is kept in a local while
    // the bytes are read: written through a byte pointer, the member would be read again after
    // each byte.
    template <typename Holds> void SkipWhile(Holds holds) {
        const char* const data = text_.data();
        const std::size_t size = text_.size();
        std::size_t at = at_;
        // Four bytes a step while four are left: one bounds check for four bytes.
        for (; at + 4 <= size; at += 4) {
            if (!holds(data[at])) {
                at_ = at;
                return;
            }
            if (!holds(data[at + 1])) {
                at_ = at + 1;
                return;
            }
            if (!holds(data[at + 2])) {
                at_ = at + 2;
                return;
            }
            if (!holds(data[at + 3])) {
                at_ = at + 3;
                return;
            }
        }
        while (at < size && holds(data[at])) {
            ++at;
        }
        at_ = at;
    }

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
    [[gnu::always_inline]] void SkipBlanks() {
        for (;;) {
            SkipWhile(IsBlank);
            if (Peek() == '-' && Peek(1) == '-') {
                at_ += 2;
                if (Peek() == '[' && LongBracketLevel() >= 0) {
                    LongString();
                } else {
                    SkipWhile([](char c) { return c != '\n'; });
                }
                continue;
            }
            return;
        }
    }

    LuaDocument::Span Name() {
        if (!IsNameStart(Peek()) || AtEnd()) {
            Fail("expected a name");
        }
        const std::size_t start = at_;
        at_ = EndOfNameRun(text_, at_ + 1);
        return SourceSpan(start, at_ - start);
    }

    // At "[": the level of a long bracket "[==[" (the number of "="), or -1 when it is none.
    int LongBracketLevel() const {
        std::size_t i = 1;
        while (Peek(i) == '=') {
            ++i;
        }
        return Peek(i) == '[' && at_ + i < text_.size() ? static_cast<int>(i - 1) : -1;
    }

    LuaDocument::Span LongString() {
        const int level = LongBracketLevel();
        at_ += static_cast<std::size_t>(level) + 2;
        // A line end right after the opening bracket is not part of the text.
        if (Peek() == '\r' || Peek() == '\n') {
            const char first = Peek();
            ++at_;
            if ((Peek() == '\r' || Peek() == '\n') && Peek() != first) {
                ++at_;
            }
        }
        std::string closing(static_cast<std::size_t>(level) + 2, '=');
        closing.front() = ']';
        closing.back() = ']';
        const auto end = text_.find(closing, at_);
        if (end == std::string_view::npos) {
            at_ = text_.size();
            Fail("unfinished long string or comment");
        }
        const LuaDocument::Span content = SourceSpan(at_, end - at_);
        at_ = end + closing.size();
        return content;
    }

    // The string's text: a view of the preset's bytes when it holds no escape, else its
    // decoded text, kept by the document.
    Text QuotedString() {
        const char quote = Peek();
        ++at_;
        const std::size_t start = at_;
        SkipWhile([quote](char c) { return c != quote && c != '\\' && c != '\n' && c != '\r'; });
        if (Peek() == quote && !AtEnd()) {
            ++at_;
            return {SourceSpan(start, at_ - 1 - start), false};
        }
        std::string content(text_.substr(start, at_ - start));
        for (;;) {
            if (AtEnd() || Peek() == '\n' || Peek() == '\r') {
                Fail("unfinished string");
            }
            const char c = Peek();
            ++at_;
            if (c == quote) {
                return {document_.Keep(content), true};
            }
            if (c != '\\') {
                content.push_back(c);
                continue;
            }
            if (AtEnd()) {
                Fail("unfinished string");
            }
            const EscapeDecoded decoded = DecodeEscape(text_, at_, content);
            at_ = decoded.end;
            if (!decoded.problem.empty()) {
                Fail(decoded.problem);
            }
        }
    }

    // Reads a number, checking that it is one; its text as written, with its sign. Kept inline:
    // called, it hands its text back through memory, written in parts and read whole, which
    // stalls the processor on every number.
    [[gnu::always_inline]] Text Number(bool negative) {
        const std::size_t start = at_;
        if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
            at_ += 2;
            if (!IsHexDigit(Peek())) {
                Fail("malformed number");
            }
            SkipWhile(IsHexDigit);
        } else {
            std::size_t points = 0;
            SkipWhile([&points](char c) {
                points += c == '.' ? 1 : 0;
                return IsDigit(c) || c == '.';
            });
            const std::size_t digits = at_ - start - points;
            if (digits == 0 || points > 1) {
                Fail("malformed number");
            }
            const bool exponent = Peek() == 'e' || Peek() == 'E';
            if (exponent) {
                ++at_;
                if (Peek() == '+' || Peek() == '-') {
                    ++at_;
                }
                if (!IsDigit(Peek())) {
                    Fail("malformed number");
                }
                SkipWhile(IsDigit);
            }
            // Only an exponent, or hundreds of digits, can take a number beyond a double: the
            // rare number that might is read through to be sure.
            if (exponent || digits > 300) {
                const std::string_view written = text_.substr(start, at_ - start);
                double number = 0;
                const auto [end, error] = ReadDouble(written, number);
                if (error != std::errc() || end != written.data() + written.size()) {
                    Fail("malformed number");
                }
            }
        }
        if (IsNameStart(Peek())) {
            Fail("malformed number");
        }
        // Written with its sign: a view from the "-" when it stands right before the digits.
        if (!negative) {
            return {SourceSpan(start, at_ - start), false};
        }
        if (text_[start - 1] == '-') {
            return {SourceSpan(start - 1, at_ - start + 1), false};
        }
        std::string negated(1, '-');
        negated.append(text_.substr(start, at_ - start));
        return {document_.Keep(negated), true};
    }

    // Reads a value into a new node, after a node of its name `name` when it has one (a
    // positional item has none); a table's fields follow it.
    void Value(int depth, const FieldName* name) {
        if (AtEnd()) {
            Fail("expected a value");
        }
        // Below the depth kept, the value is read (and checked) but not stored.
        const bool keep = depth <= keepDepth_;
        if (keep && name != nullptr) {
            LuaDocument::Node node{};
            node.kind = LuaDocument::kName;
            node.text = name->span;
            node.flags = name->flags;
            const std::uint32_t at = document_.Add(node);
            ValueItself(depth, name, keep);
            document_.At(at).end = document_.Size();
        } else {
            ValueItself(depth, name, keep);
        }
    }

    void ValueItself(int depth, const FieldName* name, bool keep) {
        LuaDocument::Node node{};
        const char c = Peek();
        if (c == '{') {
            Table(depth + 1, node, name, keep);
            return;
        }
        if (c == '"' || c == '\'') {
            Add(keep, node, LuaDocument::kString, QuotedString());
            return;
        }
        if (c == '[' && LongBracketLevel() >= 0) {
            Add(keep, node, LuaDocument::kString, {LongString(), false});
            return;
        }
        if (c == '-' && Peek(1) != '-') {
            ++at_;
            // Blanks may stand between the sign and the digits; seldom do.
            if (!IsDigit(Peek())) {
                SkipBlanks();
            }
            if (!IsDigit(Peek()) && Peek() != '.') {
                Fail("expected a number after '-'");
            }
            Add(keep, node, LuaDocument::kNumber, Number(true));
            return;
        }
        if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) {
            Add(keep, node, LuaDocument::kNumber, Number(false));
            return;
        }
        if (!IsNameStart(c)) {
            Fail("unexpected " + ExcerptForMessage(std::string_view(&c, 1)));
        }
        const LuaDocument::Span word = Name();
        const std::string_view spelled = Spelled(word);
        if (spelled == "true" || spelled == "false") {
            if (spelled == "true") {
                node.flags |= LuaDocument::kTrue;
            }
            Add(keep, node, LuaDocument::kBoolean, {});
            return;
        }
        if (spelled == "nil") {
            Add(keep, node, LuaDocument::kNil, {});
            return;
        }
        // A localised text: ZSTR "$$$/Key=Default text" (or with parentheses); the default
        // text is the text.
        if (spelled == "ZSTR") {
            SkipBlanks();
            const bool parenthesised = Peek() == '(';
            if (parenthesised) {
                ++at_;
                SkipBlanks();
            }
            if (Peek() != '"' && Peek() != '\'') {
                Fail("expected a string after ZSTR");
            }
            Text localised = QuotedString();
            if (parenthesised) {
                SkipBlanks();
                Expect(')');
            }
            const std::string_view written = document_.TextOf(localised.span, localised.decoded);
            const auto equals = written.find('=');
            if (written.starts_with("$$$/") && equals != std::string_view::npos) {
                localised.span.offset += static_cast<std::uint32_t>(equals + 1);
                localised.span.size -= static_cast<std::uint32_t>(equals + 1);
            }
            Add(keep, node, LuaDocument::kString, localised);
            return;
        }
        // Another call, such as a colour constructor in print and web templates:
        // Name(value, ...) reads as a table of its arguments, named by its text.
        SkipBlanks();
        if (Peek() == '(' && !AtEnd()) {
            Call(depth + 1, node, name, word, keep);
            return;
        }
        Fail("unexpected name " + ExcerptForMessage(spelled));
    }

    void Add(bool keep, LuaDocument::Node node, LuaDocument::Kind kind, Text text) {
        if (!keep) {
            return;
        }
        node.kind = kind;
        node.text = text.span;
        if (text.decoded) {
            node.flags |= LuaDocument::kTextDecoded;
        }
        node.end = document_.Size() + 1;
        document_.Add(node);
    }

    // Whether the table beginning at `depth`, the value of `name`, is on the way to the
    // settings table: the root's table, its "value", and that one's "settings".
    bool OnSettingsPath(int depth, const FieldName* name) const {
        static constexpr std::string_view kPath[] = {{}, "value", "settings"};
        if (settings_ == nullptr || pathOpen_ != depth - 1 || depth > kSettingsDepth) {
            return false;
        }
        return depth == 1 ||
               (name != nullptr &&
                document_.TextOf(name->span, (name->flags & LuaDocument::kTextDecoded) != 0) ==
                    kPath[depth - 1]);
    }

    // Opens a table at `depth`: true when its fields are the settings, to be handed over.
    bool Open(int depth, const FieldName* name) {
        if (!OnSettingsPath(depth, name)) {
            return false;
        }
        ++pathOpen_;
        if (depth < kSettingsDepth) {
            return false;
        }
        settings_->BeginSettings(at_);
        return true;
    }

    void Close(int depth, bool handedOver) {
        if (pathOpen_ == depth) {
            --pathOpen_;
        }
        if (handedOver) {
            settings_->EndSettings(at_ - 1);
        }
    }

    // Once a field of a table is read: the settings table hands it over and forgets it.
    void FieldRead(bool handedOver, LuaDocument::Mark before) {
        if (handedOver) {
            settings_->Setting(LuaField(document_, before.nodes));
            document_.Rewind(before);
        }
    }

    void Call(int depth, LuaDocument::Node node, const FieldName* name, LuaDocument::Span called,
              bool keep) {
        if (depth > kDeepestNesting) {
            Fail("tables nested too deep");
        }
        Expect('(');
        node.kind = LuaDocument::kTable;
        node.text = called;
        const bool handedOver = Open(depth, name);
        const std::uint32_t at = keep ? document_.Add(node) : 0;
        SkipBlanks();
        while (Peek() != ')' || AtEnd()) {
            const LuaDocument::Mark before = document_.Marked();
            Value(depth, nullptr);
            FieldRead(handedOver, before);
            SkipBlanks();
            if (Peek() == ',') {
                ++at_;
                SkipBlanks();
            } else if (Peek() != ')' || AtEnd()) {
                Fail("expected ',' or ')'");
            }
        }
        ++at_;
        Close(depth, handedOver);
        if (keep) {
            document_.At(at).end = document_.Size();
        }
    }

    void Table(int depth, LuaDocument::Node node, const FieldName* name, bool keep) {
        if (depth > kDeepestNesting) {
            Fail("tables nested too deep");
        }
        Expect('{');
        node.kind = LuaDocument::kTable;
        const bool handedOver = Open(depth, name);
        const std::uint32_t at = keep ? document_.Add(node) : 0;
        for (;;) {
            SkipBlanks();
            if (Peek() == '}' && !AtEnd()) {
                ++at_;
                Close(depth, handedOver);
                if (keep) {
                    document_.At(at).end = document_.Size();
                }
                return;
            }
            Field(depth, handedOver);
            SkipBlanks();
            if (Peek() == ',' || Peek() == ';') {
                ++at_;
            } else if (Peek() != '}' || AtEnd()) {
                Fail("expected ',' or '}'");
            }
        }
    }

    // Reads one field of a table at `depth`. Kept inline in the loops over a table's fields,
    // as is `SkipBlanks`: called, the two made the reading some 6% slower.
    [[gnu::always_inline]] void Field(int depth, bool handedOver) {
        const LuaDocument::Mark before = document_.Marked();
        if (Peek() == '[' && LongBracketLevel() < 0) {
            ++at_;
            SkipBlanks();
            // The key is read as a value of its own, kept at any depth, then taken back
            // as the field's name.
            const std::uint32_t keyAt = document_.Size();
            const int keepDepth = keepDepth_;
            keepDepth_ = kDeepestNesting + 1;
            Value(depth, nullptr);
            keepDepth_ = keepDepth;
            const LuaDocument::Node key = document_.At(keyAt);
            document_.Truncate(keyAt);
            if (key.kind != LuaDocument::kString && key.kind != LuaDocument::kNumber) {
                Fail("a table key must be a string or a number");
            }
            SkipBlanks();
            Expect(']');
            SkipBlanks();
            Expect('=');
            SkipBlanks();
            const FieldName name{key.text,
                                 static_cast<std::uint8_t>(key.flags & LuaDocument::kTextDecoded)};
            Value(depth, &name);
        } else if (const LuaDocument::Span word = WordName(); word.size != 0) {
            SkipBlanks();
            const FieldName name{word, LuaDocument::kNameIsWord};
            Value(depth, &name);
        } else {
            Value(depth, nullptr);
        }
        FieldRead(handedOver, before);
    }

    // A field's name and its "=" ("name =" but not "name =="), read when they stand at the
    // reading position; nothing is read (and the name is empty) when they do not.
    LuaDocument::Span WordName() {
        if (AtEnd() || !IsNameStart(Peek())) {
            return {0, 0};
        }
        const std::size_t start = at_;
        const LuaDocument::Span name = Name();
        std::size_t at = at_;
        while (at < text_.size() &&
               (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\r' || text_[at] == '\n')) {
            ++at;
        }
        if (at < text_.size() && text_[at] == '=' &&
            (at + 1 >= text_.size() || text_[at + 1] != '=')) {
            at_ = at + 1;
            return name;
        }
        at_ = start;
        return {0, 0};
    }

    std::string_view text_;
    std::size_t at_ = 0;
    LuaDocument& document_;
    int keepDepth_;
    SettingsVisitor* settings_;
    // How many tables on the way to the settings table are open.
    int pathOpen_ = 0;
};

} // namespace

namespace {

LuaDocument Read(std::string_view text, int keepDepth, SettingsVisitor* settings) {
    if (text.size() >= 0xFFFFFFFFu) {
        throw PresetFormatError("a preset of 4 GB or more");
    }
    LuaDocument document(text);
    Reader(text, document, keepDepth, settings).Preset();
    return document;
}

} // namespace

LuaDocument ReadLuaPreset(std::string_view text) {
    return Read(text, kDeepestNesting + 1, nullptr);
}

LuaDocument ReadLuaPreset(std::string_view text, SettingsVisitor& settings) {
    return Read(text, kDeepestNesting + 1, &settings);
}

LuaDocument ReadLuaPresetSettingsOutline(std::string_view text, SettingsVisitor& settings) {
    // The root's table, "value" and "settings" stand at depths 1 to 3: the settings' own
    // values are kept, what they hold is not.
    return Read(text, 3, &settings);
}

LuaDocument ReadLuaPresetOutline(std::string_view text) {
    return Read(text, 1, nullptr);
}

void ReadLuaSettingsPart(std::string_view text, std::size_t from, std::size_t to,
                         SettingsVisitor& settings) {
    LuaDocument document(text);
    Reader(text, document, kDeepestNesting + 1, &settings).SettingsPart(from, to);
}

} // namespace morvane
