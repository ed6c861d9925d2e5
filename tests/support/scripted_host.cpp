/*
 * Stands in for the host's dialogs, devices and screens. Most service methods follow one path:
 * record the arguments in calls, take an Answer from next, then copy the parts that the operation
 * gives back into the caller's variables. Recording comes first because next hands the latest
 * recorded call to onCall. Host screens with a parameter array share this path through screen,
 * which also fills the result array. Installing replaces the process's host services, and
 * destruction puts the former ones back.
 */
#include "support/scripted_host.h"

#include <algorithm>

#include "host/failure.h"

namespace test_support {
namespace {

// Keeps the name only, so a data set called X is recorded as "dataset:X" and a null pointer as an
// empty Variant. Rows are not kept: a test that needs them must read them in a callback while the
// call runs.
Variant dataSetArg(const ClientDataSet* dataSet) {
    if (!dataSet) return Variant();
    return Variant("dataset:" + dataSet->name);
}

// Writes scripted slots into a result array, growing an array that is too
// short (or not an array at all, as a caller that did not prepare it).
void writeSlots(const std::map<size_t, Variant>& values, Variant& result) {
    // With no slots scripted the caller's result stays exactly as it was, even when it is not an
    // array.
    if (values.empty()) return;
    // The map is sorted, so its last key is the highest slot. Slots 2 and 5 need a length of 6: an
    // array of 4 grows to 6, and a value that is no array becomes one of 16. Slots that are not
    // scripted keep what they held.
    size_t needed = values.rbegin()->first + 1;
    if (!result.isArray()) result = Variant::array(std::max<size_t>(needed, 16));
    VariantArray& array = result.asArray();
    if (array.size() < needed) array.resize(needed);
    for (const auto& [index, value] : values) array[index] = value;
}

}  // namespace

// The service table points back at this object, so the object must stay at the same address while
// the table is in use.
ScriptedHost::ScriptedHost() {
    services_.dialogs = this;
    services_.hbq00002 = this;
    services_.hbq00001 = this;
    services_.hbq00004 = this;
    services_.shell = this;
    // These two give back "SAIR" when nothing is scripted, where other operations give empty text.
    // A test can change that through defaultAnswer.
    defaultAnswer("CriaTelaPed04900").text = "SAIR";
    defaultAnswer("CriaTelaPed04800").text = "SAIR";
}

// The installed table is a member and dies with this object, so the former one must be put back.
// Hosts installed one over another have to be destroyed in reverse order.
ScriptedHost::~ScriptedHost() {
    if (installed_) host::installHostServices(previous_);
}

void ScriptedHost::install() {
    // Only the first install saves the former host. A second one would otherwise save this
    // object's own table, and the destructor would then restore a pointer to a dying object.
    if (!installed_) previous_ = host::hostServices();
    installed_ = true;
    host::installHostServices(&services_);
}

// Each operation has its own queue, served in the order of scripting. The name must match the
// recorded one exactly; an answer under any other name stays pending.
void ScriptedHost::script(const std::string& operation, Answer answer) {
    queues_[operation].push_back(std::move(answer));
}

// Creates an empty answer on first use. The reference stays valid as other defaults are added,
// since a std::map does not move its elements.
Answer& ScriptedHost::defaultAnswer(const std::string& operation) { return defaults_[operation]; }

// Uses find because the method is const and operator[] would add an empty queue.
int ScriptedHost::pending(const std::string& operation) const {
    auto it = queues_.find(operation);
    return it == queues_.end() ? 0 : static_cast<int>(it->second.size());
}

// A queued answer replaces the default as a whole; the two are not merged. Scripting
// CriaTelaPed04900 with Answer::yes() alone therefore gives back empty text, not the default
// "SAIR".
Answer ScriptedHost::next(const std::string& operation) {
    auto& queue = queues_[operation];
    Answer answer = defaults_[operation];
    if (!queue.empty()) {
        answer = std::move(queue.front());
        // Removed before the callbacks run, so an action that leads to the same operation again
        // gets the following answer, not this one.
        queue.pop_front();
    }
    if (answer.action) answer.action();
    // The last recorded call is the one being answered, provided that the action made no host call
    // of its own. The reference points into calls, so a callback that calls the host again must
    // first copy what it needs.
    if (answer.onCall && !calls.empty()) answer.onCall(calls.back());
    return answer;
}

// Sentence and details start empty; the failure dialogs fill them in through calls.back() straight
// after recording.
void ScriptedHost::record(std::string name, VariantArray args) {
    calls.push_back(Call{std::move(name), std::move(args), {}, {}});
}

// Returns copies, which stay usable after clear() or further calls.
std::vector<Call> ScriptedHost::callsOf(const std::string& operation) const {
    std::vector<Call> found;
    for (const Call& call : calls)
        if (call.name == operation) found.push_back(call);
    return found;
}

int ScriptedHost::count(const std::string& operation) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const Call& c) { return c.name == operation; }));
}

