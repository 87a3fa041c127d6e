#include "ui/qt/main_window_session.h"

#include "ui/core/app_text.h"
#include "ui/core/folder_memory.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

namespace morvane {

MainWindowSession::MainWindowSession()
    : title_(QString::fromStdString(ApplicationTitle(
          QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString()))),
      dialogs_(title_), form1_(dialogs_, FoldersToShow(memory_), title_) {
    QGuiApplication::setApplicationName(title_);
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVANE_VERSION));
    dialogs_.SetOwner(&form1_);
    form1_.show();
}

MainWindowSession::~MainWindowSession() {
    memory_.Remember(form1_.ShownFolders());
}

} // namespace morvane
