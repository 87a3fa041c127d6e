// Morvane's own start-up, ended as soon as the event loop has run once after the window was
// shown with its preset list filled. Fails when the list is empty, so a probe that found no
// presets measures nothing.
#include "ui/qt/main_window_session.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListView>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    morvane::MainWindowSession session;
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    QApplication::exec();
    const auto* list = session.Window().findChild<QListView*>(QStringLiteral("ListBox1"));
    return list != nullptr && list->model()->rowCount() > 0 ? 0 : 1;
}