// For "Mensagem" the first argument is already the text shown, also when it comes from
// showFailure. For "MensagemMetodo" the first argument is the function name, so the composed
// sentence is used instead.
std::vector<std::string> ScriptedHost::messages() const {
    std::vector<std::string> texts;
    for (const Call& call : calls) {
        if (call.name == "Mensagem") texts.push_back(call.args[0].asString());
        if (call.name == "MensagemMetodo") texts.push_back(call.sentence);
    }
    return texts;
}

// Dialogs without details are left out, so positions here need not match those in messages().
std::vector<std::string> ScriptedHost::details() const {
    std::vector<std::string> texts;
    for (const Call& call : calls)
        if (!call.details.empty()) texts.push_back(call.details);
    return texts;
}

// lastIndex is inclusive and is capped by the array's length: with 10 parameters and lastIndex 3,
// four are recorded; with 3 parameters and lastIndex 5, three are. The call holds two arguments,
// the parameters as one array and lastIndex as it was passed.
Answer ScriptedHost::screen(const std::string& name, const VariantArray& params, int lastIndex,
                            Variant& result) {
    VariantArray args;
    for (int i = 0; i <= lastIndex && i < static_cast<int>(params.size()); ++i)
        args.push_back(params[static_cast<size_t>(i)]);
    record(name, {Variant(args), Variant(lastIndex)});
    Answer answer = next(name);
    writeSlots(answer.result, result);
    return answer;
}

// --- IDialogs

bool ScriptedHost::showMessage(const std::string& text, int kind, bool defaultYes) {
    // defaultYes is recorded but does not decide the answer: an unscripted question is answered no
    // unless the default answer is changed.
    record("Mensagem", {Variant(text), Variant(kind), Variant(defaultYes)});
    return next("Mensagem").ok;
}

void ScriptedHost::showMethodFailure(const std::string& functionName, const std::string& unitName,
                                     const std::string& detail, const std::string& text) {
    // No answer is taken here, so one scripted for "MensagemMetodo" would stay pending and its
    // callbacks would not run.
    record("MensagemMetodo",
           {Variant(functionName), Variant(unitName), Variant(detail), Variant(text)});
    // The host's own functions compose both texts, so tests compare wording built by the same code
    // the program uses, while the arguments keep the separate parts.
    calls.back().sentence = host::failureSentence(functionName, text);
    calls.back().details = host::methodFailureDetails(functionName, unitName, detail, text);
}

void ScriptedHost::showFailure(const std::string& sentence, const std::string& details, int kind) {
    record("Mensagem", {Variant(sentence), Variant(kind), Variant(false)});
    // Set before next, so that an onCall callback sees the complete call.
    calls.back().sentence = sentence;
    calls.back().details = details;
    // Takes from the same queue as the questions. If a test scripts one yes and a failure is shown
    // first, the failure uses it up and the question after it gets the default.
    next("Mensagem");
}

// --- IHbq00002

bool ScriptedHost::Pesquisa(ClientDataSet& dataSet, const std::string& text2,
                            const std::string& text3, int cor1, int cor2, int cor3, int cor5,
                            int flag) {
    record("Pesquisa", {dataSetArg(&dataSet), Variant(text2), Variant(text3), Variant(cor1),
                        Variant(cor2), Variant(cor3), Variant(cor5), Variant(flag)});
    Answer answer = next("Pesquisa");
    // Works on the caller's own data set, so a row picked here is the row the caller finds. It
    // runs whatever ok says.
    if (answer.onDataSet) answer.onDataSet(dataSet);
    return answer.ok;
}

