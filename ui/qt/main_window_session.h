#pragma once

#include "ui/qt/form1.h"
#include "ui/qt/qt_dialogs.h"

#include <QString>

namespace morvane {

// The program's start once its QApplication exists: the application title, the boxes owned
// by the main window, and the main window itself, created and shown. Closing the window ends
// the program's event loop.
class MainWindowSession {
public:
    MainWindowSession();
    MainWindowSession(const MainWindowSession&) = delete;
    MainWindowSession& operator=(const MainWindowSession&) = delete;

    TForm1& Window() { return form1_; }

private:
    QString title_;
    QtDialogs dialogs_;
    TForm1 form1_;
};

} // namespace morvane
