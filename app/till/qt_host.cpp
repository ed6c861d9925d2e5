/*
 * Answers the desk's requests for screens, printing, access checks and shell facts through one
 * QtHost object, which servicesOf installs behind four interfaces. A screen call takes its inputs
 * from positional parameters and the till context, runs a dialog, and hands the outcome back
 * through its return value or an out-argument. Printer calls pass through printerCall, which
 * remembers the last device failure so that its detail can be found later by its sentence.
 * VerificaAcesso leaves a grant in grant_ that CancelaProduto takes out again. Work on the host's
 * own tables starts with accessConnection, which creates them before first use.
 */
#include "app/till/qt_host.h"

#include <QGuiApplication>
#include <QScreen>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/address/address_dialog.h"
#include "app/cancellation/cancelaproduto.h"
#include "app/common/host_params.h"
#include "app/consumer/consumer_chooser.h"
#include "app/consumer/consumer_form.h"
#include "app/consumer/order_history_dialog.h"
#include "app/dialogs/calendar_dialog.h"
#include "app/dialogs/keypad_dialog.h"
#include "app/dialogs/message_dialogs.h"
#include "app/dialogs/search_dialog.h"
#include "app/sale/vendacons.h"
#include "app/payment/advance_dialog.h"
#include "app/payment/control_log.h"
#include "app/payment/payment_screen.h"
#include "app/till/consumer_balance.h"
#include "schema/schema.h"

