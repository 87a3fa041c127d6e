#include "ui/qt/main_window_session.h"

#include <QApplication>
#include <QFile>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // A folder to show (the desktop's "open with"): the file system's own bytes.
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        arguments.push_back(QFile::encodeName(argument).toStdString());
    }
    morvane::MainWindowSession session(arguments);
    return QApplication::exec();
}
