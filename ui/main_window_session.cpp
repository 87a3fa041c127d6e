/*
 * Holds title, dialogs and window as members; each uses the ones before, so they must be declared
 * in that order, and a QApplication must already exist.
 */
#include "ui/main_window_session.h"

#include "ui/app_text.h"
#include "ui/default_folders.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace morvane {

MainWindowSession::MainWindowSession()
    : title_(ApplicationTitle(QCoreApplication::applicationFilePath())), dialogs_(title_),
      form1_(dialogs_, DefaultFolders(), title_) {
    QGuiApplication::setApplicationName(title_);
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVANE_VERSION));
    dialogs_.SetOwner(&form1_);
    form1_.show();
}

} // namespace morvane
