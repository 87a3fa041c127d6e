#include "ui/qt/main_window_session.h"

#include "ui/core/app_text.h"
#include "ui/core/folder_memory.h"
#include "ui/core/window_placement.h"
#include "ui/qt/window_fit.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>

namespace morvane {

namespace {

// Loads Qt's own Simplified Chinese texts into `translator` and puts them in use, when the
// system has them (Debian: qt6-translations-l10n).
void UseChineseQtTexts(QTranslator& translator) {
    if (translator.load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator);
    }
}

} // namespace

MainWindowSession::MainWindowSession(const std::vector<std::string>& arguments)
    : title_(QString::fromStdString(ApplicationTitle(
          QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString()))),
      dialogs_(title_), form1_(dialogs_, FoldersToShow(memory_, arguments), title_) {
    UseChineseQtTexts(qtTexts_);
    QGuiApplication::setApplicationName(title_);
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVANE_VERSION));
    dialogs_.SetOwner(&form1_);
    // At a high resolution on a small screen the window would be larger than the screen: it is
    // drawn smaller, centred again.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        const QRect workArea = screen->availableGeometry();
        if (FitWithin(form1_, workArea) < 1) {
            form1_.move(workArea.left() +
                            CentredLeft(workArea.width(), form1_.width() + kUsualFrame.width()),
                        workArea.top());
        }
    }
    form1_.show();
    // Presets or archives the program is opened with are converted as if dropped (a folder
    // alone is already in the upper box).
    if (!arguments.empty()) {
        form1_.Drop(arguments);
    }
}

MainWindowSession::~MainWindowSession() {
    memory_.Remember(form1_.ShownFolders());
}

} // namespace morvane
