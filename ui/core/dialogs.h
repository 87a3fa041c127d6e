#pragma once

#include <string>

namespace morvane {

// The modal boxes the window opens. The window receives them from outside, so that tests can
// answer them. Texts are UTF-8.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message about a foreseen outcome, with one OK button.
    virtual void InfoBox(const std::string& text) = 0;
    // The message of a failure, with a stop icon and one OK button.
    virtual void ErrorBox(const std::string& text) = 0;
    // The closing box of a batch that goes on past presets it cannot convert: `summary`, then
    // `details` (a preset a line) in a scrolling area when there are any, and the offer to open
    // the destination folder beside OK; true when the user takes it.
    virtual bool ReportBox(const std::string& summary, const std::string& details) = 0;
    // Shows `folder` in the system's file manager; false when no program would open it.
    virtual bool OpenFolder(const std::string& folder) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool QuestionBox(const std::string& text) = 0;
    // A folder the user picks, as a full native path; empty when the user cancels.
    // `currentFolder` is the folder the box being filled names now, which the picker may
    // offer as its starting point.
    virtual std::string ChooseFolder(const std::string& prompt,
                                     const std::string& currentFolder) = 0;
};

} // namespace morvane
