#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

namespace morvane {

// The preset names the window lists, kept as the bytes of the file names. A rebuild swaps in
// the new list in one step; a row's text is decoded only when the view shows it, so a folder
// of thousands of presets costs no widget item and no text per name.
class PresetListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The role under which a row gives its name's bytes (a QByteArray).
    static constexpr int kNameBytesRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    void Reset(std::vector<std::string> names);
    const std::vector<std::string>& Names() const { return names_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<std::string> names_;
};

} // namespace morvane
