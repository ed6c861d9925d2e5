#pragma once
// The exported functions of the sales data service, for the order screen and
// for the host's sibling modules, which call them in-process on the
// user-interface thread. Every function works on the global rdmVendas, which
// must exist and be connected.
//
// Types: texts are UTF-8 std::string; numbers double; date-times
// platform::DateTime; packets are variants holding a DataPacket.
//
// Result convention of the functions that return a platform::Variant:
//  - success: the data packet, a variant array 0..1 of two packets
//    (GetPedidos, GetHistoricoVendas), a Boolean, or a text (getCliDlv and the
//    number generators); a write gives an unassigned variant, an empty text or
//    true, function by function;
//  - failure: the failure's text, in place of the packet, the array or the
//    Boolean that was due (MensagemMetodo shows it and never hands it back as
//    data). getDsComandaExist, getSubGrProd and getDescQtdeSub give the text
//    that ADOExceptionMessage composes; setGravaCompCred gives false.
// GetTodosCons and GetStatusCons swallow failures and always return a usable
// open query (empty after a failure). The number generators (PrxComanda,
// PrxVendaRest, PrxItemComanda, PrxMovCaixa, PrxDsComanda) and EvoluiSaldo let
// failures through to the caller as exceptions.
#include <string>

#include "platform/data/datetime.h"
#include "platform/data/variant.h"
#include "platform/db/database.h"
#include "service/export.h"

