#pragma once
// The delivery-address screen: the address the desk hands in, shown for
// editing (street, number, complement, reference, postal code), and the
// district picked from the districts of the branch's city, whose fee and
// delivery time show as it is picked. Typing in the district box narrows the
// list (accents and case ignored). Every box takes at most its column's width
// in characters. "Gravar" checks the street and the district; Esc leaves.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "app/address/address_data.h"
#include "platform/data/datapacket.h"
#include "platform/db/database.h"

class QLabel;
class QLineEdit;
class QTableView;

namespace app {

class DistrictModel;

class AddressDialog : public QDialog {
    Q_OBJECT
  public:
    struct Request {
        std::string cdCliente, cdConsumidor, nmConsumidor, nrComanda;
        std::string cdFilial;           // the till's branch: its city's districts are offered
        platform::DataPacket address;  // the order's address as the desk holds it
    };

    AddressDialog(platform::db::Connection& db, Request request, QWidget* parent = nullptr);

    // Shows the screen: the address packet when saved, nothing when the attendant left.
    std::optional<platform::DataPacket> run();

    // The boxes by column (DSENDECONS, NRENDECONS, DSCOMPLENDECONS,
    // DSREFERENDECONS, NRCEPCONS), the district search and list, and what
    // the screen shows of the chosen district and the city.
    QLineEdit* edit(const std::string& column) const;
    QLineEdit* districtSearch() const { return search_; }
    QTableView* districtList() const { return list_; }
    QLabel* feeLabel() const { return fee_; }
    QLabel* timeLabel() const { return time_; }
    QLabel* cityLabel() const { return city_; }
    const District* chosenDistrict() const;  // the highlighted district, if any

    // Checks and keeps the address; false (the reason in lastError()) when refused.
    bool save();
    const QString& lastError() const { return lastError_; }

  private:
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void narrow(const QString& text);
    void showChosen();
    void takeDistrict(const std::string& cdBairro);  // the whole list, that district chosen
    void fill(const DeliveryAddress& address);

    Request request_;
    City cityOf_;
    DistrictModel* districts_ = nullptr;
    std::vector<std::pair<std::string, QLineEdit*>> edits_;
    QLineEdit* search_ = nullptr;
    QTableView* list_ = nullptr;
    QLabel* fee_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* city_ = nullptr;
    QString lastError_;
    std::optional<platform::DataPacket> saved_;
};

}  // namespace app
