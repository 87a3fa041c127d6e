/*
 * Shows modal boxes with Qt widgets, taking and returning QString, so no text is converted on the
 * way. Each method blocks until its box has closed.
 */
#include "ui/qt_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace morvane {
namespace {

QRect ScreenGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The fixed size serves when there is no primary screen to ask.
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 800, 600);
}

void CentreOnScreen(QWidget& box) {
    // Lays the box out first, since centring subtracts half of its final size.
    box.adjustSize();
    const QRect screen = ScreenGeometry();
    box.move(screen.center() - box.rect().center());
}

} // namespace

void QtDialogs::InfoBox(const QString& text) {
    QDialog box(owner_);
    box.setObjectName(QStringLiteral("InfoBox"));
    box.setWindowTitle(title_);
    box.setWindowModality(Qt::ApplicationModal);
    auto* message = new QLabel(text, &box);
    message->setObjectName(QStringLiteral("InfoText"));
    message->setWordWrap(true);
    // Gives the word wrap its limit: 960 pixels on a screen 1920 wide.
    message->setMaximumWidth(ScreenGeometry().width() / 2);
    message->setFont(QMessageBox().font());
    // One OK button that Enter and Escape both press.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    buttons->setCenterButtons(true);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // Only OK is wired up, as QDialog already closes itself on Escape.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(message);
    layout->addWidget(buttons);
    CentreOnScreen(box);
    box.exec();
}

void QtDialogs::ErrorBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, title_, text, QMessageBox::Ok, owner_);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

QString QtDialogs::ChooseFolder(const QString& prompt) {
    const QString folder = QFileDialog::getExistingDirectory(
        owner_, prompt, QString(), QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // Cancelling the picker yields an empty string, which passes through unchanged.
    return QDir::toNativeSeparators(folder);
}

} // namespace morvane
