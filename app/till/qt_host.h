#pragma once
// The reference host's services: its screens, its printers and drawers, and
// the shell. A card receipt without text is logged, not printed: the host has
// no card terminal of its own.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/access/access_check.h"
#include "devices/device_error.h"
#include "devices/printer_services.h"

#include "host/services.h"
#include "platform/db/database.h"

class QSettings;

namespace app {

using platform::ClientDataSet;
using platform::Variant;
using platform::VariantArray;

struct TillContext {
    std::string cdFilial;    // branch of the till
    std::string cdCliente;   // default client for new consumers
    std::string cdTipoCons;  // default consumer type
    std::string cdCCusClie;  // default cost centre
    std::string cdLoja;      // store of the till
    std::string cdCaixa;     // till
    std::string cdOperador;  // operator signed in at the till
    int ctCancItemGen = 0;   // access code of item cancellation
};

class QtHost : public host::IHbq00002,
               public host::IHbq00001,
               public host::IHbq00004,
               public host::IHostShell {
  public:
    // db: the host's own connection (the screens that read consumers use it).
    QtHost(platform::db::Connection& db, std::string programFolder);

    TillContext till;
    // The access check's wait after a refused password and its attempts.
    access::AccessCheckOptions accessOptions;
    // Writes one line of the host's log (standard output).
    std::function<void(const std::string&)> log;

    // The printers of the "printers" group of the host's settings file
    // (docs/devices.md). A group that cannot be read leaves none, and every
    // printer service then fails with that reason.
    void loadPrinters(QSettings& settings);
    void setPrinters(devices::PrinterRegistry registry);
    // The detail of the last printer failure whose sentence is `message`,
    // for the message dialog's "Detalhes"; empty when there is none.
    QString deviceFailureDetail(const QString& message) const;

    // --- IHbq00002
    bool Pesquisa(ClientDataSet& dataSet, const std::string& text2, const std::string& text3,
                  int cor1, int cor2, int cor3, int cor5, int flag) override;
    bool TecladoNumerico(std::string& value, const std::string& title, const std::string& prompt,
                         const std::string& emptyMessage, int maxLength, int n6, int n7, int n8,
                         int n9, int n10) override;
    void TouchCalendar(int n1, int cor1, int cor2, std::string& date) override;
    void VendaCons(const VariantArray& params, int lastIndex, Variant& result) override;
    bool Recebimento(host::RecebimentoArgs& args) override;
    void CancelaProduto(const std::string& nrComanda, const std::string& dsComanda,
                        const std::string& origem) override;
    bool VerificaAcesso(int accessCode, const std::string& cdOperador,
                        std::string& answer) override;
    void LogControleAcess(const std::string& cdFilial, const std::string& cdCaixa,
                          const std::string& operation, const std::string& cdOperador,
                          const std::string& nmOperador, int number, const std::string& text1,
                          const std::string& text2, const std::string& nrVendaRest,
                          const std::string& nrComanda, const std::string& dsComanda, int n12,
                          int n13, int n14) override;
    int VerificaStatusGaveta(const std::string& printerKind,
                             const std::string& printerPort) override;
    void ImprimePadrao(const std::string& printerPort, const std::string& printerKind,
                       const std::string& text) override;
    void AtuSaldoExtCons(const std::string& cdFilial, const std::string& cdCliente,
                         const std::string& cdConsumidor) override;
    // --- IHbq00001
    void Estado_Gaveta_Imp(const std::string& idEsquema, std::string& status) override;
    void ImprimeCupomTef(ClientDataSet& ultTef, int n2, const Variant& value3, int n4,
                         const std::string& idImprCupTefRed, const std::string& text6,
                         const std::string& printerPort, int n8, int n9,
                         const std::string& operation, int rowCount,
                         const std::string& idImprTef) override;
    // --- IHbq00004
    void CriaTelaPed05300(const VariantArray& params, int lastIndex, Variant& result) override;
    void CriaTelaPed04900(const VariantArray& params, int lastIndex, Variant& result,
                          std::string& answer) override;
    void CriaTelaPed04800(const VariantArray& params, int lastIndex, Variant& result,
                          std::string& answer) override;
    void CriaTelaPed04702(const VariantArray& params, int lastIndex, Variant& result,
                          Variant& payment) override;
    void CriaTelaPed04701(const VariantArray& params, int lastIndex, Variant& result) override;
    // Gives a database made before the host's tables those tables and the
    // trigger that keeps removed payment lines (schema::createHostTables); a
    // failure is logged and tried again at the first access check or log.
    void preparePaymentLog();
    // --- IHostShell
    void showTaskbar() override {}
    void clearDeactivationHandler() override {}
    host::DisplaySize displaySize() override;
    std::string programFolder() override { return programFolder_; }

  private:
    // Runs a printer service; a DeviceError is kept for "Detalhes" and passed on.
    template <typename Work>
    auto printerCall(Work&& work);
    void writeLog(const std::string& line);
    platform::db::Connection& connection();  // connects on first use
    // The connection, with the host's access and cancellation tables.
    platform::db::Connection& accessConnection();

    platform::db::Connection& db_;
    std::string programFolder_;
    bool hostTablesReady_ = false;
    // The last access granted; the cancellation screen takes it once.
    access::AccessGrant grant_;
    std::unique_ptr<devices::PrinterServices> printers_;
    std::optional<devices::DeviceError> printerSettingsError_;
    std::optional<devices::DeviceError> lastPrinterFailure_;
};

// The services a host installs: these dialogs, and the screens, devices and
// shell of qtHost.
host::HostServices servicesOf(QtHost& qtHost, host::IDialogs& dialogs);

// Sets slot i of a result array, making it an array of 16 when it is none
// and growing it when it is too short.
void setSlot(platform::Variant& result, size_t i, const platform::Variant& value);

}  // namespace app
