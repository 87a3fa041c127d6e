/*
 * Builds the window's title, the batch summary and the closing period of error texts, each
 * function working from its arguments alone.
 */
#include "ui/app_text.h"

#include <QFileInfo>

namespace morvane {

QString ApplicationTitle(const QString& programFilePath) {
    QString name = QFileInfo(programFilePath).fileName();
    const auto dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    return name.left(1) + name.mid(1).toLower();
}

std::string WithClosingPeriod(std::string message, const CodePage& codePage) {
    if (message.empty()) {
        return message;
    }
    const std::vector<bool> secondBytes = codePage.SecondBytes(message);
    std::size_t lastCharacter = message.size() - 1;
    // In a double-byte code page the last byte may be the second half of a character and says
    // nothing about it alone, so the test below looks at the first half.
    if (secondBytes[lastCharacter]) {
        --lastCharacter;
    }
    if (static_cast<unsigned char>(message[lastCharacter]) > 0x2E) {
        message.push_back('.');
    }
    return message;
}

QString ConvertedAllWithSkips(std::size_t converted, std::size_t skipped) {
    return QStringLiteral("转换全部完成：转换 %1 个，跳过 %2 个（不是修改照片预设）")
        .arg(converted)
        .arg(skipped);
}

} // namespace morvane
