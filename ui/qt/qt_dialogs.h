#pragma once

#include "ui/core/dialogs.h"

#include <QString>

class QWidget;

namespace morvane {

// The boxes as the user sees them, captioned with the application title.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QString applicationTitle) : title_(std::move(applicationTitle)) {}

    // The window the boxes belong to; they are modal to it and to the whole application.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void InfoBox(const std::string& text) override;
    bool QuestionBox(const std::string& text) override;
    void ErrorBox(const std::string& text) override;
    bool ReportBox(const std::string& summary, const std::string& details) override;
    bool OpenFolder(const std::string& folder) override;
    std::string ChooseFolder(const std::string& prompt, const std::string& currentFolder) override;

private:
    QString title_;
    QWidget* owner_ = nullptr;
};

} // namespace morvane
