#pragma once

#include "ui/dialogs.h"

class QWidget;

namespace morvane {

// The boxes as the user sees them, captioned with the application title.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QString applicationTitle) : title_(std::move(applicationTitle)) {}

    // The window the boxes belong to; they are modal to it and to the whole application.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void InfoBox(const QString& text) override;
    void ErrorBox(const QString& text) override;
    QString ChooseFolder(const QString& prompt) override;

private:
    QString title_;
    QWidget* owner_ = nullptr;
};

} // namespace morvane
