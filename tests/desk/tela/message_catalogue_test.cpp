// The screen's message catalogue: every line the screen uses, exactly as the
// system shows it, and the look-up rule for keys that match no line exactly.
#include <gtest/gtest.h>

#include "desk/tfrmpedido.h"

namespace {

// Compares the catalogue of a newly built order screen with a table of expected keys and texts.
// The first test reads the raw lines by position and then asks for each key through Msg, so both
// the stored form and the look-up are covered. The second asks for keys written in another case,
// cut short or absent. A change to a message therefore has to be made in the form and in this
// table alike.
struct Line {
    const char* key;
    const char* text;
};

// In catalogue order.
const Line kLines[] = {
    {"NrTelefone", "Número de Telefone"},
    {"Inf_Tel", "Informe o telefone"},
    {"Tel_Deve", "Telefone deve ser informado"},
    {"VD_CONS", "Operação bloqueada. Existem dados do consumidor que não foram preenchidos."},
    {"SEM_RECEBIMENTO", "Operação bloqueada. Não foi realizada nenhuma venda."},
    {"PENDENTE", "Pendente"},
    {"FECHADO", "Fechado"},
    {"PEDIDO_CONCL", "Operação bloqueada. Pedidos com nota fiscal emitida não podem ser alterados."},
    {"CONS_NCAD", "Nenhum consumidor encontrado com este número"},
    {"EM_PRODUCAO", "Em Produção"},
    {"PRODUZIDO", "Produzido"},
    {"IMPRESSO", "Impresso"},
    {"EXPEDIDO", "Expedido"},
    {"END_NCAD", "Consumidor não possui outro endereço."},
    {"PROCESSANDO", "Em processamento..."},
    {"CONSUMIDOR_INF", "Operação bloqueada. Consumidor deve ser informado antes de realizar o "
                       "recebimento da venda."},
    {"CUSTO_PADRAO", "Operação bloqueada. Centro de custo padrão deve ser cadastrado no sistema "
                     "Ordalvim."},
    {"TP_CONS", "Operação bloqueada. Tipo de consumidor padrão deve ser cadastrado no sistema "
                "Ordalvim."},
    {"CANCELADO", "Cancelado"},
    {"ERRO_PEDIDO", "Erro na abertura de um novo pedido."},
    {"PEDIDO", "Pedido Nr."},
    {"ENCOMENDA", "Encomenda"},
    {"vrTot_Alterado", "O valor total da venda foi alterado. Você deve informar a forma de "
                       "pagamento novamente."},
    {"PED_NCAD", "Operação bloqueada. Pedido não cadastrado."},
    {"CANCPROD_NAO", "Cancelamento de produto não permitido para pedido com cupom fiscal já "
                     "impresso."},
    {"Gaveta_Aberta", "Operação não permitida com a gaveta aberta."},
    {"Informar", "Informar"},
    {"utiEndCons", "Deseja utilizar o endereço do consumidor no pedido?"},
    {"VALORENTREGA", "Taxa de entrega deve ser menor que o valor do pedido."},
    {"NONINF", "Operação bloqueada. Nome do consumidor não cadastrado."},
    {"ENDINF", "Operação bloqueada. Endereço não cadastrado."},
    {"BAIRROINF", "Operação bloqueada. Bairro não cadastrado."},
    {"MUNIINF", "Operação bloqueada. Município não cadastrado."},
    {"TELEFONEINF", "Operação bloqueada. Não há número de telefone cadastrado."},
    {"DATA_ENTREGA", "A data da entrega é menor que a data atual."},
    {"CONS_INATIVO", "Operação bloqueada. Consumidor encontra-se inativo."},
    {"Alt_Num_Ped", "Altera Número Pedido"},
    {"NrPed_Novo", "Informe o número do pedido."},
    {"Ped_ja_existe", "Já existe um pedido aberto com o número informado."},
    {"INFOR_PEDIDO", "O número do pedido deve ser informado."},
    {"Inf_DataHora", "Operação bloqueada! Informe a data/hora de entrega antes de registrar o "
                     "pedido."},
    {"DATA_VAZIO", "A data de entrega deve ser informada."},
    {"DATA_INVALIDA", "A data informada é inválida."},
    {"HORA_VAZIO", "A hora da entrega deve ser informada."},
    {"HORA_INVALIDA", "A hora da entrega é inválida, informe um horário entre 00:00 e 23:59."},
    {"ALT_REC", "Alterar recebimento delivery"},
};

TEST(Catalogo, HoldsEveryLineInOrderExactlyAsWritten) {
    desk::TfrmPedido frm;
    const std::vector<std::string>& lines = frm.msgPadrao.lines();
    // Pins the size of the table itself, so that an entry dropped from it by mistake does not go
    // unnoticed. Adding a line means raising this number too.
    ASSERT_EQ(std::size(kLines), 46u);
    // The catalogue may hold further lines, but only after these, such as the one that answers
    // "entregue" below. The check must be fatal, because the loop indexes lines by the table's
    // size and would read past the end of a shorter catalogue.
    ASSERT_GE(lines.size(), std::size(kLines));
    for (size_t i = 0; i < std::size(kLines); ++i) {
        SCOPED_TRACE(kLines[i].key);
        // Key and text are stored as one string: entry 0 must be "NrTelefone|Número de Telefone".
        // The comparison is byte by byte, so a different encoding of an accent or an extra blank
        // fails.
        EXPECT_EQ(lines[i], std::string(kLines[i].key) + "|" + kLines[i].text);
        // Asking by key also shows that no other line answers in its place: PEDIDO must give
        // "Pedido Nr." although PEDIDO_CONCL stands earlier and begins with the same letters.
        EXPECT_EQ(frm.msgPadrao.Msg(kLines[i].key), kLines[i].text);
    }
}

TEST(Catalogo, LooksUpKeysThatMatchNoLineExactly) {
    desk::TfrmPedido frm;
    // Case is ignored, so "pendente" finds PENDENTE, but the whole key must match: "INFOR" gives
    // an empty text even though INFOR_PEDIDO and, leaving case aside, Informar both begin with it.
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        // item-status keys of the item grid, asked in lower case
        {"pendente", "Pendente"},
        {"em_producao", "Em Produção"},
        {"produzido", "Produzido"},
        {"cancelado", "Cancelado"},
        {"entregue", "Entregue"},  // our own line
        // exact match first: "Informar" is not a prefix match of INFOR_PEDIDO
        {"Informar", "Informar"},
        {"INFOR", ""},
        {"CMD_DEV", ""},  // absent key: empty text
    };
    // A failed look-up is reported with its key and the remaining cases still run.
    for (const auto& c : cases) EXPECT_EQ(frm.msgPadrao.Msg(c.key), c.text) << c.key;
}

}  // namespace
