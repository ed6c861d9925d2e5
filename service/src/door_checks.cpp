// The data service's door; see the header.
#include "door_checks.h"

#include <cmath>
#include <stdexcept>

#include "platform/data/datapacket.h"
#include "platform/data/utf8.h"
#include "schema/schema.h"

namespace service::door {

namespace {

using platform::DataPacket;

// The money columns hold NUMERIC(18,4): what a name of no column is held to.
constexpr double kMoneyMagnitude = 1e14;

enum class Sign { Any, NotNegative };

const schema::ColumnLimit* limitOf(const std::string& column) {
    const auto& limits = schema::columnLimits();
    auto it = limits.find(column);
    return it == limits.end() ? nullptr : &it->second;
}

double magnitudeOf(const std::string& column) {
    const schema::ColumnLimit* limit = limitOf(column);
    return limit && limit->magnitude > 0 ? limit->magnitude : kMoneyMagnitude;
}

// What is wrong with a value, worded to follow its name.
std::optional<std::string> textFault(const std::string& value) {
    if (value.find('\0') != std::string::npos) return "tem um caractere nulo";
    if (!platform::utf8::isValid(value)) return "não é um texto UTF-8 válido";
    return std::nullopt;
}

std::optional<std::string> numberFault(double value, double magnitude, Sign sign) {
    if (!std::isfinite(value)) return "não é um número";
    if (std::fabs(value) >= magnitude) return "passa do maior valor que o banco de dados guarda";
    if (sign == Sign::NotNegative && value < 0) return "não pode ser negativo";
    return std::nullopt;
}

std::optional<std::string> problemOf(const std::string& name,
                                     const std::optional<std::string>& fault) {
    if (!fault) return std::nullopt;
    return name + " " + *fault;
}

std::optional<std::string> textProblem(const std::string& name, const std::string& value) {
    return problemOf(name, textFault(value));
}

std::optional<std::string> numberProblem(const std::string& name, double value, double magnitude,
                                         Sign sign) {
    return problemOf(name, numberFault(value, magnitude, sign));
}

std::string refusalText(const std::string& problem, bool writes) {
    return "Valor recusado: " + problem + "." + (writes ? " Nada foi gravado." : "");
}

// The checks of one call, in the order given; the first problem wins.
class Check {
  public:
    static Check write() { return Check(true); }
    static Check read() { return Check(false); }

    Check& text(const char* name, const std::string& value) {
        if (!problem_) problem_ = textProblem(name, value);
        return *this;
    }
    Check& texts(std::initializer_list<std::pair<const char*, const std::string*>> named) {
        for (const auto& [name, value] : named) text(name, *value);
        return *this;
    }
    // Fees, discounts, payments and purchases: never negative.
    Check& amount(const char* name, double value, Sign sign = Sign::NotNegative) {
        if (!problem_) problem_ = numberProblem(name, value, magnitudeOf(name), sign);
        return *this;
    }
    // Every text and number of a packet handed in; the fields named are
    // amounts that may not be negative.
    Check& packet(const Variant& packet, std::initializer_list<const char*> notNegative = {}) {
        if (problem_ || !packet.isPacket()) return *this;
        const DataPacket& p = packet.asPacket();
        for (size_t r = 0; r < p.rowCount() && !problem_; ++r) {
            const platform::Row& row = p.row(r);
            for (size_t c = 0; c < p.fieldCount() && c < row.size() && !problem_; ++c) {
                const std::string& field = p.field(c).name;
                const Variant& v = row[c];
                std::optional<std::string> fault;
                if (v.isText()) {
                    fault = textFault(v.asString());
                } else if (v.isNumber()) {
                    Sign sign = Sign::Any;
                    for (const char* n : notNegative)
                        if (field == n) sign = Sign::NotNegative;
                    fault = numberFault(v.asFloat(), magnitudeOf(field), sign);
                }
                // The cell's name is worded only for a problem: most packets have none.
                if (fault)
                    problem_ = problemOf(field + " (linha " + std::to_string(r + 1) + ")", fault);
            }
        }
        return *this;
    }
    operator Refusal() const {
        if (!problem_) return std::nullopt;
        return refusalText(*problem_, writes_);
    }

