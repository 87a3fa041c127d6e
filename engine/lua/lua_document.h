#pragma once

#include "engine/preset_format_error.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A preset's Lua table as read: its values, fields and tables, and the error of bad syntax.
namespace morvane {

class LuaDocument;
class LuaFields;

// One value of a preset's table, as a view into the document that holds it: valid while the
// document and the preset's bytes are.
class LuaValue {
public:
    LuaValue(const LuaDocument& document, std::uint32_t node) : document_(&document), node_(node) {}

    bool IsNil() const;
    bool IsBoolean() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsTable() const;
    // A boolean, a number or a string.
    bool IsScalar() const { return IsBoolean() || IsNumber() || IsString(); }

    // A number as written (its sign included), a string's bytes once its escapes are read, or
    // for a table read from a call such as "AgColor(0.5, 0.5, 0.5, 1)" the called name.
    std::string_view Text() const;
    bool Boolean() const;
    // A number's value.
    double Number() const;

    // A table's fields in the order they were written.
    LuaFields Fields() const;
    // The last field of this table named `name` (the one Lua keeps), if any.
    std::optional<LuaValue> Find(std::string_view name) const;

    // The document that holds the value, and where in it the value stands.
    const LuaDocument& Document() const { return *document_; }
    std::uint32_t Place() const { return node_; }

private:
    const LuaDocument* document_;
    std::uint32_t node_;
};

// A field of a table: a name and a value, or a positional item.
class LuaField {
public:
    LuaField(const LuaDocument& document, std::uint32_t node) : document_(&document), node_(node) {}

    // Empty for a positional item.
    std::string_view Name() const;
    bool IsPositional() const;
    // Whether the name was written as a Lua name: letters, digits and "_", the first no digit.
    bool NameIsWord() const;
    // Whether the name is a view of the preset's own bytes (it held no escape to decode), and
    // so lasts as long as they do.
    bool NameIsInPreset() const;
    LuaValue Value() const;

private:
    const LuaDocument* document_;
    std::uint32_t node_;
};

// The fields of a table, to walk in order.
class LuaFields {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = LuaField;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = LuaField;

        Iterator() = default;
        Iterator(const LuaDocument& document, std::uint32_t node)
            : document_(&document), node_(node) {}
        LuaField operator*() const { return {*document_, node_}; }
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return node_ == other.node_; }

    private:
        const LuaDocument* document_ = nullptr;
        std::uint32_t node_ = 0;
    };

    LuaFields(const LuaDocument& document, std::uint32_t first, std::uint32_t end)
        : document_(&document), first_(first), end_(end) {}
    Iterator begin() const { return {*document_, first_}; }
    Iterator end() const { return {*document_, end_}; }
    bool empty() const { return first_ == end_; }
    // Counted by walking them.
    std::size_t size() const { return static_cast<std::size_t>(std::distance(begin(), end())); }

private:
    const LuaDocument* document_;
    std::uint32_t first_;
    std::uint32_t end_;
};

// Bad syntax, with the 1-based line and column (in bytes) where reading stopped.
class LuaSyntaxError : public PresetFormatError {
public:
    LuaSyntaxError(std::size_t line, std::size_t column, const std::string& what);
    std::size_t line;
    std::size_t column;
};

// A preset's table as read: every value a small record in one store, in the order written,
// each table followed by its fields, a named field's value preceded by a record of its name;
// texts stay in the preset's bytes unless their escapes had to be decoded. Sixteen bytes a
// value (and as much again a name), however the tables are shaped: a long list of short
// numbers takes no more than eight times its text.
class LuaDocument {
public:
    // A text: where it lies in the preset's bytes, or in the decoded texts.
    // Both are plain records without default values, so that a store's chunks are not written
    // before the reader fills them: memory never touched is never taken. Make them with {}.
    struct Span {
        std::uint32_t offset;
        std::uint32_t size;
    };
    struct Node {
        Span text;
        // The node after this one's last field (the next node for a value that is no table);
        // for a name, the node after its value's.
        std::uint32_t end;
        std::uint8_t kind;
        std::uint8_t flags;
    };
    static constexpr std::uint8_t kTrue = 2;
    static constexpr std::uint8_t kTextDecoded = 4;
    // A name written as a Lua name (letters, digits and "_"), not in brackets.
    static constexpr std::uint8_t kNameIsWord = 16;
    // kName: a field's name, its value in the next node.
    enum Kind : std::uint8_t { kNil, kBoolean, kNumber, kString, kTable, kName };
    static_assert(sizeof(Node) == 16, "a value's record is the reading's memory");

    explicit LuaDocument(std::string_view source) : source_(source) {}
    LuaDocument(const LuaDocument&) = delete;
    LuaDocument& operator=(const LuaDocument&) = delete;
    LuaDocument(LuaDocument&&) = default;
    LuaDocument& operator=(LuaDocument&&) = default;

