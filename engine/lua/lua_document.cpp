/*
 * Holds the less frequent operations on a read document: number values, field lookup, growth of
 * the node store, and error messages. Values and fields are node indexes, and walking a table
 * means jumping from each node to its `end`.
 */
#include "engine/lua/lua_document.h"

#include "engine/lua/lua_characters.h"
#include "engine/text/number_text.h"

#include <charconv>

namespace morvane {
namespace {

// The value of a number as Lua reads it: decimal, or hexadecimal after "0x".
double NumberValue(std::string_view written) {
    // The sign is set aside so that the hexadecimal test sees the "0x" first.
    const bool negative = written.starts_with('-');
    if (negative) {
        written.remove_prefix(1);
    }
    double value = 0;
    if (written.size() > 2 && written[0] == '0' && (written[1] == 'x' || written[1] == 'X')) {
        for (const char c : written.substr(2)) {
            // "0x1F" gives 1 * 16 + 15 = 31. Summing in a double means long numbers lose precision
            // instead of wrapping around.
            value = value * 16 + lua::HexValue(c);
        }
    } else {
        ReadDouble(written, value);
    }
    return negative ? -value : value;
}

} // namespace

double LuaValue::Number() const {
    return IsNumber() ? NumberValue(Text()) : 0;
}

LuaFields LuaValue::Fields() const {
    const std::uint32_t end = document_->At(node_).end;
    // A value that is no table gets equal bounds, an empty range, so Find can be called on it and
    // finds nothing.
    return {*document_, IsTable() ? node_ + 1 : end, end};
}

std::optional<LuaValue> LuaValue::Find(std::string_view name) const {
    // A name given twice keeps its last value, as in Lua itself.
    std::optional<LuaValue> found;
    for (const LuaField field : Fields()) {
        if (!field.IsPositional() && field.Name() == name) {
            found = field.Value();
        }
    }
    return found;
}

// Called when the store is full. Capacity goes from 0 to 128, then 384, then 896; earlier chunks
// stay where they are, so references to their nodes remain valid.
void LuaDocument::Grow() {
    const auto chunk = static_cast<std::uint32_t>(chunks_.size());
    // Left unset, as every node is written before it is read.
    chunks_.push_back(
        std::unique_ptr<Node[]>(new Node[std::size_t{1} << (kFirstChunkBits + chunk)]));
    firstChunk_ = chunks_.front().get();
    capacity_ = ChunkStart(chunk + 1);
}

LuaDocument::Span LuaDocument::Keep(std::string_view decoded) {
    // The offset has to be taken before the append. A span holds positions, not pointers, since
    // the string may move as it grows.
    const Span span{static_cast<std::uint32_t>(decoded_.size()),
                    static_cast<std::uint32_t>(decoded.size())};
    decoded_.append(decoded);
    return span;
}

// The parameters have names of their own because the base is built first, before the members
// `line` and `column` are set.
LuaSyntaxError::LuaSyntaxError(std::size_t lineNumber, std::size_t columnNumber,
                               const std::string& what)
    : PresetFormatError("line " + std::to_string(lineNumber) + ", column " +
                        std::to_string(columnNumber) + ": " + what),
      line(lineNumber), column(columnNumber) {}

} // namespace morvane
