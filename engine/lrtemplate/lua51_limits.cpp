#include "engine/lrtemplate/lua51_limits.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace morvane {
namespace {

// Lua 5.1's limits (llimits.h, lopcodes.h, lparser.c, luaconf.h).
constexpr std::size_t kMaxConstants = (std::size_t{1} << 18) - 1; // MAXARG_Bx
constexpr std::size_t kMaxRegisters = 250;                        // MAXSTACK
constexpr std::size_t kMaxRkConstant = 255;                       // MAXINDEXRK
constexpr std::size_t kItemsPerFlush = 50;                        // LFIELDS_PER_FLUSH
constexpr std::size_t kMaxSyntaxLevels = 200;                     // LUAI_MAXCCALLS
// The levels the chunk and the assignment's own expression take before the first table, and
// those of the calls that load it (Lua 5.1's own interpreter reaches three), with room to
// spare: no preset comes near.
constexpr std::size_t kLevelsAboveTheTable = 10;

// The compiler's state, as far as the limits go: the constants so far, and the most registers
// ever needed. Texts, numbers and booleans never share a constant; a number is known by its
// text, which counts two spellings of one number twice (never too few). The texts are views of
// the values walked, which outlive the model.
class CompilerModel {
public:
    // Makes a constant, if new; true when its index is low enough for an operand to name it
    // (it is among the first 256 made).
    bool Constant(LuaTextValue::Kind kind, std::string_view text) {
        const Entry entry{kind, text};
        all_.push_back(entry);
        if (std::find(first_.begin(), first_.end(), entry) != first_.end()) {
            return true;
        }
        if (FewConstants()) {
            first_.push_back(entry);
            return true;
        }
        return false;
    }
    // Whether at most 255 constants were made, the most that leaves every next one low enough.
    bool FewConstants() const { return first_.size() <= kMaxRkConstant; }
    // How many different constants were made.
    std::size_t Constants() const {
        if (FewConstants()) {
            return first_.size();
        }
        std::vector<Entry> sorted = all_;
        std::sort(sorted.begin(), sorted.end());
        return static_cast<std::size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    }

    // A register above `top` is needed.
    void Need(std::size_t top) { mostRegisters_ = std::max(mostRegisters_, top + 1); }
    std::size_t MostRegisters() const { return mostRegisters_; }
    std::size_t Deepest() const { return deepest_; }

    // A value the compiler puts where an instruction's operand can name a constant (a field's
    // name or value): in the register `top` unless it is a constant of a low enough index.
    // True when it took the register.
    bool Operand(LuaTextValue::Kind kind, std::string_view text, std::size_t top) {
        switch (kind) {
        case LuaTextValue::Kind::Boolean:
        case LuaTextValue::Kind::Number:
            // Made a constant while there are few, else loaded into a register (a number a
            // constant all the same).
            if (FewConstants()) {
                Constant(kind, text);
                return false;
            }
            if (kind == LuaTextValue::Kind::Number) {
                Constant(kind, text);
            }
            break;
        case LuaTextValue::Kind::String:
            if (Constant(kind, text)) {
                return false;
            }
            break;
        case LuaTextValue::Kind::Table:
            return false;
        }
        Need(top);
        return true;
    }

    // A value loaded into the register `at` (a list's item).
    void InRegister(const LuaTextValue& value, std::size_t at) {
        Need(at);
        if (value.kind != LuaTextValue::Kind::Boolean) {
            Constant(value.kind, value.text);
        }
    }

    // A table built in the register `at`, `level` tables deep.
    void Table(const LuaTextValue& table, std::size_t at, std::size_t level) {
        Need(at);
        deepest_ = std::max(deepest_, level);
        std::size_t item = 0;
        for (const LuaTextField* field : FieldsInWrittenOrder(table.fields)) {
            std::size_t free = at + 1;
            if (field->name.empty()) {
                // The items since the last store stay in registers above the table.
                free += item % kItemsPerFlush;
                ++item;
            } else if (Operand(LuaTextValue::Kind::String, field->name, free)) {
                ++free;
            }
            if (field->value.kind == LuaTextValue::Kind::Table) {
                Table(field->value, free, level + 1);
            } else if (field->name.empty()) {
                InRegister(field->value, free);
            } else {
                Operand(field->value.kind, field->value.text, free);
            }
        }
    }

private:
    struct Entry {
        LuaTextValue::Kind kind;
        std::string_view text;
        bool operator==(const Entry&) const = default;
        bool operator<(const Entry& other) const {
            return std::tie(kind, text) < std::tie(other.kind, other.text);
        }
    };

    // Every constant asked for, as often as asked; the first 256 different ones, in order.
    std::vector<Entry> all_;
    std::vector<Entry> first_;
    std::size_t mostRegisters_ = 0;
    std::size_t deepest_ = 0;
};

} // namespace

std::string WhyLua51CannotLoad(std::string_view name, const LuaTextValue& value) {
    CompilerModel model;
    model.Constant(LuaTextValue::Kind::String, name);
    if (value.kind == LuaTextValue::Kind::Table) {
        model.Table(value, 0, 1);
    } else {
        model.InRegister(value, 0);
    }
    if (model.Constants() > kMaxConstants) {
        return "too many different texts and numbers (" + std::to_string(model.Constants()) +
               ") for Lightroom to load it: Lua 5.1 takes at most " + std::to_string(kMaxConstants);
    }
    if (model.MostRegisters() >= kMaxRegisters) {
        return "its lists are nested too deep and too long for Lightroom to load it (Lua 5.1 "
               "would need " +
               std::to_string(model.MostRegisters()) + " registers, fewer than " +
               std::to_string(kMaxRegisters) + " allowed)";
    }
    if (model.Deepest() + kLevelsAboveTheTable > kMaxSyntaxLevels) {
        return "its tables are nested too deep (" + std::to_string(model.Deepest()) +
               " levels) for Lightroom to load it";
    }
    return {};
}

} // namespace morvane
