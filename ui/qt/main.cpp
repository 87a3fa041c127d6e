#include "ui/core/command_line.h"
#include "ui/qt/main_window_session.h"

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Asked for its help or version, the program prints it and ends, with no window (and no
    // display needed).
    if (const std::optional<std::string> answer = morvane::CommandLineAnswer(
            std::vector<std::string>(argv + std::min(argc, 1), argv + argc), "Morvane",
            MORVANE_VERSION)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    QApplication application(argc, argv);
    // A folder to show (the desktop's "open with"): the file system's own bytes.
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        arguments.push_back(QFile::encodeName(argument).toStdString());
    }
    morvane::MainWindowSession session(arguments);
    return QApplication::exec();
}
