#pragma once
// A host for tests: implements every host service, records each call with its
// arguments, and answers from per-operation queues (then from defaults).
// Nothing is shown; a test scripts what the attendant would answer.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/services.h"

namespace test_support {

using platform::ClientDataSet;
using platform::Variant;
using platform::VariantArray;

// One scripted answer. Only the members that the operation uses count:
//  ok      - the Boolean answer (Mensagem kind 1, Pesquisa, TecladoNumerico,
//            Recebimento, VerificaAcesso)
//  number  - VerificaStatusGaveta
//  text    - the text given back by reference (TecladoNumerico value,
//            TouchCalendar date, VerificaAcesso and registration/address
//            answers, Estado_Gaveta_Imp status)
//  result  - slots written into the caller's result array (index -> value)
//  payment - the payment packet of CriaTelaPed04702
//  onDataSet   - acts on the data set (Pesquisa: move to the picked row)
//  onRecebimento - fills the payment dialog's variables and data sets
//  action  - runs when the answer is used, before it is given (a test can
//            write the rows a real screen would, e.g. a registered consumer)
//  onCall  - runs with the call as recorded when the answer is used (a test
//            can hand the call on to a real device, e.g. a printer)
struct Call;
struct Answer {
    bool ok = false;
    int number = 0;
    std::string text;
    std::map<size_t, Variant> result;
    Variant payment;
    std::function<void(ClientDataSet&)> onDataSet;
    std::function<void(host::RecebimentoArgs&)> onRecebimento;
    std::function<void()> action;
    std::function<void(const Call&)> onCall;

    // Builders: host.script("TecladoNumerico", Answer::yes().withText("123")).
    static Answer yes() {
        Answer a;
        a.ok = true;
        return a;
    }
    static Answer no() { return Answer(); }
    Answer&& withText(std::string t) && {
        text = std::move(t);
        return std::move(*this);
    }
    Answer&& withNumber(int n) && {
        number = n;
        return std::move(*this);
    }
    Answer&& withSlot(size_t index, Variant v) && {
        result[index] = std::move(v);
        return std::move(*this);
    }
    Answer&& withPayment(Variant v) && {
        payment = std::move(v);
        return std::move(*this);
    }
    Answer&& withDataSet(std::function<void(ClientDataSet&)> f) && {
        onDataSet = std::move(f);
        return std::move(*this);
    }
    Answer&& withAction(std::function<void()> f) && {
        action = std::move(f);
        return std::move(*this);
    }
    Answer&& withRecebimento(std::function<void(host::RecebimentoArgs&)> f) && {
        onRecebimento = std::move(f);
        return std::move(*this);
    }
};

struct Call {
    std::string name;   // the operation: "Mensagem", "MensagemMetodo", "Pesquisa", ...
    VariantArray args;  // its arguments in order; data sets as "dataset:<name>"
    // A failure dialog: the sentence shown and the detail behind "Detalhes"
    // (MensagemMetodo, and Mensagem calls that carry a detail).
    std::string sentence;
    std::string details;
};

class ScriptedHost : public host::IDialogs,
                     public host::IHbq00002,
                     public host::IHbq00001,
                     public host::IHbq00004,
                     public host::IHostShell {
  public:
    ScriptedHost();
    ~ScriptedHost() override;  // uninstalls itself when installed

    // Makes this the process's host (restores the previous one on destruction).
    void install();
    host::HostServices& services() { return services_; }

    // --- scripting
    void script(const std::string& operation, Answer answer);  // queued, used once
    // Shorthands: the next yes/no question's answer; the next keypad entry.
    void answerQuestion(bool yes) { script("Mensagem", yes ? Answer::yes() : Answer::no()); }
    void answerKeypad(const std::string& digits) {
        script("TecladoNumerico", Answer::yes().withText(digits));
    }
    // Used when an operation's queue is empty.
    Answer& defaultAnswer(const std::string& operation);
    int pending(const std::string& operation) const;  // scripted answers not used yet

    host::DisplaySize display{1024, 768};
    std::string folder;  // program folder answered by the shell

    // --- what happened
    std::vector<Call> calls;
    std::vector<Call> callsOf(const std::string& operation) const;
    int count(const std::string& operation) const;
    // Texts of every Mensagem and MensagemMetodo dialog, in order, as the
    // attendant reads them (a failure's sentence).
    std::vector<std::string> messages() const;
    // The details behind "Detalhes" of every dialog that has them, in order.
    std::vector<std::string> details() const;
    void clear() { calls.clear(); }

    // --- IDialogs
    bool showMessage(const std::string& text, int kind, bool defaultYes) override;
    void showMethodFailure(const std::string& functionName, const std::string& unitName,
                           const std::string& detail, const std::string& text) override;
    void showFailure(const std::string& sentence, const std::string& details, int kind) override;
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
    // --- IHostShell
    void showTaskbar() override;
    void clearDeactivationHandler() override;
    host::DisplaySize displaySize() override;
    std::string programFolder() override;

  private:
    Answer next(const std::string& operation);
    void record(std::string name, VariantArray args);
    // Records a host screen call (parameters up to lastIndex) and writes the
    // answer's result slots into the caller's array.
    Answer screen(const std::string& name, const VariantArray& params, int lastIndex,
                  Variant& result);

    host::HostServices services_;
    host::HostServices* previous_ = nullptr;
    bool installed_ = false;
    std::map<std::string, std::deque<Answer>> queues_;
    std::map<std::string, Answer> defaults_;
};

}  // namespace test_support
