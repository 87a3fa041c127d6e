#pragma once

#include <QString>

namespace morvane {

// The modal boxes the window opens. The window receives them from outside, so that tests can
// answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message about a foreseen outcome, with one OK button.
    virtual void InfoBox(const QString& text) = 0;
    // The message of a failure, with a stop icon and one OK button.
    virtual void ErrorBox(const QString& text) = 0;
    // A folder the user picks, as a full native path; empty when the user cancels.
    virtual QString ChooseFolder(const QString& prompt) = 0;
};

} // namespace morvane