namespace app {

// A result that is not an array is replaced, so its old value is lost. Setting slot 8 of such a
// result gives max(16, 9) = 16 items, and slot 20 gives 21. An array of 5 is resized to 9 for slot
// 8 and keeps its first five items.
void setSlot(platform::Variant& result, size_t i, const platform::Variant& value) {
    if (!result.isArray()) result = platform::Variant::array(std::max<size_t>(16, i + 1));
    auto& items = result.asArray();
    if (items.size() <= i) items.resize(i + 1);
    items[i] = value;
}

// Stores addresses, not copies: qtHost and dialogs must both outlive the returned services and
// whatever they are installed in.
host::HostServices servicesOf(QtHost& qtHost, host::IDialogs& dialogs) {
    host::HostServices services;
    services.dialogs = &dialogs;
    services.hbq00002 = &qtHost;
    services.hbq00001 = &qtHost;
    services.hbq00004 = &qtHost;
    services.shell = &qtHost;
    return services;
}

QtHost::QtHost(platform::db::Connection& db, std::string programFolder)
    : db_(db), programFolder_(std::move(programFolder)) {
    // Makes printers_ non-null from the start, because printerCall dereferences it without a test.
    setPrinters({});
}

void QtHost::setPrinters(devices::PrinterRegistry registry) {
    // The callback goes through writeLog, which looks at log for each line, so a log function
    // assigned after construction is still used.
    printers_ = std::make_unique<devices::PrinterServices>(
        std::move(registry), [this](const std::string& line) { writeLog(line); });
    printerSettingsError_.reset();
}

void QtHost::loadPrinters(QSettings& settings) {
    try {
        setPrinters(devices::PrinterRegistry::fromSettings(settings));
    } catch (const devices::DeviceError& e) {
        // setPrinters resets printerSettingsError_, so the error is stored after this call. In the
        // other order the reason would be lost and printerCall would go on with an empty registry.
        setPrinters({});
        printerSettingsError_ = e;
        writeLog(std::string("printers: ") + e.what() + " (" + e.detail() + ")");
    }
}

// Matches by the sentence alone. Once a second failure with another sentence is recorded, the
// first sentence no longer finds a detail.
QString QtHost::deviceFailureDetail(const QString& message) const {
    if (!lastPrinterFailure_ || message.toStdString() != lastPrinterFailure_->what()) return {};
    return QString::fromStdString(lastPrinterFailure_->detail());
}

// The return type is deduced from work, so one helper serves both the drawer status, an int, and
// the calls that return nothing. A deduced type must be known at each use, so this definition has
// to stay above its callers.
template <typename Work>
auto QtHost::printerCall(Work&& work) {
    try {
        // Thrown inside the try so that an unreadable printer group is also recorded as the last
        // failure and its detail can be shown.
        if (printerSettingsError_) throw *printerSettingsError_;
        return work(*printers_);
    } catch (const devices::DeviceError& e) {
        // A later successful call does not clear this, so a message shown after it still finds its
        // detail.
        lastPrinterFailure_ = e;
        throw;
    }
}

void QtHost::writeLog(const std::string& line) {
    if (log)
        log(line);
    else
        std::cout << line << std::endl;
}

platform::db::Connection& QtHost::connection() {
    db_.open();
    return db_;
}

platform::db::Connection& QtHost::accessConnection() {
    platform::db::Connection& db = connection();
    if (!hostTablesReady_) {
        schema::createHostTables(db);
        // Set only after the creation has returned. If it throws, the flag stays false and the
        // next call tries again.
        hostTablesReady_ = true;
    }
    return db;
}

// --- IHbq00002

bool QtHost::Pesquisa(ClientDataSet& dataSet, const std::string&, const std::string&, int, int, int,
                      int, int) {
    // The dialog works on the caller's own data set; the texts, colours and flag are ignored.
    SearchDialog dialog(dataSet, dialogParent());
    return dialog.pick();
}

bool QtHost::TecladoNumerico(std::string& value, const std::string& title,
                             const std::string& prompt, const std::string& emptyMessage,
                             int maxLength, int, int, int, int, int) {
    KeypadDialog dialog(QString::fromStdString(title), QString::fromStdString(prompt),
                        QString::fromStdString(emptyMessage), maxLength, dialogParent());
    dialog.setValue(QString::fromStdString(value));
    // On cancel the caller's value stays as it was; it is written only after acceptance.
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.value().toStdString();
    return true;
}

void QtHost::TouchCalendar(int, int, int, std::string& date) {
    CalendarDialog dialog(dialogParent());
    date = dialog.choose();
}

void QtHost::VendaCons(const VariantArray& params, int lastIndex, Variant& result) {
    const SaleContext context{till.cdFilial, till.cdLoja, till.cdCaixa, till.cdOperador,
                              [this](const std::string& line) { writeLog(line); }};
    runVendaCons(db_, context, params, lastIndex, result, dialogParent());
}

bool QtHost::Recebimento(host::RecebimentoArgs& args) {
    const bool taken = payment::Recebimento(args, dialogParent());
    writeLog(taken ? "advance payment taken: " + std::to_string(args.recebimentoRet) + " movement(s)"
                   : std::string("advance payment cancelled"));
    return taken;
}

void QtHost::CancelaProduto(const std::string& nrComanda, const std::string& dsComanda,
                            const std::string&) {
    // Comes before the grant is taken out, so a database failure here leaves the grant in place
    // for the next attempt.
    platform::db::Connection& db = accessConnection();
    // The access granted for this cancellation is used once; without one
    // (or one for another operation) the screen asks for it itself.
    access::AccessGrant grant = std::exchange(grant_, access::AccessGrant{});
    // With ctCancItemGen 12, a grant for code 7 is already gone from grant_ and a new check is
    // made. The new grant lives only in this local variable, so it cannot serve a second
    // cancellation.
    if (!grant.granted || grant.accessCode != till.ctCancItemGen) {
        grant = access::checkAccess(db, {till.cdFilial, till.cdCaixa}, till.ctCancItemGen,
                                    till.cdOperador, dialogParent(), accessOptions);
        if (!grant.granted) return;
    }
    const std::vector<std::string> items = cancellation::CancelaProduto(
        db, till.cdFilial, nrComanda, dsComanda, {grant.cdOperador, grant.cdOperAutor},
        dialogParent());
    writeLog("item cancellation of tab " + nrComanda + ": " + std::to_string(items.size()) +
             " line(s) cancelled");
}

bool QtHost::VerificaAcesso(int accessCode, const std::string& cdOperador, std::string& answer) {
    // Replaces any earlier grant, also when this check is refused, so an unused older grant does
    // not survive a refusal.
    grant_ = access::checkAccess(accessConnection(), {till.cdFilial, till.cdCaixa}, accessCode,
                                 cdOperador, dialogParent(), accessOptions);
    answer = grant_.granted ? grant_.cdOperAutor : std::string();
    return grant_.granted;
}

void QtHost::LogControleAcess(const std::string& cdFilial, const std::string& cdCaixa,
                              const std::string& operation, const std::string& cdOperador,
                              const std::string& nmOperador, int number, const std::string& text1,
                              const std::string& text2, const std::string& nrVendaRest,
                              const std::string& nrComanda, const std::string& dsComanda, int n12,
                              int n13, int n14) {
    // Filled by position: the values must stay in the order of the entry's fields, since many
    // neighbours are strings and a swap would still compile.
    const payment::ControlLogEntry entry{cdFilial,    cdCaixa,   operation, cdOperador, nmOperador,
                                         number,      text1,     text2,     nrVendaRest, nrComanda,
                                         dsComanda,   n12,       n13,       n14};
    try {
        // Inside the try, so that a failure to connect or to create the host tables is reported as
        // an unwritten entry too.
        platform::db::Connection& db = accessConnection();
        const int64_t sequence = payment::appendControlLog(db, entry, payment::hostAccountName());
        writeLog("access log " + std::to_string(sequence) + ": " + operation + " " + cdFilial +
                 " " + cdCaixa + " " + cdOperador + " " + nrVendaRest + " " + dsComanda);
    } catch (const std::exception& e) {
        writeLog("access log " + operation + " not written: " + e.what());
        // The caller gets a sentence fit for the attendant, while the technical reason goes only
        // to the log. Unlike preparePaymentLog, this does not swallow the failure.
        throw std::runtime_error("O registro de acessos não pôde ser gravado.");
    }
}

void QtHost::preparePaymentLog() {
    try {
        // Called for its effect only; the returned connection is not needed here.
        accessConnection();
    } catch (const std::exception& e) {
        writeLog(std::string("host tables not ready: ") + e.what());
    }
}

int QtHost::VerificaStatusGaveta(const std::string& printerKind, const std::string& printerPort) {
    return printerCall([&](devices::PrinterServices& printers) {
        return printers.VerificaStatusGaveta(printerKind, printerPort);
    });
}

void QtHost::ImprimePadrao(const std::string& printerPort, const std::string& printerKind,
                           const std::string& text) {
    // Port comes first here, but kind comes first in VerificaStatusGaveta. Both are strings, so
    // the compiler does not notice a swap.
    printerCall([&](devices::PrinterServices& printers) {
        printers.ImprimePadrao(printerPort, printerKind, text);
    });
}

void QtHost::AtuSaldoExtCons(const std::string& cdFilial, const std::string& cdCliente,
                             const std::string& cdConsumidor) {
    // The branch takes no part in the computation; it appears only in the log line.
    const int families = recomputeConsumerBalances(connection(), cdCliente, cdConsumidor);
    writeLog("balances of consumer " + cdCliente + "/" + cdConsumidor + " (branch " + cdFilial +
             "): " + std::to_string(families) + " famil" + (families == 1 ? "y" : "ies") +
             " recomputed");
}

// --- IHbq00001

void QtHost::Estado_Gaveta_Imp(const std::string& idEsquema, std::string& status) {
    printerCall([&](devices::PrinterServices& printers) {
        printers.Estado_Gaveta_Imp(idEsquema, status);
    });
}

// The third value carries the card-transaction text to print; the reference
// host has no card terminal of its own to print from.
void QtHost::ImprimeCupomTef(ClientDataSet&, int, const Variant& value3, int, const std::string&,
                             const std::string&, const std::string& printerPort, int, int,
                             const std::string& operation, int rowCount, const std::string&) {
    // A value that is not text counts as empty. Text made only of blanks, tabs and line breaks
    // ends the call before printerCall, so it raises no printer failure even when the printer
    // settings could not be read. Other text is passed on untrimmed.
    const std::string text = value3.isText() ? value3.asString() : std::string();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        writeLog("ImprimeCupomTef " + operation + " (" + std::to_string(rowCount) +
                 " payments): nothing to print; no card terminal in the reference host");
        return;
    }
    printerCall([&](devices::PrinterServices& printers) {
        printers.ImprimeCupomTef(printerPort, operation, text);
    });
}

