/*
 * Starts Qt, builds the dialogs before the window that refers to them, then gives them that window
 * as owner and runs the event loop.
 */
#include "ui/app_text.h"
#include "ui/default_folders.h"
#include "ui/form1.h"
#include "ui/qt_dialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString title = morvane::ApplicationTitle(QCoreApplication::applicationFilePath());
    QGuiApplication::setApplicationName(title);

    morvane::QtDialogs dialogs(title);
    morvane::TForm1 form1(dialogs, morvane::DefaultFolders(), title);
    dialogs.SetOwner(&form1);
    form1.show();
    return QApplication::exec();
}
