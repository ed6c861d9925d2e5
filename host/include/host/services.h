#pragma once
// What the host program gives the module: its dialogs, the screens and
// devices of its packages, and its shell. The host fills one HostServices and
// installs it; the module's calls dispatch through it. Every host screen and
// dialog is modal and returns before the calling command goes on.
//
// Calling forms keep the argument order the module uses, so a call site reads
// like the host's own packages: colours are FCor1, FCor2, FCor3, FCor5 in that
// order; host screens take a parameter array with its last index and a result
// variant by reference that the caller has made a fresh variant array.
#include <string>
#include <vector>

#include "platform/data/clientdataset.h"
#include "platform/data/variant.h"

namespace host {

using platform::ClientDataSet;
using platform::Variant;
using platform::VariantArray;

// Dialogs of the common library.
class IDialogs {
  public:
    virtual ~IDialogs() = default;
    // The message dialog. Kind 1 asks yes/no and answers true when confirmed;
    // kinds 0 (notice), 2 (warning) and 3 (error, blocked operation) inform and
    // their answer is ignored. defaultYes makes "Sim" the default button.
    virtual bool showMessage(const std::string& text, int kind, bool defaultYes) = 0;
    // A data-service failure: the failure text with the function, the unit and
    // the detail (the call's arguments) it came from.
    // The attendant is shown failureSentence(functionName, text) (host/failure.h),
    // with methodFailureDetails(...) behind "Detalhes".
    virtual void showMethodFailure(const std::string& functionName, const std::string& unitName,
                                   const std::string& detail, const std::string& text) = 0;
    // A failure: a short sentence, with the technical detail behind
    // "Detalhes" (kinds as showMessage). A host without such a button shows
    // the sentence.
    virtual void showFailure(const std::string& sentence, const std::string& details, int kind) {
        (void)details;
        showMessage(sentence, kind, false);
    }
};

// Arguments of the full payment dialog, in the dialog's order (the number is
// the argument's place). Members marked "by reference" are the variables the
// dialog may change; the caller reads them back after the call. Data sets are
// not owned; the ones marked "fills" receive rows.
struct RecebimentoArgs {
    ClientDataSet* parametrosQor = nullptr;              // 1
    int recebimentoRet = 0;                              // 2 by reference
    ClientDataSet* venda = nullptr;                      // 3 by reference
    ClientDataSet* vazio4 = nullptr;                     // 4 by reference
    ClientDataSet* movCaixa = nullptr;                   // 5 by reference, fills the movements
    ClientDataSet* vazio6 = nullptr;                     // 6 by reference
    ClientDataSet* vazio7 = nullptr;                     // 7 by reference
    bool flag8 = false;                                  // 8 by reference
    std::string text9, text10, text11, text12, text13;   // 9-13 by reference
    std::string text14;                                  // 14 by reference: card transaction text
    double number15 = 0;                                 // 15 by reference
    ClientDataSet* cliente = nullptr;                    // 16
    ClientDataSet* aliqImpFisRev = nullptr;              // 17
    ClientDataSet* confTipoRece = nullptr;               // 18
    ClientDataSet* ecfCaixa = nullptr;                   // 19
    std::string tipo20 = "RES";                          // 20
    std::string cdCliente;                               // 21
    std::string cdConsumidor;                            // 22
    std::string text23 = "A";                            // 23
    std::string nmConsumidor;                            // 24
    std::string cdIdConsumid;                            // 25
    std::string text26;                                  // 26
    int zero27 = 0, zero28 = 0, zero29 = 0;              // 27-29
    double number30 = 0;                                 // 30
    std::string text31;                                  // 31
    int zero32 = 0, zero33 = 0, zero34 = 0, zero35 = 0;  // 32-35
    std::string text36 = "N";                            // 36
    std::string text37;                                  // 37 by reference
    std::vector<std::string> textList38;                 // 38 by reference
    std::string text39, text40;                          // 39, 40 by reference
    int zero41 = 0;                                      // 41
    std::string text42, text43, text44, text45;          // 42-45 by reference
    ClientDataSet* vazio46 = nullptr;                    // 46 by reference
    ClientDataSet* vazio47 = nullptr;                    // 47 by reference
};

// Shared dialogs, access control, printing and balance services.
class IHbq00002 {
  public:
    virtual ~IHbq00002() = default;
    // Lists the data set's visible fields; true when a row was picked, which
    // is then the data set's current row.
    virtual bool Pesquisa(ClientDataSet& dataSet, const std::string& text2,
                          const std::string& text3, int cor1, int cor2, int cor3, int cor5,
                          int flag) = 0;
    // Numeric keypad; true when confirmed, value then holds the digits typed.
    virtual bool TecladoNumerico(std::string& value, const std::string& title,
                                 const std::string& prompt, const std::string& emptyMessage,
                                 int maxLength, int n6, int n7, int n8, int n9, int n10) = 0;
    // Calendar; date gets a regional short date, or empty when none was chosen.
    virtual void TouchCalendar(int n1, int cor1, int cor2, std::string& date) = 0;
    // Sale screen; result[0] is the host's action ("FECHA_SISTEMA": close the desk).
    virtual void VendaCons(const VariantArray& params, int lastIndex, Variant& result) = 0;
    // Full payment dialog; true when the payment was taken.
    virtual bool Recebimento(RecebimentoArgs& args) = 0;
    virtual void CancelaProduto(const std::string& nrComanda, const std::string& dsComanda,
                                const std::string& origem) = 0;
    // True when the operator may run the operation with that access code.
    virtual bool VerificaAcesso(int accessCode, const std::string& cdOperador,
                                std::string& answer) = 0;
    // One access-control log entry (fourteen values, in this order).
    virtual void LogControleAcess(const std::string& cdFilial, const std::string& cdCaixa,
                                  const std::string& operation, const std::string& cdOperador,
                                  const std::string& nmOperador, int number,
                                  const std::string& text1, const std::string& text2,
                                  const std::string& nrVendaRest, const std::string& nrComanda,
                                  const std::string& dsComanda, int n12, int n13, int n14) = 0;
    // Drawer of the non-fiscal printer: 1 means open.
    virtual int VerificaStatusGaveta(const std::string& printerKind,
                                     const std::string& printerPort) = 0;
    virtual void ImprimePadrao(const std::string& printerPort, const std::string& printerKind,
                               const std::string& text) = 0;
    virtual void AtuSaldoExtCons(const std::string& cdFilial, const std::string& cdCliente,
                                 const std::string& cdConsumidor) = 0;
};

// Fiscal-printer services.
class IHbq00001 {
  public:
    virtual ~IHbq00001() = default;
    // Drawer of the fiscal printer as a two-character status text.
    virtual void Estado_Gaveta_Imp(const std::string& idEsquema, std::string& status) = 0;
    // Card-transaction receipt (twelve values, in this order).
    virtual void ImprimeCupomTef(ClientDataSet& ultTef, int n2, const Variant& value3, int n4,
                                 const std::string& idImprCupTefRed, const std::string& text6,
                                 const std::string& printerPort, int n8, int n9,
                                 const std::string& operation, int rowCount,
                                 const std::string& idImprTef) = 0;
};

// The other screens of the delivery family.
class IHbq00004 {
  public:
    virtual ~IHbq00004() = default;
    // Consumer chooser for a shared telephone: [telephone, "N"]; result 0..15,
    // result[8] the chosen consumer code, empty when cancelled.
    virtual void CriaTelaPed05300(const VariantArray& params, int lastIndex, Variant& result) = 0;
    // Consumer registration: [client, consumer, telephone, "NOVO"|"EDITAR"];
    // answer "SAIR" when nothing was saved, else the saved consumer's telephone.
    virtual void CriaTelaPed04900(const VariantArray& params, int lastIndex, Variant& result,
                                  std::string& answer) = 0;
    // Delivery address: [client, consumer, name, tab, address packet]; unless
    // the answer is "SAIR", result[0] is a packet whose current row is the address.
    virtual void CriaTelaPed04800(const VariantArray& params, int lastIndex, Variant& result,
                                  std::string& answer) = 0;
    // Payment screen: [payment forms packet, amount due, "", false]; payment
    // gets the order's payment rows as a packet, empty when nothing was paid.
    virtual void CriaTelaPed04702(const VariantArray& params, int lastIndex, Variant& result,
                                  Variant& payment) = 0;
    // The consumer's full order history: [client, consumer]; nothing is read back.
    virtual void CriaTelaPed04701(const VariantArray& params, int lastIndex, Variant& result) = 0;
};

struct DisplaySize {
    int width = 0;
    int height = 0;
};

// The host's shell: taskbar, application events, display and program folder.
class IHostShell {
  public:
    virtual ~IHostShell() = default;
    virtual void showTaskbar() = 0;               // no-op where the host has none
    virtual void clearDeactivationHandler() = 0;  // no-op where the host has none
    virtual DisplaySize displaySize() = 0;
    // Folder of the till files (PARAMETROSQOR.CDS, Dados/Cadastros/), without
    // a trailing separator: the host executable's folder unless set otherwise.
    virtual std::string programFolder() = 0;
};

// Everything the host gives; members are not owned and must outlive the use.
struct HostServices {
    IDialogs* dialogs = nullptr;
    IHbq00002* hbq00002 = nullptr;
    IHbq00001* hbq00001 = nullptr;
    IHbq00004* hbq00004 = nullptr;
    IHostShell* shell = nullptr;
};

// Installs the host's services (nullptr uninstalls). Not owned.
void installHostServices(HostServices* services);
HostServices* hostServices();  // nullptr when none is installed

// The installed services; a missing one throws std::logic_error naming it.
IDialogs& dialogs();
IHbq00002& hbq00002();
IHbq00001& hbq00001();
IHbq00004& hbq00004();
IHostShell& hostShell();

// The module's exports as the host resolves them by name (extern "C"):
//   void CriaTelaPed04700(const VariantArray& params, int lastIndex, Variant& result);
//   void DeskInstallHostServices(HostServices* services);  // right after loading
using CriaTelaPed04700Fn = void (*)(const VariantArray& params, int lastIndex, Variant& result);
using DeskInstallHostServicesFn = void (*)(HostServices* services);

}  // namespace host
