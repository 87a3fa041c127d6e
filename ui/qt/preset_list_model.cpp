/*
 * Serves the stored names to Qt's views as a flat list: Reset replaces them all at once, rowCount
 * sizes the list, and data turns one row into shown text or raw bytes.
 */
#include "ui/qt/preset_list_model.h"

#include <QFile>

namespace morvane {

void PresetListModel::Reset(std::vector<std::string> names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

int PresetListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant PresetListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= names_.size()) {
        return {};
    }
    const std::string& name = names_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return QFile::decodeName(QByteArray::fromStdString(name));
    case kNameBytesRole:
        return QByteArray::fromStdString(name);
    default:
        return {};
    }
}

} // namespace morvane
