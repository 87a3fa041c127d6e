/*
 * Shows the application's modal boxes with Qt widgets and hands the user's answer back to the
 * caller. The boxes are local objects whose exec runs a nested event loop, so a method returns
 * only after its box has closed. Messages and paths come in as bytes and are decoded by
 * FromMessage; a chosen folder is encoded again on its way out.
 */
#include "ui/qt/qt_dialogs.h"

#include "ui/core/app_text.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace morvane {
namespace {

QRect ScreenGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a fixed size stands in, so that sizes and positions can still be
    // worked out.
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 800, 600);
}

// Messages are UTF-8, except for the bytes of a file name that is no valid text.
QString FromMessage(const std::string& text) {
    return QFile::decodeName(QByteArray::fromStdString(text));
}

void CentreOnScreen(QWidget& box) {
    // The size must be final before the move. On a 1920 by 1080 screen at the origin, a 400 by 200
    // box goes to (959 - 199, 539 - 99), that is (760, 440).
    box.adjustSize();
    const QRect screen = ScreenGeometry();
    box.move(screen.center() - box.rect().center());
}

} // namespace

void QtDialogs::InfoBox(const std::string& text) {
    QDialog box(owner_);
    box.setObjectName(QStringLiteral("InfoBox"));
    box.setWindowTitle(title_);
    box.setWindowModality(Qt::ApplicationModal);
    auto* message = new QLabel(FromMessage(text), &box);
    message->setObjectName(QStringLiteral("InfoText"));
    message->setWordWrap(true);
    message->setMaximumWidth(ScreenGeometry().width() / 2);
    // Borrows the font of a message box, so that this hand-made box reads like the others.
    message->setFont(QMessageBox().font());
    // One OK button that Enter and Escape both press.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    buttons->setCenterButtons(true);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // Escape needs no connection: QDialog answers it by rejecting, which ends exec as well.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(message);
    layout->addWidget(buttons);
    CentreOnScreen(box);
    box.exec();
}

void QtDialogs::ErrorBox(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, title_, FromMessage(text), QMessageBox::Ok, owner_);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool QtDialogs::ReportBox(const std::string& summary, const std::string& details) {
    QMessageBox box(QMessageBox::Information, title_, FromMessage(summary), QMessageBox::Ok,
                    owner_);
    box.setObjectName(QStringLiteral("ReportBox"));
    box.setWindowModality(Qt::ApplicationModal);
    // The presets passed over or failed, however many, in the box's scrolling details.
    if (!details.empty()) {
        box.setDetailedText(FromMessage(details));
    }
    QPushButton* open =
        box.addButton(QString::fromUtf8(kOpenDestinationFolder.data(),
                                        static_cast<qsizetype>(kOpenDestinationFolder.size())),
                      QMessageBox::ActionRole);
    open->setObjectName(QStringLiteral("OpenFolderButton"));
    // Keeps Enter on OK although a second button was added.
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // A button added by text has no standard code for exec to return, so the clicked button itself
    // is compared.
    return box.clickedButton() == open;
}

bool QtDialogs::OpenFolder(const std::string& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(FromMessage(folder)));
}

bool QtDialogs::QuestionBox(const std::string& text) {
    QMessageBox box(QMessageBox::Question, title_, FromMessage(text),
                    QMessageBox::Yes | QMessageBox::No, owner_);
    box.setObjectName(QStringLiteral("QuestionBox"));
    box.setDefaultButton(QMessageBox::Yes);
    // Escape counts as No, the only button with a rejecting role.
    return box.exec() == QMessageBox::Yes;
}

std::string QtDialogs::ChooseFolder(const std::string& prompt, const std::string& currentFolder) {
    // Opens in the box's folder when there is one, so that OK on an unchanged picker keeps it.
    const QString folder = QFileDialog::getExistingDirectory(
        owner_, QString::fromStdString(prompt), FromMessage(currentFolder),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled picker gives a null string, which ends up here as an empty result.
    return QFile::encodeName(QDir::toNativeSeparators(folder)).toStdString();
}

} // namespace morvane
