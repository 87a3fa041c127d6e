#pragma once

#include "ui/dialogs.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane::test {

// Records every box the window opens, in order, and answers folder pickers from a queue.
// A folder picker nobody prepared an answer for fails the test.
class FakeDialogs : public Dialogs {
public:
    std::vector<std::string> calls;
    std::deque<QString> folderAnswers;

    void InfoBox(const QString& text) override { calls.push_back("info: " + text.toStdString()); }
    void ErrorBox(const QString& text) override { calls.push_back("error: " + text.toStdString()); }
    QString ChooseFolder(const QString& prompt) override {
        calls.push_back("choose: " + prompt.toStdString());
        if (folderAnswers.empty()) {
            ADD_FAILURE() << "unexpected folder picker: " << prompt.toStdString();
            return {};
        }
        const QString answer = folderAnswers.front();
        folderAnswers.pop_front();
        return answer;
    }
};

} // namespace morvane::test