  private:
    explicit Check(bool writes) : writes_(writes) {}
    bool writes_;
    std::optional<std::string> problem_;
};

// Payment lines of an order, and the till movements of a scheduled order's
// advance or of a credit purchase.
constexpr const char* kPagamento = "VRMOVIVENDDLV";
constexpr const char* kMovimento = "VRMOVIVEND";

}  // namespace

// ---------------------------------------------------------------- queries

Refusal GetBaixaTConsumid(const Text& cdCliente) {
    return Check::read().text("CDCLIENTE", cdCliente);
}

Refusal GetHistoricoVendas(const Text& cdCliente, const Text& cdConsumidor) {
    return Check::read().texts({{"CDCLIENTE", &cdCliente}, {"CDCONSUMIDOR", &cdConsumidor}});
}

Refusal GetPedidos(const Text& cdCliente, const Text& cdConsumidor) {
    return GetHistoricoVendas(cdCliente, cdConsumidor);
}

Refusal GetUltEnderecos(const Text& cdCliente, const Text& cdConsumidor) {
    return GetHistoricoVendas(cdCliente, cdConsumidor);
}

Refusal GetTodosCons(const Text& cdFilial, const Text& cdConsumidor, const Text& cdCliente) {
    return Check::read().texts(
        {{"CDFILIAL", &cdFilial}, {"CDCONSUMIDOR", &cdConsumidor}, {"CDCLIENTE", &cdCliente}});
}

Refusal GetStatusCons(const Text& cdFilial, const Text& cdConsumidor, const Text& cdCliente) {
    return GetTodosCons(cdFilial, cdConsumidor, cdCliente);
}

Refusal getCliDlv(const Text& nrVendaRest) {
    return Check::read().text("NRVENDAREST", nrVendaRest);
}

// ---------------------------------------------------------------- numbering

Refusal PrxComanda(const Text& cdFilial) { return Check::write().text("CDFILIAL", cdFilial); }

Refusal PrxVendaRest(const Text& cdFilial) { return PrxComanda(cdFilial); }

Refusal PrxItemComanda(const Text& cdFilial, const Text& nrVendaRest) {
    return Check::write().texts({{"CDFILIAL", &cdFilial}, {"NRVENDAREST", &nrVendaRest}});
}

Refusal PrxMovCaixa(const Text& cdFilial, const Text& cdCaixa) {
    return Check::write().texts({{"CDFILIAL", &cdFilial}, {"CDCAIXA", &cdCaixa}});
}

Refusal PrxDsComanda(const Text& cdFilial) { return PrxComanda(cdFilial); }

Refusal getDsComandaExist(const Text& cdFilial, const Text& numero) {
    return Check::read().texts({{"CDFILIAL", &cdFilial}, {"DSCOMANDA", &numero}});
}

// ---------------------------------------------------------------- order recording

Refusal setGravaPedido(const Text& idControProd, const Text& cdFilial, const Text& cdLoja,
                       const Text& cdCliente, const Text& cdConsumidor, const Text& cdOperador,
                       const Variant& itens, const Variant& endereco, const Variant& pagamentos,
                       const Text& cdCaixa, const Text& idOrgCmdVenda, const Text& idRetBalLoja,
                       double vrAcrComanda, const Text& idZeraPedDlvMen, const Text& idTipoPedido,
                       const Text& dtHrAgendada) {
    return Check::write()
        .texts({{"IDCONTROPROD", &idControProd},
                {"CDFILIAL", &cdFilial},
                {"CDLOJA", &cdLoja},
                {"CDCLIENTE", &cdCliente},
                {"CDCONSUMIDOR", &cdConsumidor},
                {"CDOPERADOR", &cdOperador},
                {"CDCAIXA", &cdCaixa},
                {"IDORGCMDVENDA", &idOrgCmdVenda},
                {"IDRETBALLOJA", &idRetBalLoja},
                {"IDZERAPEDDLVMEN", &idZeraPedDlvMen},
                {"IDTIPOPEDIDO", &idTipoPedido},
                {"DTHRAGENDADA", &dtHrAgendada}})
        .amount("VRACRCOMANDA", vrAcrComanda)
        .packet(itens)
        .packet(endereco)
        .packet(pagamentos, {kPagamento});
}

// ---------------------------------------------------------------- order maintenance

Refusal setCancelaPedido(const Text& cdFilial, const Text& nrVendaRest, const Text& cdCliente,
                         const Text& cdConsumidor) {
    return Check::write().texts({{"CDFILIAL", &cdFilial},
                                 {"NRVENDAREST", &nrVendaRest},
                                 {"CDCLIENTE", &cdCliente},
                                 {"CDCONSUMIDOR", &cdConsumidor}});
}

Refusal setAlteraPedido(const Text& cdFilial, const Text& texto2, const Text& cdCaixa,
                        const Text& cdCliente, const Text& cdConsumidor, const Variant& itens,
                        const Variant& endereco, const Variant& pagamentos, const Text& nrVendaRest,
                        const Text& texto11) {
    return Check::write()
        .texts({{"CDFILIAL", &cdFilial},
                {"argumento 2", &texto2},
                {"CDCAIXA", &cdCaixa},
                {"CDCLIENTE", &cdCliente},
                {"CDCONSUMIDOR", &cdConsumidor},
                {"NRVENDAREST", &nrVendaRest},
                {"argumento 11", &texto11}})
        .packet(itens)
        .packet(endereco)
        .packet(pagamentos, {kPagamento});
}

Refusal alteraEndEntrega(const Text& cdFilial, const Text& nrVendaRest, const Text& nrComanda,
                         const Variant& endereco) {
    return Check::write()
        .texts({{"CDFILIAL", &cdFilial}, {"NRVENDAREST", &nrVendaRest}, {"NRCOMANDA", &nrComanda}})
        .packet(endereco);
}

Refusal setStatusPedidos(const Text& cdFilial, const Text& nrVendaRest, const Text& nrComanda) {
    return Check::write().texts(
        {{"CDFILIAL", &cdFilial}, {"NRVENDAREST", &nrVendaRest}, {"NRCOMANDA", &nrComanda}});
}

Refusal setDataEntrega(const Text& cdFilial, const Text& nrVendaRest, const Text& nrComanda,
                       const Text& dtEntrega, const Text& idTipoPedido) {
    return Check::write().texts({{"CDFILIAL", &cdFilial},
                                 {"NRVENDAREST", &nrVendaRest},
                                 {"NRCOMANDA", &nrComanda},
                                 {"DTENTREGA", &dtEntrega},
                                 {"IDTIPOPEDIDO", &idTipoPedido}});
}

Refusal setComandaVen(const Text& cdFilial, const Text& cdLoja, const Text& nrVendaRest,
                      const Text& nrComanda, const Text& idRetBalLoja, double vrAcrComanda) {
    return Check::write()
        .texts({{"CDFILIAL", &cdFilial},
                {"CDLOJA", &cdLoja},
                {"NRVENDAREST", &nrVendaRest},
                {"NRCOMANDA", &nrComanda},
                {"IDRETBALLOJA", &idRetBalLoja}})
        .amount("VRACRCOMANDA", vrAcrComanda);
}

Refusal setAlteraOrigemPed(const Text& cdFilial, const Text& cdLoja, const Text& nrVendaRest,
                           const Text& nrComanda, const Text& idOrgCmdVenda) {
    return Check::write().texts({{"CDFILIAL", &cdFilial},
                                 {"CDLOJA", &cdLoja},
                                 {"NRVENDAREST", &nrVendaRest},
                                 {"NRCOMANDA", &nrComanda},
                                 {"IDORGCMDVENDA", &idOrgCmdVenda}});
}

Refusal setAlteraNumPed(const Text& cdFilial, const Text& cdLoja, const Text& nrVendaRest,
                        const Text& nrComanda, const Text& dsComanda) {
    return Check::write().texts({{"CDFILIAL", &cdFilial},
                                 {"CDLOJA", &cdLoja},
                                 {"NRVENDAREST", &nrVendaRest},
                                 {"NRCOMANDA", &nrComanda},
                                 {"DSCOMANDA", &dsComanda}});
}

Refusal getValPedExiste(const Text& cdFilial, const Text& cdLoja, const Text& dsComanda) {
    return Check::read().texts(
        {{"CDFILIAL", &cdFilial}, {"CDLOJA", &cdLoja}, {"DSCOMANDA", &dsComanda}});
}

Refusal alteraOrigemVenda(const Text& cdFilial, const Text& cdLoja, const Text& nrVendaRest,
                          const Text& nrComanda, const Text& idOrigemVenda) {
    return Check::write().texts({{"CDFILIAL", &cdFilial},
                                 {"CDLOJA", &cdLoja},
                                 {"NRVENDAREST", &nrVendaRest},
                                 {"NRCOMANDA", &nrComanda},
                                 {"IDORIGEMVENDA", &idOrigemVenda}});
}

// ---------------------------------------------------------------- payments

Refusal getRecebimentoPedido(const Text& cdFilial, const Text& nrVendaRest) {
    return Check::read().texts({{"CDFILIAL", &cdFilial}, {"NRVENDAREST", &nrVendaRest}});
}

Refusal VendaOk_ComRecebimento(const Text& cdFilial, const Text& nrVendaRest, double vrTaxaEntrega,
                               double vrDesconto) {
    return Check::write()
        .texts({{"CDFILIAL", &cdFilial}, {"NRVENDAREST", &nrVendaRest}})
        .amount("VRACRCOMANDA", vrTaxaEntrega)
        .amount("VRDESCOMANDA", vrDesconto);
}

Refusal getTipoRece(const Text& nrConfTela, const Text& cdFilial) {
    return Check::read().texts({{"NRCONFTELA", &nrConfTela}, {"CDFILIAL", &cdFilial}});
}

Refusal setRecebimento(const Variant& pagamentos, const Text& cdFilial, const Text& nrVendaRest,
                       const Text& cdCliente, const Text& cdConsumidor) {
    return Check::write()
        .texts({{"CDFILIAL", &cdFilial},
                {"NRVENDAREST", &nrVendaRest},
                {"CDCLIENTE", &cdCliente},
                {"CDCONSUMIDOR", &cdConsumidor}})
        .packet(pagamentos, {kPagamento});
}

Refusal setRecebimentoEnc(const Variant& pagamentos, const Text& cdFilial, const Text& nrVendaRest,
                          const Text& cdCliente, const Text& cdConsumidor, const Text& cdCaixa) {
    return Check::write()
        .texts({{"CDFILIAL", &cdFilial},
                {"NRVENDAREST", &nrVendaRest},
                {"CDCLIENTE", &cdCliente},
                {"CDCONSUMIDOR", &cdConsumidor},
                {"CDCAIXA", &cdCaixa}})
        .packet(pagamentos, {kMovimento});
}

// ---------------------------------------------------------------- quantity discounts

Refusal getSubGrProd(const Text& cdProduto) { return Check::read().text("CDPRODUTO", cdProduto); }

Refusal getDescQtdeSub(const Text& cdGrupProd, const Text& cdSubGrProd) {
    return Check::read().texts({{"CDGRUPPROD", &cdGrupProd}, {"CDSUBGRPROD", &cdSubGrProd}});
}

Refusal setDescQtdeSub(const Text& cdFilial, const Text& nrVendaRest, const Text& nrComanda,
                       double vrDesconto) {
    return Check::write()
        .texts({{"CDFILIAL", &cdFilial}, {"NRVENDAREST", &nrVendaRest}, {"NRCOMANDA", &nrComanda}})
        .amount("VRDESCOMANDA", vrDesconto);
}

// ---------------------------------------------------------------- consumer credit

Refusal setGravaCompCred(const Variant& movimentos, const Text& cdFilial, const Text& cdCaixa,
                         const Text& cdCliente, const Text& cdConsumidor, const Text& cdFamiliSald,
                         const Text& nrDeposiCons, const Text& idNaoAtualizaSaldo,
                         const Text& idAtualizaPeloHost) {
    return Check::write()
        .texts({{"CDFILIAL", &cdFilial},
                {"CDCAIXA", &cdCaixa},
                {"CDCLIENTE", &cdCliente},
                {"CDCONSUMIDOR", &cdConsumidor},
                {"CDFAMILISALD", &cdFamiliSald},
                {"NRDEPOSICONS", &nrDeposiCons},
                {"argumento 8", &idNaoAtualizaSaldo},
                {"argumento 9", &idAtualizaPeloHost}})
        .packet(movimentos, {kMovimento});
}

Refusal EvoluiSaldo(const Text& cdCliente, const Text& cdConsumidor, const Text& cdFilial) {
    return Check::write().texts(
        {{"CDCLIENTE", &cdCliente}, {"CDCONSUMIDOR", &cdConsumidor}, {"CDFILIAL", &cdFilial}});
}

// ---------------------------------------------------------------- writes

Refusal refusalOfValues(const Values& values) {
    for (const platform::db::Parameter& p : values) {
        const std::string column = p.name.rfind("P_", 0) == 0 ? p.name.substr(2) : p.name;
        const schema::ColumnLimit* limit = limitOf(column);
        if (!limit || p.value.isEmpty()) continue;
        if (limit->width > 0 && p.value.isText()) {
            const size_t length = platform::utf8::length(p.value.asString());
            if (length > static_cast<size_t>(limit->width))
                return refusalText(column + " tem " + std::to_string(length) +
                                       " caracteres; cabem " + std::to_string(limit->width),
                                   true);
        }
        if (limit->magnitude > 0 && p.value.isNumber()) {
            if (auto problem =
                    numberProblem(column, p.value.asFloat(), limit->magnitude, Sign::Any))
                return refusalText(*problem, true);
        }
    }
    return std::nullopt;
}

void require(const Refusal& refusal) {
    if (refusal) throw std::invalid_argument(*refusal);
}

}  // namespace service::door
