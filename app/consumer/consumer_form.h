#pragma once
// Consumer registration: a form that inserts ("NOVO") or updates ("EDITAR")
// one consumer of CONSUMIDOR with its address and telephones. It refuses to
// save without a name and a telephone.
#include <QDialog>
#include <string>

#include "platform/db/database.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace app {

class ConsumerForm : public QDialog {
    Q_OBJECT
  public:
    struct Request {
        std::string cdCliente;     // client of the consumer ("" for a new one: the branch's)
        std::string cdConsumidor;  // the consumer to edit
        std::string telefone;      // pre-filled telephone of a new consumer
        std::string mode;          // "NOVO" or "EDITAR"
        std::string cdFilial;      // branch of the till
        std::string defaultCliente, cdTipoCons, cdCCusClie;  // till defaults
    };
    struct Saved {
        bool saved = false;
        std::string cdCliente, cdConsumidor;
        std::string telefone;  // the saved consumer's first telephone
    };

    ConsumerForm(platform::db::Connection& db, Request request, QWidget* parent = nullptr);

    Saved run();  // shows the form; what was saved, if anything

    // The form's fields, by column name (tests fill them).
    QLineEdit* edit(const std::string& column) const;
    QComboBox* districts() const { return districts_; }
    // Validates and writes; false (with the reason in lastError()) when refused or failed.
    bool save();
    const QString& lastError() const { return lastError_; }
    // The technical text of a failed write (behind "Detalhes"); empty for a refusal.
    const QString& lastErrorDetails() const { return lastErrorDetails_; }

  private:
    void accept() override;
    void load();
    void loadDistricts();
    std::string nextConsumerCode(const std::string& cdCliente);
    std::string clientForNew();

    platform::db::Connection& db_;
    Request request_;
    Saved saved_;
    QString lastError_;
    QString lastErrorDetails_;
    std::vector<std::pair<std::string, QLineEdit*>> edits_;
    QComboBox* districts_ = nullptr;
};

}  // namespace app
