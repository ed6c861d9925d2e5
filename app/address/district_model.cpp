#include "app/address/district_model.h"

#include "app/sale/sale_text.h"
#include "platform/data/format.h"

namespace app {

DistrictModel::DistrictModel(std::vector<District> districts, QObject* parent)
    : QAbstractTableModel(parent), all_(std::move(districts)) {
    for (const District& d : all_) folded_.push_back(foldForSearch(d.nmBairro));
    for (size_t i = 0; i < all_.size(); ++i) shown_.push_back(i);
}

int DistrictModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int DistrictModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant DistrictModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const District& d = district(index.row());
    if (role == Qt::TextAlignmentRole && index.column() > 0)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case 0: return QString::fromStdString(d.nmBairro);
        case 1: return QString::fromStdString(platform::FormatCurrency(d.vrTxEntrega));
        default: return QString::fromStdString(deliveryTimeText(d.qtHoraEntrega));
    }
}

QVariant DistrictModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case 0: return QStringLiteral("Bairro");
        case 1: return QStringLiteral("Taxa");
        default: return QStringLiteral("Tempo");
    }
}

void DistrictModel::narrow(const QString& text) {
    const std::string wanted = foldForSearch(text.trimmed().toStdString());
    beginResetModel();
    shown_.clear();
    for (size_t i = 0; i < all_.size(); ++i)
        if (wanted.empty() || folded_[i].find(wanted) != std::string::npos) shown_.push_back(i);
    endResetModel();
}

const District& DistrictModel::district(int row) const { return all_.at(shown_.at(static_cast<size_t>(row))); }

int DistrictModel::rowOf(const std::string& cdBairro) const {
    for (size_t r = 0; r < shown_.size(); ++r)
        if (all_[shown_[r]].cdBairro == cdBairro) return static_cast<int>(r);
    return -1;
}

}  // namespace app
