#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace morvane {

// What the window's logic asks of the toolkit that shows it. Texts are UTF-8 (on POSIX
// systems, folder texts are the file system's own bytes).
class FormView {
public:
    virtual ~FormView() = default;

    // The source folder box (Edit1) and the destination folder box (Edit2).
    virtual std::string SourceFolderText() const = 0;
    virtual std::string DestinationFolderText() const = 0;
    // Sets a box's text. A change of the source box's text, by the user or from here, makes
    // the view run the logic's Edit1Change; the same text again is no change.
    virtual void SetSourceFolderText(const std::string& text) = 0;
    virtual void SetDestinationFolderText(const std::string& text) = 0;

    // Shows these names in the preset list (ListBox1), in this order, nothing selected.
    virtual void ShowPresetNames(const std::vector<std::string>& names) = 0;
    // A line shown inside the preset list while it holds no name, not a row of it; empty for
    // none.
    virtual void ShowListHint(const std::string& hint) = 0;
    // The row of the list the user selected; -1 when none is (the keyboard focus alone
    // selects nothing).
    virtual int SelectedRow() const = 0;

    // The width of the screen the window is on, and of the window with its frame.
    virtual int ScreenWidth() const = 0;
    virtual int WindowWidth() const = 0;
    // Moves the window's outer top-left corner.
    virtual void MoveWindow(int left, int top) = 0;

    // A batch begins: the view shows its progress (a bar, n of N and the preset in hand) with
    // a Cancel that runs the logic's CancelBatchClick, keeps the window's commands from
    // starting anything else, goes on answering, and runs the logic's BatchTick about ten
    // times a second until EndBatch.
    virtual void BeginBatch(std::size_t total) = 0;
    virtual void ShowBatchProgress(std::size_t done, std::size_t total,
                                   const std::string& current) = 0;
    virtual void EndBatch() = 0;
};

} // namespace morvane
