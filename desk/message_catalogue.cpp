/*
 * Supplies the order screen's message texts as one fixed, read-only list of lines, each holding a
 * key, a vertical bar and the Portuguese text for that key. The keys are the names the screen's
 * code asks for, such as CONS_NCAD and CONS_INATIVO when ValidaConsumidor identifies nobody, so a
 * key renamed here must be renamed at its callers too.
 */
#include "desk/message_catalogue.h"

namespace desk {

// Keys and texts are the system's own and are shown as they stand. The order
// is the catalogue's; lines no behaviour of the screen fetches are left out.
// The last line is ours: the item grid asks for "entregue", which had no line
// (docs/message-catalogue.md).
const std::vector<std::string>& catalogueLines() {
    // Built once, on the first call, and shared by later calls; the language makes that first
    // construction safe even if two threads arrive together. The first bar ends the key:
    // "PEDIDO|Pedido Nr." gives key PEDIDO and text "Pedido Nr.". No text contains a second bar
    // and no key occurs twice, not even in a different letter case, so keep both true when adding
    // a line. Keys mix cases, as in utiEndCons and PED_NCAD, and should be copied exactly.
    static const std::vector<std::string> linhas = {
        "NrTelefone|Número de Telefone",
        "Inf_Tel|Informe o telefone",
        "Tel_Deve|Telefone deve ser informado",
        "VD_CONS|Operação bloqueada. Existem dados do consumidor que não foram preenchidos.",
        "SEM_RECEBIMENTO|Operação bloqueada. Não foi realizada nenhuma venda.",
        "PENDENTE|Pendente",
        "FECHADO|Fechado",
        "PEDIDO_CONCL|Operação bloqueada. Pedidos com nota fiscal emitida não podem ser alterados.",
        "CONS_NCAD|Nenhum consumidor encontrado com este número",
        "EM_PRODUCAO|Em Produção",
        "PRODUZIDO|Produzido",
        "IMPRESSO|Impresso",
        "EXPEDIDO|Expedido",
        "END_NCAD|Consumidor não possui outro endereço.",
        "PROCESSANDO|Em processamento...",
        "CONSUMIDOR_INF|Operação bloqueada. Consumidor deve ser informado antes de realizar o recebimento da venda.",
        "CUSTO_PADRAO|Operação bloqueada. Centro de custo padrão deve ser cadastrado no sistema Ordalvim.",
        "TP_CONS|Operação bloqueada. Tipo de consumidor padrão deve ser cadastrado no sistema Ordalvim.",
        "CANCELADO|Cancelado",
        "ERRO_PEDIDO|Erro na abertura de um novo pedido.",
        "PEDIDO|Pedido Nr.",
        "ENCOMENDA|Encomenda",
        "vrTot_Alterado|O valor total da venda foi alterado. Você deve informar a forma de pagamento novamente.",
        "PED_NCAD|Operação bloqueada. Pedido não cadastrado.",
        "CANCPROD_NAO|Cancelamento de produto não permitido para pedido com cupom fiscal já impresso.",
        "Gaveta_Aberta|Operação não permitida com a gaveta aberta.",
        "Informar|Informar",
        "utiEndCons|Deseja utilizar o endereço do consumidor no pedido?",
        "VALORENTREGA|Taxa de entrega deve ser menor que o valor do pedido.",
        "NONINF|Operação bloqueada. Nome do consumidor não cadastrado.",
        "ENDINF|Operação bloqueada. Endereço não cadastrado.",
        "BAIRROINF|Operação bloqueada. Bairro não cadastrado.",
        "MUNIINF|Operação bloqueada. Município não cadastrado.",
        "TELEFONEINF|Operação bloqueada. Não há número de telefone cadastrado.",
        "DATA_ENTREGA|A data da entrega é menor que a data atual.",
        "CONS_INATIVO|Operação bloqueada. Consumidor encontra-se inativo.",
        "Alt_Num_Ped|Altera Número Pedido",
        "NrPed_Novo|Informe o número do pedido.",
        "Ped_ja_existe|Já existe um pedido aberto com o número informado.",
        "INFOR_PEDIDO|O número do pedido deve ser informado.",
        "Inf_DataHora|Operação bloqueada! Informe a data/hora de entrega antes de registrar o pedido.",
        "DATA_VAZIO|A data de entrega deve ser informada.",
        "DATA_INVALIDA|A data informada é inválida.",
        "HORA_VAZIO|A hora da entrega deve ser informada.",
        "HORA_INVALIDA|A hora da entrega é inválida, informe um horário entre 00:00 e 23:59.",
        "ALT_REC|Alterar recebimento delivery",
        "ENTREGUE|Entregue",
    };
    // Returning a reference is sound because the list is static and outlives the call. Callers get
    // the shared list without a copy, and const keeps them from altering it for others.
    return linhas;
}

}  // namespace desk