extern "C" {

// ---------------------------------------------------------------- queries

// Consumers of the client (situation other than "2"); the date is not used.
DESK_EXPORT platform::Variant GetBaixaTConsumid(const std::string& cdCliente,
                                                const platform::DateTime& data);
// [0] the consumer's closed sales and orders, [1] their items.
DESK_EXPORT platform::Variant GetHistoricoVendas(const std::string& cdCliente,
                                                 const std::string& cdConsumidor);
// [0] the consumer's orders (one row per tab, newest first), [1] their items.
DESK_EXPORT platform::Variant GetPedidos(const std::string& cdCliente,
                                         const std::string& cdConsumidor);
// The delivery addresses used in the consumer's sales and registered for them.
DESK_EXPORT platform::Variant GetUltEnderecos(const std::string& cdCliente,
                                              const std::string& cdConsumidor);
// The open query of the branch's active consumers ("T": every consumer or
// client), on its first row. Owned by rdmVendas; valid until its next call.
DESK_EXPORT platform::db::Query* GetTodosCons(const std::string& cdFilial,
                                              const std::string& cdConsumidor,
                                              const std::string& cdCliente);
// The same for the inactive consumers.
DESK_EXPORT platform::db::Query* GetStatusCons(const std::string& cdFilial,
                                               const std::string& cdConsumidor,
                                               const std::string& cdCliente);
// The branch addresses.
DESK_EXPORT platform::Variant getEndeFili();
// The client of the order: a text, empty when no order head has the number.
DESK_EXPORT platform::Variant getCliDlv(const std::string& nrVendaRest);

// ---------------------------------------------------------------- numbering

DESK_EXPORT platform::Variant PrxComanda(const std::string& cdFilial);
DESK_EXPORT platform::Variant PrxVendaRest(const std::string& cdFilial);
// The first of `quantidade` item numbers; the second text is passed through.
DESK_EXPORT std::string PrxItemComanda(const std::string& cdFilial, const std::string& nrVendaRest,
                                       double quantidade);
// The first of `quantidade` till movement numbers.
DESK_EXPORT std::string PrxMovCaixa(const std::string& cdFilial, const std::string& cdCaixa,
                                    const platform::DateTime& dtAberCaix, double quantidade);
// A description number that no live order of the branch carries.
DESK_EXPORT platform::Variant PrxDsComanda(const std::string& cdFilial,
                                           const platform::DateTime& momento);
// True when a live order of the branch carries "DLV_"/"ENC_" + the number.
DESK_EXPORT platform::Variant getDsComandaExist(const std::string& cdFilial,
                                                const std::string& numero);

// ---------------------------------------------------------------- order recording

// A packet of one row: NRVENDAREST, NRCOMANDA, DSCOMANDA.
DESK_EXPORT platform::Variant setGravaPedido(
    const std::string& idControProd, const std::string& cdFilial, const std::string& cdLoja,
    const std::string& cdCliente, const std::string& cdConsumidor, const std::string& cdOperador,
    const platform::Variant& itens, const platform::Variant& endereco,
    const platform::Variant& pagamentos, const std::string& cdCaixa,
    const std::string& idOrgCmdVenda, const std::string& idRetBalLoja, double vrAcrComanda,
    const std::string& idZeraPedDlvMen, const std::string& idTipoPedido,
    const std::string& dtHrAgendada);

// ---------------------------------------------------------------- order maintenance

DESK_EXPORT platform::Variant setCancelaPedido(const std::string& cdFilial,
                                               const std::string& nrVendaRest,
                                               const std::string& cdCliente,
                                               const std::string& cdConsumidor);
DESK_EXPORT platform::Variant setAlteraPedido(
    const std::string& cdFilial, const std::string& texto2, const std::string& cdCaixa,
    const std::string& cdCliente, const std::string& cdConsumidor, const platform::Variant& itens,
    const platform::Variant& endereco, const platform::Variant& pagamentos, double numero9,
    const std::string& nrVendaRest, const std::string& texto11);
DESK_EXPORT platform::Variant alteraEndEntrega(const std::string& cdFilial,
                                               const std::string& nrVendaRest,
                                               const std::string& nrComanda,
                                               const platform::Variant& endereco);
DESK_EXPORT platform::Variant setStatusPedidos(const std::string& cdFilial,
                                               const std::string& nrVendaRest,
                                               const std::string& nrComanda);
DESK_EXPORT platform::Variant setDataEntrega(const std::string& cdFilial,
                                             const std::string& nrVendaRest,
                                             const std::string& nrComanda,
                                             const std::string& dtEntrega,
                                             const std::string& idTipoPedido);
DESK_EXPORT platform::Variant setComandaVen(const std::string& cdFilial, const std::string& cdLoja,
                                            const std::string& nrVendaRest,
                                            const std::string& nrComanda,
                                            const std::string& idRetBalLoja, double vrAcrComanda);
DESK_EXPORT platform::Variant setAlteraOrigemPed(const std::string& cdFilial,
                                                 const std::string& cdLoja,
                                                 const std::string& nrVendaRest,
                                                 const std::string& nrComanda,
                                                 const std::string& idOrgCmdVenda);
DESK_EXPORT platform::Variant setAlteraNumPed(const std::string& cdFilial,
                                              const std::string& cdLoja,
                                              const std::string& nrVendaRest,
                                              const std::string& nrComanda,
                                              const std::string& dsComanda);
// True when no live tab of the store carries the description.
DESK_EXPORT platform::Variant getValPedExiste(const std::string& cdFilial,
                                              const std::string& cdLoja,
                                              const std::string& dsComanda);
DESK_EXPORT platform::Variant alteraOrigemVenda(const std::string& cdFilial,
                                                const std::string& cdLoja,
                                                const std::string& nrVendaRest,
                                                const std::string& nrComanda,
                                                const std::string& idOrigemVenda);

// ---------------------------------------------------------------- payments

DESK_EXPORT platform::Variant getRecebimentoPedido(const std::string& cdFilial,
                                                   const std::string& nrVendaRest);
// Whether the payment lines still cover the order; shows a failure itself and
// answers false then.
DESK_EXPORT bool VendaOk_ComRecebimento(const std::string& cdFilial,
                                        const std::string& nrVendaRest, double vrTaxaEntrega,
                                        double vrDesconto);
DESK_EXPORT platform::Variant getTipoRece(const std::string& nrConfTela,
                                          const std::string& cdFilial);
DESK_EXPORT platform::Variant setRecebimento(const platform::Variant& pagamentos,
                                             const std::string& cdFilial,
                                             const std::string& nrVendaRest,
                                             const std::string& cdCliente,
                                             const std::string& cdConsumidor);
DESK_EXPORT platform::Variant setRecebimentoEnc(const platform::Variant& pagamentos,
                                                const std::string& cdFilial,
                                                const std::string& nrVendaRest,
                                                const std::string& cdCliente,
                                                const std::string& cdConsumidor,
                                                const std::string& cdCaixa);

// ---------------------------------------------------------------- quantity discounts

DESK_EXPORT platform::Variant getSubGrProd(const std::string& cdProduto);
DESK_EXPORT platform::Variant getDescQtdeSub(const std::string& cdGrupProd,
                                             const std::string& cdSubGrProd);
DESK_EXPORT platform::Variant setDescQtdeSub(const std::string& cdFilial,
                                             const std::string& nrVendaRest,
                                             const std::string& nrComanda, double vrDesconto);

// ---------------------------------------------------------------- consumer credit

// True when the purchase was stored, false after a failure.
DESK_EXPORT platform::Variant setGravaCompCred(
    const platform::Variant& movimentos, const std::string& cdFilial, const std::string& cdCaixa,
    const std::string& cdCliente, const std::string& cdConsumidor,
    const std::string& cdFamiliSald, const std::string& nrDeposiCons,
    const std::string& idNaoAtualizaSaldo, const std::string& idAtualizaPeloHost,
    const platform::DateTime& dtAberCaix, const platform::DateTime& dtMovimCaixa);
// Appends a line to the month's credit-purchase log.
DESK_EXPORT void LogCompraCred(const std::string& mensagem);
// Recomputes the consumer's balances of every balance family of the branch.
DESK_EXPORT void EvoluiSaldo(const std::string& cdCliente, const std::string& cdConsumidor,
                             const std::string& cdFilial, const platform::DateTime& dtInicio);

}  // extern "C"