bool ScriptedHost::TecladoNumerico(std::string& value, const std::string& title,
                                   const std::string& prompt, const std::string& emptyMessage,
                                   int maxLength, int n6, int n7, int n8, int n9, int n10) {
    record("TecladoNumerico",
           {Variant(value), Variant(title), Variant(prompt), Variant(emptyMessage),
            Variant(maxLength), Variant(n6), Variant(n7), Variant(n8), Variant(n9), Variant(n10)});
    Answer answer = next("TecladoNumerico");
    // On a refusal the caller's value is left alone. The recorded first argument is the value
    // before the entry, since recording came earlier.
    if (answer.ok) value = answer.text;
    return answer.ok;
}

void ScriptedHost::TouchCalendar(int n1, int cor1, int cor2, std::string& date) {
    record("TouchCalendar", {Variant(n1), Variant(cor1), Variant(cor2)});
    // The date is always overwritten, with empty text when nothing is scripted. The date passed in
    // is not recorded.
    date = next("TouchCalendar").text;
}

void ScriptedHost::VendaCons(const VariantArray& params, int lastIndex, Variant& result) {
    screen("VendaCons", params, lastIndex, result);
}

bool ScriptedHost::Recebimento(host::RecebimentoArgs& a) {
    // The lines are packed into one nested array and take a single place in the argument list.
    // Every field numbered n thus sits at args[n - 1], this list at args[37].
    VariantArray textList;
    for (const std::string& line : a.textList38) textList.emplace_back(line);
    record("Recebimento", {dataSetArg(a.parametrosQor),
                           Variant(a.recebimentoRet),
                           dataSetArg(a.venda),
                           dataSetArg(a.vazio4),
                           dataSetArg(a.movCaixa),
                           dataSetArg(a.vazio6),
                           dataSetArg(a.vazio7),
                           Variant(a.flag8),
                           Variant(a.text9),
                           Variant(a.text10),
                           Variant(a.text11),
                           Variant(a.text12),
                           Variant(a.text13),
                           Variant(a.text14),
                           Variant(a.number15),
                           dataSetArg(a.cliente),
                           dataSetArg(a.aliqImpFisRev),
                           dataSetArg(a.confTipoRece),
                           dataSetArg(a.ecfCaixa),
                           Variant(a.tipo20),
                           Variant(a.cdCliente),
                           Variant(a.cdConsumidor),
                           Variant(a.text23),
                           Variant(a.nmConsumidor),
                           Variant(a.cdIdConsumid),
                           Variant(a.text26),
                           Variant(a.zero27),
                           Variant(a.zero28),
                           Variant(a.zero29),
                           Variant(a.number30),
                           Variant(a.text31),
                           Variant(a.zero32),
                           Variant(a.zero33),
                           Variant(a.zero34),
                           Variant(a.zero35),
                           Variant(a.text36),
                           Variant(a.text37),
                           Variant(textList),
                           Variant(a.text39),
                           Variant(a.text40),
                           Variant(a.zero41),
                           Variant(a.text42),
                           Variant(a.text43),
                           Variant(a.text44),
                           Variant(a.text45),
                           dataSetArg(a.vazio46),
                           dataSetArg(a.vazio47)});
    Answer answer = next("Recebimento");
    // Runs after recording, so the recorded texts and numbers are those passed in, not those the
    // callback sets. It runs even when ok is false.
    if (answer.onRecebimento) answer.onRecebimento(a);
    return answer.ok;
}

void ScriptedHost::CancelaProduto(const std::string& nrComanda, const std::string& dsComanda,
                                  const std::string& origem) {
    record("CancelaProduto", {Variant(nrComanda), Variant(dsComanda), Variant(origem)});
    // Nothing goes back to the caller, but the answer is still taken so that its action or onCall
    // can run.
    next("CancelaProduto");
}

bool ScriptedHost::VerificaAcesso(int accessCode, const std::string& cdOperador,
                                  std::string& answer) {
    record("VerificaAcesso", {Variant(accessCode), Variant(cdOperador)});
    Answer scripted = next("VerificaAcesso");
    // The text is handed over whether access is granted or not, so a refusal can carry a text too.
    answer = scripted.text;
    return scripted.ok;
}

