#pragma once
// The data service's door: what each exported function checks of what it is
// handed before it does anything, so that both engines take the same values
// and a value that no column could hold is refused with a clear text and
// stores nothing.
//  - Texts: no NUL character and valid UTF-8 (PostgreSQL would cut a text at
//    the NUL and refuse invalid UTF-8, which SQLite keeps).
//  - Amounts: finite numbers within the money columns' range; fees,
//    discounts, payments and credit purchases are not negative.
//  - Packets handed in: the same for every text and number in them.
//  - Writes: a text no wider than its column, a number within its column
//    (refusalOfValues, run by service::run for every insert and update).
//
// Each exported function has its door here, under its own name: it answers
// the refusal's text, or nothing when everything may go in. The function calls
// it first and gives the text in its own result convention.
#include <optional>
#include <string>

#include "platform/data/variant.h"
#include "service/execution.h"

namespace service::door {

using platform::Variant;
using Text = std::string;
using Refusal = std::optional<std::string>;

// ---------------------------------------------------------------- queries
Refusal GetBaixaTConsumid(const Text& cdCliente);
Refusal GetHistoricoVendas(const Text& cdCliente, const Text& cdConsumidor);
Refusal GetPedidos(const Text& cdCliente, const Text& cdConsumidor);
Refusal GetUltEnderecos(const Text& cdCliente, const Text& cdConsumidor);
Refusal GetTodosCons(const Text& cdFilial, const Text& cdConsumidor, const Text& cdCliente);
Refusal GetStatusCons(const Text& cdFilial, const Text& cdConsumidor, const Text& cdCliente);
Refusal getCliDlv(const Text& nrVendaRest);

// ---------------------------------------------------------------- numbering
Refusal PrxComanda(const Text& cdFilial);
Refusal PrxVendaRest(const Text& cdFilial);
Refusal PrxItemComanda(const Text& cdFilial, const Text& nrVendaRest);
Refusal PrxMovCaixa(const Text& cdFilial, const Text& cdCaixa);
Refusal PrxDsComanda(const Text& cdFilial);
Refusal getDsComandaExist(const Text& cdFilial, const Text& numero);

// ---------------------------------------------------------------- order recording
Refusal setGravaPedido(const Text& idControProd, const Text& cdFilial, const Text& cdLoja,
                       const Text& cdCliente, const Text& cdConsumidor, const Text& cdOperador,
                       const Variant& itens, const Variant& endereco, const Variant& pagamentos,
                       const Text& cdCaixa, const Text& idOrgCmdVenda, const Text& idRetBalLoja,
                       double vrAcrComanda, const Text& idZeraPedDlvMen, const Text& idTipoPedido,
                       const Text& dtHrAgendada);

// ---------------------------------------------------------------- order maintenance
Refusal setCancelaPedido(const Text& cdFilial, const Text& nrVendaRest, const Text& cdCliente,
                         const Text& cdConsumidor);
Refusal setAlteraPedido(const Text& cdFilial, const Text& texto2, const Text& cdCaixa,
                        const Text& cdCliente, const Text& cdConsumidor, const Variant& itens,
                        const Variant& endereco, const Variant& pagamentos, const Text& nrVendaRest,
                        const Text& texto11);
Refusal alteraEndEntrega(const Text& cdFilial, const Text& nrVendaRest, const Text& nrComanda,
                         const Variant& endereco);
Refusal setStatusPedidos(const Text& cdFilial, const Text& nrVendaRest, const Text& nrComanda);
Refusal setDataEntrega(const Text& cdFilial, const Text& nrVendaRest, const Text& nrComanda,
                       const Text& dtEntrega, const Text& idTipoPedido);
Refusal setComandaVen(const Text& cdFilial, const Text& cdLoja, const Text& nrVendaRest,
                      const Text& nrComanda, const Text& idRetBalLoja, double vrAcrComanda);
Refusal setAlteraOrigemPed(const Text& cdFilial, const Text& cdLoja, const Text& nrVendaRest,
                           const Text& nrComanda, const Text& idOrgCmdVenda);
Refusal setAlteraNumPed(const Text& cdFilial, const Text& cdLoja, const Text& nrVendaRest,
                        const Text& nrComanda, const Text& dsComanda);
Refusal getValPedExiste(const Text& cdFilial, const Text& cdLoja, const Text& dsComanda);
Refusal alteraOrigemVenda(const Text& cdFilial, const Text& cdLoja, const Text& nrVendaRest,
                          const Text& nrComanda, const Text& idOrigemVenda);

// ---------------------------------------------------------------- payments
Refusal getRecebimentoPedido(const Text& cdFilial, const Text& nrVendaRest);
Refusal VendaOk_ComRecebimento(const Text& cdFilial, const Text& nrVendaRest, double vrTaxaEntrega,
                               double vrDesconto);
Refusal getTipoRece(const Text& nrConfTela, const Text& cdFilial);
Refusal setRecebimento(const Variant& pagamentos, const Text& cdFilial, const Text& nrVendaRest,
                       const Text& cdCliente, const Text& cdConsumidor);
Refusal setRecebimentoEnc(const Variant& pagamentos, const Text& cdFilial, const Text& nrVendaRest,
                          const Text& cdCliente, const Text& cdConsumidor, const Text& cdCaixa);

// ---------------------------------------------------------------- quantity discounts
Refusal getSubGrProd(const Text& cdProduto);
Refusal getDescQtdeSub(const Text& cdGrupProd, const Text& cdSubGrProd);
Refusal setDescQtdeSub(const Text& cdFilial, const Text& nrVendaRest, const Text& nrComanda,
                       double vrDesconto);

// ---------------------------------------------------------------- consumer credit
Refusal setGravaCompCred(const Variant& movimentos, const Text& cdFilial, const Text& cdCaixa,
                         const Text& cdCliente, const Text& cdConsumidor, const Text& cdFamiliSald,
                         const Text& nrDeposiCons, const Text& idNaoAtualizaSaldo,
                         const Text& idAtualizaPeloHost);
Refusal EvoluiSaldo(const Text& cdCliente, const Text& cdConsumidor, const Text& cdFilial);

// ---------------------------------------------------------------- writes
// The values of an insert or update against their columns (a parameter
// P_NAME, or NAME, binds the column NAME): a text wider than its column, a
// number beyond it. PostgreSQL would refuse them and SQLite keep them whole.
Refusal refusalOfValues(const Values& values);

// A refusal as a failure, for the functions whose failures are exceptions.
void require(const Refusal& refusal);

}  // namespace service::door
