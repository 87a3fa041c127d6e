#pragma once

#include "ui/qt/form1.h"
#include "ui/qt/qt_dialogs.h"
#include "ui/qt/qt_folder_memory.h"

#include <QString>
#include <QTranslator>
#include <string>
#include <vector>

namespace morvane {

// The program's start once its QApplication exists: the application title, the boxes owned
// by the main window, and the main window itself, created and shown with the folders it last
// closed with. Closing the window ends the program's event loop; the session's end keeps the
// folders for the next start.
class MainWindowSession {
public:
    // `arguments`: those the program was started with, less its own name.
    explicit MainWindowSession(const std::vector<std::string>& arguments = {});
    MainWindowSession(const MainWindowSession&) = delete;
    MainWindowSession& operator=(const MainWindowSession&) = delete;
    ~MainWindowSession();

    TForm1& Window() { return form1_; }

private:
    // Qt's own texts (the folder picker's, the boxes' buttons) in Chinese, as the window is.
    QTranslator qtTexts_;
    QtFolderMemory memory_;
    QString title_;
    QtDialogs dialogs_;
    TForm1 form1_;
};

} // namespace morvane
