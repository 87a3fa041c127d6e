// Renders the window, its list filled from a folder of presets, into a PNG file:
//   morvane_screenshot PRESET_FOLDER OUTPUT.png
#include "ui/core/dialogs.h"
#include "ui/qt/form1.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

namespace {

// The picture is taken without anybody to answer a box; any box is a failure.
class NoDialogs : public morvane::Dialogs {
public:
    void InfoBox(const std::string& text) override { Fail(text); }
    void ErrorBox(const std::string& text) override { Fail(text); }
    bool ReportBox(const std::string& summary, const std::string&) override {
        Fail(summary);
        return false;
    }
    void OpenFolder(const std::string& folder) override { Fail(folder); }
    std::string ChooseFolder(const std::string& prompt, const std::string&) override {
        Fail(prompt);
        return {};
    }

private:
    static void Fail(const std::string& text) {
        std::fprintf(stderr, "unexpected box: %s\n", text.c_str());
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
    morvane::TForm1 form(dialogs, {argv[1], argv[1]}, QStringLiteral("Morvane"));
    form.show();
    if (!form.grab().save(QFile::decodeName(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
