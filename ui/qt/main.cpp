#include "ui/qt/main_window_session.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    morvane::MainWindowSession session;
    return QApplication::exec();
}
