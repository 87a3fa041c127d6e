#pragma once

#include "ui/core/dialogs.h"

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
    std::deque<std::string> folderAnswers;
    // The folder each picker was offered to start in.
    std::vector<std::string> startFolders;

    void InfoBox(const std::string& text) override { calls.push_back("info: " + text); }
    void ErrorBox(const std::string& text) override { calls.push_back("error: " + text); }
    // Records the summary, and each line of the details on a line of its own.
    bool ReportBox(const std::string& summary, const std::string& details) override {
        calls.push_back("report: " + summary + (details.empty() ? "" : "\n" + details));
        return openFolderAnswer;
    }
    bool OpenFolder(const std::string& folder) override {
        calls.push_back("open: " + folder);
        return folderOpens;
    }
    // Whether a program opens folders.
    bool folderOpens = true;
    bool QuestionBox(const std::string& text) override {
        calls.push_back("question: " + text);
        return questionAnswer;
    }
    // What every question is answered.
    bool questionAnswer = false;
    // What the report box answers: whether to open the destination folder.
    bool openFolderAnswer = false;
    std::string ChooseFolder(const std::string& prompt, const std::string& currentFolder) override {
        calls.push_back("choose: " + prompt);
        startFolders.push_back(currentFolder);
        if (folderAnswers.empty()) {
            ADD_FAILURE() << "unexpected folder picker: " << prompt;
            return {};
        }
        const std::string answer = folderAnswers.front();
        folderAnswers.pop_front();
        return answer;
    }
};

} // namespace morvane::test
