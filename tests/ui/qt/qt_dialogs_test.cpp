/*
 * Opens real message boxes and checks their look and how they close, from inside each box's own
 * event loop. A box call returns only when the box is closed, so a test must queue its inspection
 * with WhenBoxOpens before it makes the call. The inspection then finds the open box, checks it
 * and closes it by a click or a key. The flag tested afterwards shows that the inspection really
 * ran.
 */
#include "ui/qt/qt_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

// Runs `inspect` on the modal box once it is open; the inspection must close it.
void WhenBoxOpens(std::function<void(QWidget*)> inspect) {
    // A zero timer fires once an event loop runs, here the box's own. This function has returned
    // by then, so the callback is moved into the lambda.
    QTimer::singleShot(0, [inspect = std::move(inspect)] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) {
            ADD_FAILURE() << "no modal box is open";
            return;
        }
        inspect(box);
    });
}

TEST(QtDialogs, ErrorBoxIsAMessageBoxWithAStopIcon) {
    QtDialogs dialogs(QStringLiteral("Morvane"));
    bool inspected = false;
    // Capturing by reference works because ErrorBox blocks until the inspection is over.
    WhenBoxOpens([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        inspected = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Morvane"));
        EXPECT_EQ(box->text(), QStringLiteral("Stream write error."));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButton(box->buttons().front()), QMessageBox::Ok);
        QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
    });
    dialogs.ErrorBox("Stream write error.");
    EXPECT_TRUE(inspected);
}

TEST(QtDialogs, InfoBoxHasNoIconAndOneOkButtonForEnterAndEscape) {
    QtDialogs dialogs(QStringLiteral("Morvane"));
    bool inspected = false;
    WhenBoxOpens([&](QWidget* box) {
        inspected = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Morvane"));
        EXPECT_TRUE(box->findChildren<QMessageBox*>().isEmpty());
        const auto* text = box->findChild<QLabel*>(QStringLiteral("InfoText"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QStringLiteral("转换完成"));
        EXPECT_TRUE(text->wordWrap());
        EXPECT_EQ(text->maximumWidth(), QGuiApplication::primaryScreen()->geometry().width() / 2);
        const auto buttons = box->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        // The ampersand that may mark a shortcut key is removed before comparing.
        EXPECT_EQ(buttons.front()->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
        EXPECT_TRUE(buttons.front()->isDefault());
        const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
        // Allows 8 pixels of horizontal and vertical offset together, such as 4 and 4.
        EXPECT_LE((box->geometry().center() - centre).manhattanLength(), 8);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    dialogs.InfoBox("转换完成");
    EXPECT_TRUE(inspected);
}

} // namespace
} // namespace morvane
