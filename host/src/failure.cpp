/*
 * Turns failures into a short Portuguese sentence for the attendant plus technical details for the
 * log and the dialog. A failure arrives either as a data-service function name with its failure
 * text, which the failureSentence overloads and methodFailureDetails handle, or as an exception,
 * which failureTexts sorts by type. showFailure joins the steps for exceptions: it sorts, writes
 * to the error stream, then shows the dialog if the host has one. The only data kept here is
 * constant, so the calls need no set order.
 */
#include "host/failure.h"

#include <iostream>

#include "host/services.h"
#include "platform/data/clientdataset.h"
#include "platform/data/filter.h"
#include "platform/data/packetfile.h"
#include "platform/data/utf8.h"
#include "platform/data/variant.h"
#include "platform/db/database.h"

namespace host {

namespace {

// One row of the lookup table. Both pointers refer to string literals, so they stay valid for the
// whole run.
struct Sentence {
    const char* function;  // compared without regard to case
    const char* text;
};

// What each data-service function does, in the attendant's words.
constexpr Sentence kSentences[] = {
    {"getPedidos", "Não foi possível carregar os pedidos do consumidor."},
    {"GetHistoricoVendas", "Não foi possível carregar o histórico de pedidos do consumidor."},
    {"GetUltEnderecos", "Não foi possível carregar os endereços do consumidor."},
    {"GetBaixaTConsumid", "Não foi possível carregar os consumidores."},
    {"GetTodosCons", "Não foi possível carregar a lista de consumidores."},
    {"GetStatusCons", "Não foi possível carregar a lista de consumidores."},
    {"getEndeFili", "Não foi possível ler o endereço da filial."},
    {"getCliDlv", "Não foi possível localizar o cliente do pedido."},
    {"PrxComanda", "Não foi possível gerar o número da comanda."},
    {"PrxVendaRest", "Não foi possível gerar o número do pedido."},
    {"PrxDsComanda", "Não foi possível gerar o número do pedido."},
    {"getDsComandaExist", "Não foi possível verificar o número do pedido."},
    {"ValPedExiste", "Não foi possível verificar o número do pedido."},
    {"getValPedExiste", "Não foi possível verificar o número do pedido."},
    {"SetGravaPedido", "Não foi possível gravar o pedido."},
    {"setCancelaPedido", "Não foi possível cancelar o pedido."},
    {"setAlteraPedido", "Não foi possível alterar o pedido."},
    {"alteraEndEntrega", "Não foi possível gravar o endereço de entrega do pedido."},
    {"setStatusPedidos", "Não foi possível alterar a situação do pedido."},
    {"setDataEntrega", "Não foi possível gravar a data de entrega do pedido."},
    {"setComandaVen", "Não foi possível gravar a forma de atendimento e a taxa de entrega do pedido."},
    {"setAlteraOrigemPed", "Não foi possível alterar a origem do pedido."},
    {"setAlteraNumPed", "Não foi possível alterar o número do pedido."},
    {"alteraOrigemVenda", "Não foi possível alterar a forma de atendimento do pedido."},
    {"getRecebimentoPedido", "Não foi possível carregar os pagamentos do pedido."},
    {"getTipoRece", "Não foi possível carregar as formas de pagamento."},
    {"setRecebimento", "Não foi possível gravar o pagamento."},
    {"Recebimento", "Não foi possível gravar o pagamento."},
    {"setRecebimentoEnc", "Não foi possível gravar o pagamento antecipado da encomenda."},
    {"getSubGrProd", "Não foi possível ler os descontos por quantidade."},
    {"getDescQtdeSub", "Não foi possível ler os descontos por quantidade."},
    {"setDescQtdeSub", "Não foi possível gravar os descontos por quantidade."},
    {"setGravaCompCred", "Não foi possível gravar a compra de crédito."},
};

// Sentences for failures without one of their own: kGeneral for function names missing from the
// table, the others for exception types in failureTexts.
constexpr const char* kCancelled = "A operação foi cancelada.";
constexpr const char* kGeneral = "Não foi possível concluir a operação.";
constexpr const char* kDatabase = "Ocorreu uma falha no banco de dados; a operação não foi concluída.";
constexpr const char* kData = "Ocorreu uma falha nos dados; a operação não foi concluída.";

}  // namespace

// Scans the table from the top and compares whole names, so "SETRECEBIMENTO" finds the row of
// setRecebimento but not that of Recebimento or setRecebimentoEnc. An unknown or empty name gets
// kGeneral.
std::string failureSentence(const std::string& functionName) {
    for (const Sentence& s : kSentences)
        if (platform::utf8::equalsIgnoreCase(functionName, s.function)) return s.text;
    return kGeneral;
}

// Prefers the service's own wording when its first line is already fit for the attendant;
// otherwise the function name decides. Without a line break, find gives npos and substr takes the
// whole text.
std::string failureSentence(const std::string& functionName, const std::string& failureText) {
    const std::string first = failureText.substr(0, failureText.find('\n'));
    return platform::db::isAttendantSentence(first) ? first : failureSentence(functionName);
}

// The labelled lines come first and the full failure text follows after a blank line, so nothing
// the one-line sentence drops is lost.
std::string methodFailureDetails(const std::string& functionName, const std::string& unitName,
                                 const std::string& detail, const std::string& text) {
    return "Função: " + functionName + "\nUnidade: " + unitName + "\nDetalhe: " + detail +
           "\n\n" + text;
}

// The tests run from top to bottom and the first matching type wins, so a new type derived from
// one tested here must be placed before its base.
FailureTexts failureTexts(const std::exception& error) {
    if (auto* f = dynamic_cast<const EDetailedFailure*>(&error)) return {f->what(), f->details()};
    if (dynamic_cast<const platform::EAbort*>(&error)) return {kCancelled, {}};
    // The database's message goes to the details; the attendant sees the error's own sentence, or
    // kDatabase when it has none.
    if (auto* d = dynamic_cast<const platform::db::EDatabaseError*>(&error))
        return {d->sentence().empty() ? kDatabase : d->sentence(), error.what()};
    if (dynamic_cast<const platform::EDataSetError*>(&error) ||
        dynamic_cast<const platform::EFilterError*>(&error) ||
        dynamic_cast<const platform::EConvertError*>(&error) ||
        dynamic_cast<const platform::EPacketFileError*>(&error))
        return {kData, error.what()};
    // Any other exception has its message shown as the sentence itself, with no details.
    return {error.what(), {}};
}

void logFailure(const std::string& sentence, const std::string& details) {
    std::cerr << "desk: " << sentence << '\n';
    if (!details.empty()) std::cerr << details << '\n';
    std::cerr.flush();
}

// Logs before looking for the dialogs, so the failure is recorded even when no host services or
// dialogs are set.
void showFailure(const std::exception& error) {
    const FailureTexts t = failureTexts(error);
    logFailure(t.sentence, t.details);
    HostServices* services = hostServices();
    if (services && services->dialogs) services->dialogs->showFailure(t.sentence, t.details, 3);
}

}  // namespace host
