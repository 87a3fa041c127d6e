#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The window's layout, which every view of it builds: the controls with their places in
// device-independent pixels, their captions and their order for the Tab key.
namespace morvane {

enum class ControlKind { Button, Edit, Memo, List };

struct ControlLayout {
    std::string_view name;
    ControlKind kind;
    int left;
    int top;
    int width;
    int height;
    // A button's caption, or an edit box's text before the window is first shown.
    std::string_view text;
};

// The window's inside, the controls' outer area.
inline constexpr int kClientWidth = 931;
inline constexpr int kClientHeight = 705;
// Every row of the preset list, and the buttons' font (NSimSun where the system has it).
inline constexpr int kListItemHeight = 15;
inline constexpr int kButtonFontPixels = 15;

// In tab order: the first control gets the focus when the window opens.
inline constexpr std::array<ControlLayout, 9> kControls = {{
    {"BitBtn1", ControlKind::Button, 520, 640, 145, 25, "预设批量转换1"},
    {"ListBox1", ControlKind::List, 488, 128, 441, 497, ""},
    {"Edit1", ControlKind::Edit, 8, 40, 921, 23, "Edit1"},
    {"BitBtn3", ControlKind::Button, 8, 8, 169, 25, "LR预设文件目录..."},
    {"Memo1", ControlKind::Memo, 8, 136, 465, 529, ""},
    {"BitBtn4", ControlKind::Button, 8, 72, 201, 25, "存放ACR预设文件目录..."},
    {"Edit2", ControlKind::Edit, 8, 104, 921, 23, "Edit2"},
    {"BitBtn5", ControlKind::Button, 720, 640, 145, 25, "预设批量转换2"},
    // A row of its own below the others, which keep their places: the batch for current
    // Camera Raw that keeps every setting of each preset.
    {"BitBtn6", ControlKind::Button, 520, 672, 345, 25, "预设批量转换3（保留全部设置）"},
}};

// The controls by their place in kControls, for the views that keep one value per control.
enum class ControlId : std::size_t {
    BitBtn1,
    ListBox1,
    Edit1,
    BitBtn3,
    Memo1,
    BitBtn4,
    Edit2,
    BitBtn5,
    BitBtn6,
};

constexpr const ControlLayout& LayoutOf(ControlId id) {
    return kControls[static_cast<std::size_t>(id)];
}

// Each id names its own entry, and every entry has an id.
static_assert(LayoutOf(ControlId::BitBtn1).name == "BitBtn1" &&
              LayoutOf(ControlId::ListBox1).name == "ListBox1" &&
              LayoutOf(ControlId::Edit1).name == "Edit1" &&
              LayoutOf(ControlId::BitBtn3).name == "BitBtn3" &&
              LayoutOf(ControlId::Memo1).name == "Memo1" &&
              LayoutOf(ControlId::BitBtn4).name == "BitBtn4" &&
              LayoutOf(ControlId::Edit2).name == "Edit2" &&
              LayoutOf(ControlId::BitBtn5).name == "BitBtn5" &&
              LayoutOf(ControlId::BitBtn6).name == "BitBtn6" &&
              static_cast<std::size_t>(ControlId::BitBtn6) + 1 == kControls.size());

} // namespace morvane