// --- IHbq00004

void QtHost::CriaTelaPed05300(const VariantArray& params, int lastIndex, Variant& result) {
    ConsumerChooser chooser(connection(), paramText(params, lastIndex, 0), dialogParent());
    // The choice goes to slot 8; an array handed in keeps its other slots.
    setSlot(result, 8, Variant(chooser.choose()));
}

void QtHost::CriaTelaPed04900(const VariantArray& params, int lastIndex, Variant& result,
                              std::string& answer) {
    ConsumerForm::Request request;
    request.cdCliente = paramText(params, lastIndex, 0);
    request.cdConsumidor = paramText(params, lastIndex, 1);
    request.telefone = paramText(params, lastIndex, 2);
    request.mode = paramText(params, lastIndex, 3);
    // The first four fields come from the caller by position; the branch and the defaults for a
    // new consumer come from the till.
    request.cdFilial = till.cdFilial;
    request.defaultCliente = till.cdCliente;
    request.cdTipoCons = till.cdTipoCons;
    request.cdCCusClie = till.cdCCusClie;
    ConsumerForm form(connection(), request, dialogParent());
    const ConsumerForm::Saved saved = form.run();
    // Cancelling is told by the answer "SAIR" alone; result is left untouched.
    if (!saved.saved) {
        answer = "SAIR";
        return;
    }
    // The code is returned only to a caller that passed an array. Without this test setSlot would
    // turn any other result into one. On success the answer is the saved telephone, not "OK" as in
    // the address screen.
    if (result.isArray()) setSlot(result, 0, Variant(saved.cdConsumidor));
    answer = saved.telefone;
}