void ScriptedHost::LogControleAcess(const std::string& cdFilial, const std::string& cdCaixa,
                                    const std::string& operation, const std::string& cdOperador,
                                    const std::string& nmOperador, int number,
                                    const std::string& text1, const std::string& text2,
                                    const std::string& nrVendaRest, const std::string& nrComanda,
                                    const std::string& dsComanda, int n12, int n13, int n14) {
    record(
        "LogControleAcess",
        {Variant(cdFilial), Variant(cdCaixa), Variant(operation), Variant(cdOperador),
         Variant(nmOperador), Variant(number), Variant(text1), Variant(text2), Variant(nrVendaRest),
         Variant(nrComanda), Variant(dsComanda), Variant(n12), Variant(n13), Variant(n14)});
    next("LogControleAcess");
}

int ScriptedHost::VerificaStatusGaveta(const std::string& printerKind,
                                       const std::string& printerPort) {
    record("VerificaStatusGaveta", {Variant(printerKind), Variant(printerPort)});
    // Gives 0 unless a number is scripted.
    return next("VerificaStatusGaveta").number;
}

void ScriptedHost::ImprimePadrao(const std::string& printerPort, const std::string& printerKind,
                                 const std::string& text) {
    // The text to print is args[2], which an onCall callback can pass on to a printer.
    record("ImprimePadrao", {Variant(printerPort), Variant(printerKind), Variant(text)});
    next("ImprimePadrao");
}

void ScriptedHost::AtuSaldoExtCons(const std::string& cdFilial, const std::string& cdCliente,
                                   const std::string& cdConsumidor) {
    record("AtuSaldoExtCons", {Variant(cdFilial), Variant(cdCliente), Variant(cdConsumidor)});
    next("AtuSaldoExtCons");
}

// --- IHbq00001

void ScriptedHost::Estado_Gaveta_Imp(const std::string& idEsquema, std::string& status) {
    record("Estado_Gaveta_Imp", {Variant(idEsquema)});
    // Replaces the caller's status even when nothing is scripted; it then becomes empty.
    status = next("Estado_Gaveta_Imp").text;
}

void ScriptedHost::ImprimeCupomTef(ClientDataSet& ultTef, int n2, const Variant& value3, int n4,
                                   const std::string& idImprCupTefRed, const std::string& text6,
                                   const std::string& printerPort, int n8, int n9,
                                   const std::string& operation, int rowCount,
                                   const std::string& idImprTef) {
    // value3 is already a Variant and goes in as it is. The row count is args[10]; of the data set
    // only the name is kept.
    record("ImprimeCupomTef",
           {dataSetArg(&ultTef), Variant(n2), value3, Variant(n4), Variant(idImprCupTefRed),
            Variant(text6), Variant(printerPort), Variant(n8), Variant(n9), Variant(operation),
            Variant(rowCount), Variant(idImprTef)});
    next("ImprimeCupomTef");
}

// --- IHbq00004

void ScriptedHost::CriaTelaPed05300(const VariantArray& params, int lastIndex, Variant& result) {
    screen("CriaTelaPed05300", params, lastIndex, result);
}

void ScriptedHost::CriaTelaPed04900(const VariantArray& params, int lastIndex, Variant& result,
                                    std::string& answer) {
    // The caller gets two results: slots written into its array by screen, and the text returned
    // through answer.
    answer = screen("CriaTelaPed04900", params, lastIndex, result).text;
}

void ScriptedHost::CriaTelaPed04800(const VariantArray& params, int lastIndex, Variant& result,
                                    std::string& answer) {
    answer = screen("CriaTelaPed04800", params, lastIndex, result).text;
}

void ScriptedHost::CriaTelaPed04702(const VariantArray& params, int lastIndex, Variant& result,
                                    Variant& payment) {
    // The payment is replaced on each call; unscripted, it becomes an empty Variant.
    payment = screen("CriaTelaPed04702", params, lastIndex, result).payment;
}

void ScriptedHost::CriaTelaPed04701(const VariantArray& params, int lastIndex, Variant& result) {
    screen("CriaTelaPed04701", params, lastIndex, result);
}

// --- IHostShell

void ScriptedHost::showTaskbar() { record("showTaskbar", {}); }

// Only recorded, like showTaskbar: no answer is taken, so scripting these two has no effect.
void ScriptedHost::clearDeactivationHandler() { record("clearDeactivationHandler", {}); }

// Read from the public member on each call, so a test can change the size at any time. Neither
// this nor programFolder is recorded, so count() gives 0 for them.
host::DisplaySize ScriptedHost::displaySize() { return display; }

std::string ScriptedHost::programFolder() { return folder; }

}  // namespace test_support
