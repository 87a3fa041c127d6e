// Renders the window, its list filled from a folder of presets, into a PNG file:
//   morvane_screenshot PRESET_FOLDER OUTPUT.png
#include "ui/dialogs.h"
#include "ui/form1.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

namespace {

// The picture is taken without anybody to answer a box; any box is a failure.
class NoDialogs : public morvane::Dialogs {
public:
    void InfoBox(const QString& text) override { Fail(text); }
    void ErrorBox(const QString& text) override { Fail(text); }
    QString ChooseFolder(const QString& prompt) override {
        Fail(prompt);
        return {};
    }

private:
    static void Fail(const QString& text) {
        std::fprintf(stderr, "unexpected box: %s\n", text.toLocal8Bit().constData());
        std::exit(1);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: morvane_screenshot PRESET_FOLDER OUTPUT.png\n");
        return 2;
    }
    NoDialogs dialogs;
    const QString folder = QFile::decodeName(argv[1]);
    morvane::TForm1 form(dialogs, {folder, folder}, QStringLiteral("Morvane"));
    form.show();
    if (!form.grab().save(QFile::decodeName(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
