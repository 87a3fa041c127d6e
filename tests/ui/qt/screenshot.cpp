// Renders the window, its list filled from a folder of presets, into a PNG file; given two more
// files, also the window during a batch of 20,000 copies of those presets and the batch's closing
// box:
//   morvane_screenshot PRESET_FOLDER OUTPUT.png [BATCH.png REPORT.png]
#include "ui/qt/form1.h"
#include "ui/qt/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

// The picture is taken without anybody to answer a box; any box is a failure, except the
// closing box of the batch, which is pictured and closed.
class PicturingDialogs : public morvane::QtDialogs {
public:
    using QtDialogs::QtDialogs;

    void InfoBox(const std::string& text) override { Fail(text); }
    void ErrorBox(const std::string& text) override { Fail(text); }
    bool ReportBox(const std::string& summary, const std::string& details) override {
        if (reportFile_.isEmpty()) {
            Fail(summary);
        }
        // Once the box is up: pictured over the window, then closed.
        QTimer::singleShot(300, [this] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                Save(Picture(*window_, box), reportFile_);
                if (auto* dialog = qobject_cast<QDialog*>(box)) {
                    dialog->done(0);
                }
            }
        });
        QtDialogs::ReportBox(summary, details);
        reportFile_.clear();
        return false;
    }
    bool OpenFolder(const std::string& folder) override {
        Fail(folder);
        return false;
    }
    bool QuestionBox(const std::string& text) override {
        Fail(text);
        return false;
    }
    std::string ChooseFolder(const std::string& prompt, const std::string&) override {
        Fail(prompt);
        return {};
    }

    // The next closing box is pictured over `window` into `file`.
    void PictureReport(QWidget& window, const QString& file) {
        window_ = &window;
        reportFile_ = file;
    }
    bool Reported() const { return reportFile_.isEmpty(); }

    // The window with `box` drawn over it where it stands.
    static QPixmap Picture(QWidget& window, QWidget* box) {
        QPixmap picture = window.grab();
        if (box != nullptr) {
            QPainter painter(&picture);
            painter.drawPixmap(box->geometry().topLeft() - window.geometry().topLeft(),
                               box->grab());
        }
        return picture;
    }
    static void Save(const QPixmap& picture, const QString& file) {
        if (!picture.save(file, "PNG")) {
            Fail("cannot write " + file.toStdString());
        }
    }

private:
    static void Fail(const std::string& text) {
        std::fprintf(stderr, "unexpected box: %s\n", text.c_str());
        std::exit(1);
    }

    QWidget* window_ = nullptr;
    QString reportFile_;
};

// Runs the event loop until `done` says so, for at most a minute.
template <typename Done> bool WaitUntil(Done done) {
    for (int i = 0; i < 6000 && !done(); ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    return done();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: morvane_screenshot PRESET_FOLDER OUTPUT.png [BATCH.png "
                             "REPORT.png]\n");
        return 2;
    }
    PicturingDialogs dialogs(QStringLiteral("Morvane"));
    {
        morvane::TForm1 form(dialogs, {argv[1], argv[1]}, QStringLiteral("Morvane"));
        form.show();
        PicturingDialogs::Save(form.grab(), QFile::decodeName(argv[2]));
    }
    if (argc == 3) {
        return 0;
    }

    // 20,000 presets, copies of the folder's, converted keeping every setting: enough to be
    // pictured half done.
    const QTemporaryDir presets;
    const QTemporaryDir out;
    const QStringList examples =
        QDir(QFile::decodeName(argv[1])).entryList({QStringLiteral("*.lrtemplate")}, QDir::Files);
    if (examples.isEmpty()) {
        std::fprintf(stderr, "no presets in %s\n", argv[1]);
        return 1;
    }
    for (int i = 0; i < 20000; ++i) {
        const QString example = examples[i % examples.size()];
        QFile::copy(QDir(QFile::decodeName(argv[1])).filePath(example),
                    QDir(presets.path()).filePath(QStringLiteral("%1 %2").arg(i).arg(example)));
    }
    morvane::TForm1 form(dialogs,
                         {QFile::encodeName(presets.path()).toStdString(),
                          QFile::encodeName(out.path()).toStdString()},
                         QStringLiteral("Morvane"));
    dialogs.SetOwner(&form);
    form.show();
    dialogs.PictureReport(form, QFile::decodeName(argv[4]));
    form.findChild<QPushButton*>(QStringLiteral("BitBtn6"))->click();
    QProgressDialog* progress = nullptr;
    if (!WaitUntil([&] {
            progress = form.findChild<QProgressDialog*>(QStringLiteral("BatchProgress"));
            return progress != nullptr && progress->value() >= 5000;
        })) {
        std::fprintf(stderr, "no batch in progress to picture\n");
        return 1;
    }
    PicturingDialogs::Save(PicturingDialogs::Picture(form, progress), QFile::decodeName(argv[3]));
    if (!WaitUntil([&] { return dialogs.Reported(); })) {
        std::fprintf(stderr, "no closing box to picture\n");
        return 1;
    }
    return 0;
}