    // Only from a document kept alive: the values point into it.
    LuaValue Root() const& { return {*this, 0}; }
    LuaValue Root() const&& = delete;

    const Node& At(std::uint32_t node) const {
        // A settings table handed over a field at a time never leaves the first chunk.
        if (node < (std::uint32_t{1} << kFirstChunkBits)) {
            return firstChunk_[node];
        }
        const auto chunk =
            static_cast<std::uint32_t>(std::bit_width((node >> kFirstChunkBits) + 1) - 1);
        return chunks_[chunk][node - ChunkStart(chunk)];
    }
    Node& At(std::uint32_t node) {
        return const_cast<Node&>(static_cast<const LuaDocument&>(*this).At(node));
    }
    std::uint32_t Size() const { return size_; }
    std::string_view TextOf(Span span, bool decoded) const {
        return std::string_view(decoded ? std::string_view(decoded_) : source_)
            .substr(span.offset, span.size);
    }

    // Reading: adds a node at the end and returns its place; keeps a decoded text.
    std::uint32_t Add(const Node& node) {
        if (size_ == capacity_) {
            Grow();
        }
        At(size_) = node;
        return size_++;
    }
    Span Keep(std::string_view decoded);
    void Truncate(std::uint32_t size) { size_ = size; }
    // How far reading has filled the document, to go back to: the nodes and decoded texts
    // added since a mark are dropped by `Rewind`.
    struct Mark {
        std::uint32_t nodes;
        std::size_t decoded;
    };
    Mark Marked() const { return {size_, decoded_.size()}; }
    void Rewind(Mark mark) {
        size_ = mark.nodes;
        if (decoded_.size() != mark.decoded) {
            decoded_.resize(mark.decoded);
        }
    }

private:
    // Nodes are kept in chunks that double in size, so that a store of millions never moves as
    // it grows and a small preset takes a small one: chunk k holds 128 << k nodes.
    static constexpr std::uint32_t kFirstChunkBits = 7;
    static constexpr std::uint32_t ChunkStart(std::uint32_t chunk) {
        return ((1u << chunk) - 1) << kFirstChunkBits;
    }

    // Adds a chunk, twice the size of the last.
    void Grow();

    std::string_view source_;
    std::vector<std::unique_ptr<Node[]>> chunks_;
    Node* firstChunk_ = nullptr;
    std::uint32_t size_ = 0;
    // The nodes the chunks hold.
    std::uint32_t capacity_ = 0;
    std::string decoded_;
};

// Walking a table's fields and asking what a value holds are the conversion's most frequent
// steps: kept inline.
inline bool LuaValue::IsNil() const {
    return document_->At(node_).kind == LuaDocument::kNil;
}

inline bool LuaValue::IsBoolean() const {
    return document_->At(node_).kind == LuaDocument::kBoolean;
}

inline bool LuaValue::IsNumber() const {
    return document_->At(node_).kind == LuaDocument::kNumber;
}

inline bool LuaValue::IsString() const {
    return document_->At(node_).kind == LuaDocument::kString;
}

inline bool LuaValue::IsTable() const {
    return document_->At(node_).kind == LuaDocument::kTable;
}

inline std::string_view LuaValue::Text() const {
    const LuaDocument::Node& node = document_->At(node_);
    return document_->TextOf(node.text, (node.flags & LuaDocument::kTextDecoded) != 0);
}

inline bool LuaValue::Boolean() const {
    return (document_->At(node_).flags & LuaDocument::kTrue) != 0;
}

inline LuaFields::Iterator& LuaFields::Iterator::operator++() {
    node_ = document_->At(node_).end;
    return *this;
}

inline std::string_view LuaField::Name() const {
    const LuaDocument::Node& node = document_->At(node_);
    if (node.kind != LuaDocument::kName) {
        return {};
    }
    return document_->TextOf(node.text, (node.flags & LuaDocument::kTextDecoded) != 0);
}

inline bool LuaField::IsPositional() const {
    return document_->At(node_).kind != LuaDocument::kName;
}

inline bool LuaField::NameIsWord() const {
    const LuaDocument::Node& node = document_->At(node_);
    return node.kind == LuaDocument::kName && (node.flags & LuaDocument::kNameIsWord) != 0;
}

inline bool LuaField::NameIsInPreset() const {
    const LuaDocument::Node& node = document_->At(node_);
    return node.kind != LuaDocument::kName || (node.flags & LuaDocument::kTextDecoded) == 0;
}

inline LuaValue LuaField::Value() const {
    return {*document_, IsPositional() ? node_ : node_ + 1};
}

} // namespace morvane
