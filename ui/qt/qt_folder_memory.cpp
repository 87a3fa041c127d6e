#include "ui/qt/qt_folder_memory.h"

#include <QSettings>
#include <QString>

namespace morvane {
namespace {

QSettings Settings() {
    return QSettings(QStringLiteral("Morvane"), QStringLiteral("Morvane"));
}

const QString kSource = QStringLiteral("folders/source");
const QString kDestination = QStringLiteral("folders/destination");

} // namespace

std::optional<FolderDefaults> QtFolderMemory::Recall() const {
    const QSettings settings = Settings();
    if (!settings.contains(kSource) || !settings.contains(kDestination)) {
        return std::nullopt;
    }
    return FolderDefaults{settings.value(kSource).toString().toStdString(),
                          settings.value(kDestination).toString().toStdString()};
}

void QtFolderMemory::Remember(const FolderDefaults& folders) {
    // The same folders again leave the settings file as it is, rather than writing a new one
    // over it at every close of the window.
    if (const std::optional<FolderDefaults> kept = Recall();
        kept && kept->source == folders.source && kept->destination == folders.destination) {
        return;
    }
    QSettings settings = Settings();
    settings.setValue(kSource, QString::fromStdString(folders.source));
    settings.setValue(kDestination, QString::fromStdString(folders.destination));
}

} // namespace morvane
