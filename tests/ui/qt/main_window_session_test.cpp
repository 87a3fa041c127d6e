// The program's real start: Qt's own texts in Chinese, and the window's folders kept from one
// start to the next.
#include "support/fake_dialogs.h"
#include "support/temp_folder.h"
#include "ui/core/default_folders.h"
#include "ui/qt/main_window_session.h"
#include "ui/qt/window_fit.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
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

// Wherever the toolkit's scaling makes the window larger than the screen's work area (here
// Qt's offscreen screen, narrower than the window), it is drawn smaller to fit,
// its controls in the same places relative to each other and their fonts smaller too.
TEST(MainWindowSession, TheWindowFitsTheScreensWorkArea) {
    const test::TempFolder settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settings.path()));
    test::FakeDialogs dialogs;
    const TForm1 asDrawn(dialogs, {}, QStringLiteral("Morvane"));
    MainWindowSession session;
    TForm1& window = session.Window();
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(asDrawn.width() + kUsualFrame.width() > workArea.width() ||
                asDrawn.height() + kUsualFrame.height() > workArea.height());
    EXPECT_LE(window.width() + kUsualFrame.width(), workArea.width());
    EXPECT_LE(window.height() + kUsualFrame.height(), workArea.height());
    EXPECT_TRUE(workArea.contains(window.geometry())) << window.geometry().x();
    const double scale = static_cast<double>(window.width()) / asDrawn.width();
    for (const char* name : {"Edit1", "ListBox1", "BitBtn1", "Memo1"}) {
        const auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
        const auto* original = asDrawn.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NEAR(control->x(), original->x() * scale, 1) << name;
        EXPECT_NEAR(control->y(), original->y() * scale, 1) << name;
        EXPECT_NEAR(control->width(), original->width() * scale, 1) << name;
        EXPECT_LT(QFontInfo(control->font()).pixelSize(), QFontInfo(original->font()).pixelSize())
            << name;
    }
}

} // namespace
} // namespace morvane