void QtHost::CriaTelaPed04800(const VariantArray& params, int lastIndex, Variant& result,
                              std::string& answer) {
    AddressDialog::Request request;
    request.cdCliente = paramText(params, lastIndex, 0);
    request.cdConsumidor = paramText(params, lastIndex, 1);
    request.nmConsumidor = paramText(params, lastIndex, 2);
    request.nrComanda = paramText(params, lastIndex, 3);
    // Anything but a packet in slot 4 leaves the request's address at its default.
    if (const Variant address = paramAt(params, lastIndex, 4); address.isPacket())
        request.address = address.asPacket();
    request.cdFilial = till.cdFilial;
    // Held by pointer so that the try covers only the construction. An exception from run() keeps
    // its own message instead of being reported as a failure to read the districts.
    std::unique_ptr<AddressDialog> dialog;
    try {
        dialog = std::make_unique<AddressDialog>(connection(), std::move(request), dialogParent());
    } catch (const std::exception& e) {
        // The detail goes to the log; the desk shows the attendant's sentence.
        writeLog(std::string("address screen: ") + e.what());
        throw std::runtime_error("Não foi possível ler os bairros da cidade da filial.");
    }
    const std::optional<platform::DataPacket> saved = dialog->run();
    if (!saved) {
        answer = "SAIR";
        return;
    }
    // Only a saved address reaches slot 0; after "SAIR" the result is as the caller passed it.
    setSlot(result, 0, Variant(*saved));
    answer = "OK";
}

void QtHost::CriaTelaPed04702(const VariantArray& params, int lastIndex, Variant& result,
                              Variant& payment) {
    // The parameter named payment does not hide the namespace: before :: only namespaces, types
    // and templates are looked up.
    payment::CriaTelaPed04702(params, lastIndex, result, payment, dialogParent());
}

// Display only: the result parameter is unnamed and the dialog's exit code is dropped.
void QtHost::CriaTelaPed04701(const VariantArray& params, int lastIndex, Variant&) {
    OrderHistoryDialog dialog(connection(), paramText(params, lastIndex, 0),
                              paramText(params, lastIndex, 1), dialogParent());
    dialog.exec();
}

// --- IHostShell

host::DisplaySize QtHost::displaySize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    // The whole screen, including any part that a taskbar covers.
    const QSize size = screen->size();
    return {size.width(), size.height()};
}

}  // namespace app
