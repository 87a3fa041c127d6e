// The program's real start: Qt's own texts in Chinese, and the window's folders kept from one
// start to the next.
#include "support/temp_folder.h"
#include "ui/core/default_folders.h"
#include "ui/qt/main_window_session.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSettings>
#include <gtest/gtest.h>

namespace morvane {
namespace {

QLineEdit* Box(TForm1& window, const char* name) {
    return window.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// The folder picker and the boxes' buttons speak the window's language.
TEST(MainWindowSession, QtsOwnTextsAreChinese) {
    const test::TempFolder settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settings.path()));
    const MainWindowSession session;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
}

TEST(MainWindowSession, AStartShowsTheFoldersTheLastOneClosedWith) {
    // The user's settings are kept in a folder of the test's own.
    const test::TempFolder settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settings.path()));
    const FolderDefaults defaults = DefaultFolders();
    {
        // The first start shows the usual folders.
        MainWindowSession session;
        EXPECT_EQ(Box(session.Window(), "Edit1")->text().toStdString(), defaults.source);
        EXPECT_EQ(Box(session.Window(), "Edit2")->text().toStdString(), defaults.destination);
        Box(session.Window(), "Edit1")->setText(QStringLiteral("/照片/预设"));
        Box(session.Window(), "Edit2")->setText(QStringLiteral("/照片/输出"));
    }
    {
        MainWindowSession session;
        EXPECT_EQ(Box(session.Window(), "Edit1")->text(), QStringLiteral("/照片/预设"));
        EXPECT_EQ(Box(session.Window(), "Edit2")->text(), QStringLiteral("/照片/输出"));
        // An emptied box is kept empty.
        Box(session.Window(), "Edit2")->clear();
    }
    {
        MainWindowSession session;
        EXPECT_EQ(Box(session.Window(), "Edit1")->text(), QStringLiteral("/照片/预设"));
        EXPECT_EQ(Box(session.Window(), "Edit2")->text(), QString());
    }
    // Started with a folder ("open with"), it shows that folder in the upper box.
    MainWindowSession session({settings.path()});
    EXPECT_EQ(Box(session.Window(), "Edit1")->text().toStdString(), settings.path());
}

} // namespace
} // namespace morvane
