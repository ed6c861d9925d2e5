// Consumer, history and address queries: the consumers of a branch, a
// client's consumer list, a consumer's orders and sales with their items, the
// delivery addresses used or registered before, an order's client and the
// branch addresses.
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "door_checks.h"
#include "sql_dialect.h"
#include "service/exports.h"
#include "service/execution.h"
#include "service/rdmvendas.h"

using platform::DateTime;
using platform::FieldType;
using platform::Variant;
using platform::VariantArray;
using platform::db::Query;

namespace {

using namespace service::sql;

// A row looked up by its whole primary key, for some columns of a statement
// (a left join: no row gives nulls). SQLite joins it: its planner is quick,
// and it types a joined column by the column's declaration. PostgreSQL reads
// each column in a subquery of its own: its planner then has no join order to
// search (searching it cost ten times running the statement), and every
// plan, generic or custom, reads the row through its key.
struct PorChave {
    // Table the looked-up row lives in. It goes into the SQL text as it stands, in the join or in
    // each subquery, depending on the engine.
    const char* tabela;
    const char* alias;
    // Must pin down the whole primary key. In the PostgreSQL form this condition stands in a
    // subquery used as a value, which fails if it finds two rows; in the SQLite form a second
    // match would double the outer row.
    std::string chave;  // on the alias and the row's columns

    // Gives a bare expression that can sit inside a larger one, such as a COALESCE. For SQLite,
    // bairroDe("CV") and NMBAIRRO give B.NMBAIRRO, which is valid only if the same statement also
    // appends juncao(). For PostgreSQL they give (SELECT B.NMBAIRRO FROM BAIRRO B WHERE ...),
    // which needs nothing in the FROM clause.
    std::string coluna(Dialect d, const std::string& c) const {
        if (d == Dialect::SQLite) return std::string(alias) + "." + c;
        return "(SELECT " + std::string(alias) + "." + c + " FROM " + tabela + " " + alias + " WHERE " +
               chave + ")";
    }
    // The column under its own name (SQLite names a joined column so already).
    std::string comoColuna(Dialect d, const std::string& c) const {
        // For use directly in a select list only: the AS it may add is not allowed inside an
        // expression. Where the column is wrapped in something, take coluna() and name the result
        // outside.
        return d == Dialect::SQLite ? coluna(d, c) : coluna(d, c) + " AS " + c;
    }
    // Starts with a space so that it can be appended straight after the previous join, and is
    // empty for PostgreSQL. A statement has to append it once for each lookup whose columns it
    // reads, with the same dialect it passes to coluna().
    std::string juncao(Dialect d) const {
        return d == Dialect::SQLite ? " LEFT JOIN " + std::string(tabela) + " " + alias + " ON " + chave
                                    : std::string();
    }
};

// The place rows of an address held in columns CDPAIS, SGESTADO, CDMUNICIPIO
// and CDBAIRRO of the row `r`.
PorChave bairroDe(const std::string& r) {
    // A district code is matched together with its country, state and municipality, so all four
    // columns take part. `r` must not itself be "B": inside the PostgreSQL subquery that name
    // would mean the inner table, and the condition would compare the row with itself. The same
    // goes for "M", "E" and "P" in the next three functions.
    return {"BAIRRO", "B",
            "B.CDPAIS = " + r + ".CDPAIS AND B.SGESTADO = " + r + ".SGESTADO AND B.CDMUNICIPIO = " + r +
                ".CDMUNICIPIO AND B.CDBAIRRO = " + r + ".CDBAIRRO"};
}
// A null in one of the row's three columns makes the condition unknown, so the lookup finds
// nothing and its columns come out null; the outer row stays.
PorChave municipioDe(const std::string& r) {
    return {"MUNICIPIO", "M",
            "M.CDPAIS = " + r + ".CDPAIS AND M.SGESTADO = " + r + ".SGESTADO AND M.CDMUNICIPIO = " + r +
                ".CDMUNICIPIO"};
}
// The state is matched within its country, so the same SGESTADO under another CDPAIS is a
// different row.
PorChave estadoDe(const std::string& r) {
    return {"ESTADO", "E", "E.CDPAIS = " + r + ".CDPAIS AND E.SGESTADO = " + r + ".SGESTADO"};
}
PorChave paisDe(const std::string& r) { return {"PAIS", "P", "P.CDPAIS = " + r + ".CDPAIS"}; }

// ---------------------------------------------------------------- consumer lists

// One column of a consumer list: its persistent field and the expression it is
// selected from (the consumer's own column unless given).
struct Coluna {
    // Serves twice: as the output name in the SELECT (AS name) and as the name of the declared
    // field. The two therefore cannot drift apart.
    const char* name;
    FieldType type;
    // Declared width of a text column; number and date-time columns carry 0.
    int size;
    const char* label;
    bool visible;
    const char* expr = nullptr;
};

// One-letter names for the column tables below, which keep each column on one line.
constexpr FieldType S = FieldType::String;
constexpr FieldType N = FieldType::Float;
constexpr FieldType D = FieldType::DateTime;

// The consumer's type row and place rows, read by their keys.
const PorChave kTipoCons{"TIPOCONSCLI", "T", "T.CDCLIENTE = C.CDCLIENTE AND T.CDTIPOCONS = C.CDTIPOCONS"};
// "C" is the alias of CONSUMIDOR in consumidoresDaFilial. These constants are built at start-up in
// the order they are written, and kTextos further down composes its statements from them, so they
// have to stay above it.
const PorChave kMunicipioCons = municipioDe("C");
const PorChave kBairroCons = bairroDe("C");
const PorChave kPaisCons = paisDe("C");
const PorChave kEstadoCons = estadoDe("C");

// Columns that come from the place tables or the client rather than the
// consumer; empty for the consumer's own.
std::string origemColuna(const std::string& name, Dialect d) {
    // Columns of tables that consumidoresDaFilial joins in the same way for both engines; their
    // expressions do not depend on the dialect.
    static const std::pair<const char*, const char*> juntas[] = {
        {"NMFANTCLIE", "CL.NMFANTCLIE"}, {"CDFILIAL", "F.CDFILIAL"},
        {"NMFILIAL", "F.NMFILIAL"},      {"IDCLIENPRIN", "CF.IDCLIENPRIN"},
    };
    for (const auto& [col, expr] : juntas)
        if (name == col) return expr;
    // CDMUNICIPIO and CDBAIRRO are read from the place rows although the consumer has columns of
    // the same name. A consumer whose code matches no place row thus shows a null code, not the
    // stored one. CDPAIS and SGESTADO are not listed here and come from the consumer.
    static const std::pair<const char*, const PorChave*> porChave[] = {
        {"CDMUNICIPIO", &kMunicipioCons}, {"NMMUNICIPIO", &kMunicipioCons},
        {"CDBAIRRO", &kBairroCons},       {"NMBAIRRO", &kBairroCons},
        {"QTHORAENTREGA", &kBairroCons},  {"VRTXENTREGA", &kBairroCons},
        {"NMESTADO", &kEstadoCons},       {"NMPAIS", &kPaisCons},
        {"VRPESUBTCCLI", &kTipoCons},     {"IDUTSUBTCCLI", &kTipoCons},
    };
    for (const auto& [col, tabela] : porChave)
        if (name == col) return tabela->coluna(d, col);
    // Empty tells the caller to read C.<name>. A name that is neither listed above nor a column of
    // CONSUMIDOR would thus surface only when the statement is opened.
    return {};
}

// One row here yields both a column of the statement and a declared field. To add a column of the
// consumer, a row is enough; a column of another table also needs an entry in origemColuna, and a
// join if its table is not yet in the statement.
const std::vector<Coluna> kTodosConsCampos = {
    {"CDCLIENTE", S, 21, "Cliente", true},
    {"CDCONSUMIDOR", S, 21, "Consumidor", true},
    {"NMCONSUMIDOR", S, 50, "Nome", true},
    {"IDSITCONSUMI", S, 1, "Situação", true},
    {"CDTIPOCONS", S, 2, "Tipo Cons.", true},
    {"CDIDCONSUMID", S, 21, "Cód. Cons.", true},
    {"NRCPFRESPCON", S, 11, "CPF", true},
    {"NRTELECONS", S, 25, "Telefone(1)", true},
    {"NRTELE2CONS", S, 25, "Telefone(2)", true},
    {"DSENDECONS", S, 50, "Endereço", true},
    {"DSCOMPLENDECONS", S, 100, "Complemento", true},
    {"NRCELULARCONS", S, 25, "Celular", true},
    {"DSEMAILCONS", S, 50, "E-mail", true},
    {"DSREFERENDECONS", S, 2000, "Referência End.", true},
    {"CDPAIS", S, 4, "Cód. Pais", true},
    {"SGESTADO", S, 2, "Estado", true},
    {"NRCEPCONS", S, 15, "CEP", true},
    {"CDMUNICIPIO", S, 4, "Cód. Mun.", true},
    {"NMMUNICIPIO", S, 50, "Município", true},
    {"CDBAIRRO", S, 10, "Cód. Bairro", true},
    {"NMBAIRRO", S, 50, "Bairro", true},
    {"NRENDECONS", S, 5, "Número", true},
    {"QTHORAENTREGA", S, 4, "Hora Entrega", true},
    {"VRTXENTREGA", N, 0, "Taxa Entrega", true},
    {"NMESTADO", S, 50, "Estado", true},
    {"VRLIMDEBCONS", N, 0, "Limite Déb. Cons.", true},
    {"CDCCUSCLIE", S, 10, "Centro de Custo", true},
    {"VRAVIDEBCONS", N, 0, "Valor à vista Déb. Cons.", true},
    {"CDEXCONSUMID", S, 21, "Cód. Externo", true},
    {"IDVERSALDCON", S, 1, "Verifica Saldo", true},
    {"IDCONSUMIDOR", S, 1, "Id. Cons.", true},
    {"CDVENDEDOR", S, 4, "Cód. Vendedor", true},
    {"VRMAXDEBCONS", N, 0, "Máx. Déb Cons.", true},
    {"VRLIMCREDCONS", N, 0, "Limite Créd. Cons.", true},
    {"VRMAXCREDCONS", N, 0, "Máx. Créd. Cons.", true},
    {"VRAVICREDCONS", N, 0, "Valor à vista Créd. Cons.", true},
    {"NRRGCONSUMID", S, 4, "Nr. Org.", true},
    {"IDTPVENDACONS", S, 1, "Tipo Venda", true},
    {"IDIMPCPFCUPOM", S, 1, "Imprime CPF", true},
    {"IDCADCONFLIBCON", S, 1, "Cadastro", true},
    {"CDRESERVAPH", S, 30, "Cód. Reserva PH", true},
    {"DTCHECKINPH", D, 0, "Data Check-in PH", true},
    {"DTCHECKOUTPH", D, 0, "Data Check-out PH", true},
    {"DSOBSHOSPEDEPH", S, 400, "Obs. Hóspede PH", true},
    {"VRSUBSBASICO", N, 0, "Valor Sub. Básico", true},
    {"DTNASCCONS", D, 0, "Data Nasc.", true},
    {"NMPAIS", S, 50, "País", true},
    {"NMFANTCLIE", S, 250, "Nome Cliente", true},
    {"CDFILIAL", S, 4, "Cód. Filial", true},
    {"NMFILIAL", S, 50, "Nome Filial", true},
    {"VRPESUBTCCLI", N, 0, "Valor Subt. Cli.", true},
    {"IDUTSUBTCCLI", S, 1, "Util. Subt. Cli.", true},
    {"IDCLIENPRIN", S, 1, "Cliente Prin.", true},
};

// Hidden fields show no label of their own; their width is the column's.
const std::vector<Coluna> kStatusConsCampos = {
    {"CDCLIENTE", S, 21, "Cliente", true},
    {"CDCONSUMIDOR", S, 21, "Consumidor", true},
    {"NMCONSUMIDOR", S, 50, "Nome", true},
    {"VRLIMDEBCONS", N, 0, "", false},
    {"IDSITCONSUMI", S, 1, "", false},
    {"CDTIPOCONS", S, 2, "", false},
    {"CDCCUSCLIE", S, 10, "", false},
    {"CDIDCONSUMID", S, 21, "Cód. Identificação", true},
    {"VRAVIDEBCONS", N, 0, "", false},
    {"CDEXCONSUMID", S, 21, "", false},
    {"IDVERSALDCON", S, 1, "", false},
    {"IDCONSUMIDOR", S, 1, "", false},
    {"CDVENDEDOR", S, 4, "", false},
    {"VRMAXDEBCONS", N, 0, "", false},
    {"VRLIMCREDCONS", N, 0, "", false},
    {"VRMAXCREDCONS", N, 0, "", false},
    {"VRAVICREDCONS", N, 0, "", false},
    {"IDUTSUBTCCLI", S, 1, "", false},
    {"VRPESUBTCCLI", N, 0, "", false},
    {"NRRGCONSUMID", S, 20, "", false},
    {"NRCPFRESPCON", S, 11, "Cpf", true},
    {"NRTELECONS", S, 25, "Telefone", true},
    {"NRTELE2CONS", S, 25, "Telefone 2", true},
    {"IDTPVENDACONS", S, 1, "", false},
    {"NMFANTCLIE", S, 250, "", false},
    {"CDFILIAL", S, 4, "", false},
    {"NMFILIAL", S, 50, "", false},
    {"IDCLIENPRIN", S, 1, "", false},
    {"IDIMPCPFCUPOM", S, 1, "", false},
    {"IDCADCONFLIBCON", S, 1, "", false},
    {"DSENDECONS", S, 50, "", false},
    {"CDRESERVAPH", S, 30, "", false},
    {"DTCHECKINPH", D, 0, "", false},
    {"DTCHECKOUTPH", D, 0, "", false},
    {"DSOBSHOSPEDEPH", S, 400, "", false},
    {"VRSUBSBASICO", N, 0, "", false},
    {"DTNASCCONS", D, 0, "", false},
    {"DSCOMPLENDECONS", S, 100, "", false},
    {"NRCELULARCONS", S, 25, "Celular", false},
    {"DSEMAILCONS", S, 50, "", false},
    {"CDPAIS", S, 4, "Cód. País", false},
    {"SGESTADO", S, 2, "Estado", true},
    {"NRCEPCONS", S, 15, "", false},
    {"CDMUNICIPIO", S, 4, "Cód. Município", true},
    {"NMMUNICIPIO", S, 30, "Município", true},
    {"CDBAIRRO", S, 10, "Cód. Bairro", true},
    {"NMBAIRRO", S, 50, "Bairro", true},
    {"QTHORAENTREGA", S, 4, "", false},
    {"VRTXENTREGA", N, 0, "", false},
    {"NMPAIS", S, 50, "", false},
    {"NMESTADO", S, 50, "", false},
    {"DSREFERENDECONS", S, 400, "", false},
    {"NRENDECONS", S, 10, "Número", true},
};

// The consumers of the branch in the given situation; "T" selects every
// consumer or every client.
std::string consumidoresDaFilial(const std::vector<Coluna>& campos, const char* situacao,
                                 Dialect d) {
    // Builds the SELECT list from the column table, so each list asks the database for exactly the
    // fields it declares, in the same order. The situation goes into the text as a quoted literal
    // and is meant to be a constant such as "1" or "2"; branch, consumer and client are bound as
    // parameters.
    std::string cols;
    for (const Coluna& c : campos) {
        const std::string name = c.name;
        std::string expr;
        // Tested before the other two cases because this column needs the dialect's text
        // conversion. The remaining names go to origemColuna first and fall back to the consumer's
        // own column.
        if (name == "DSREFERENDECONS") expr = asText(d, "C.DSREFERENDECONS");
        else if (std::string o = origemColuna(name, d); !o.empty()) expr = o;
        else expr = "C." + name;
        if (!cols.empty()) cols += ", ";
        // The alias is needed even for plain columns: in the PostgreSQL form the expression is a
        // subquery, and the field is looked up by this name.
        cols += expr + " AS " + name;
    }
    // The branch condition sits in an inner join, so "T" for consumer and client still means only
    // clients linked to this branch with IDPERMVENDAQOR = 'S'. The type and place lookups are left
    // joins or subqueries, so a consumer without an address stays in the list. A consumer whose
    // IDSITCONSUMI is null equals neither '1' nor '2' and appears in neither list.
    return "SELECT " + cols +
           " FROM CONSUMIDOR C"
           " JOIN CLIENTE CL ON CL.CDCLIENTE = C.CDCLIENTE"
           " JOIN CLIENFILIAL CF ON CF.CDCLIENTE = C.CDCLIENTE AND CF.CDFILIAL = :P_CDFILIAL"
           " AND CF.IDPERMVENDAQOR = 'S'"
           " JOIN FILIAL F ON F.CDFILIAL = CF.CDFILIAL" +
           kTipoCons.juncao(d) + kMunicipioCons.juncao(d) + kBairroCons.juncao(d) + kPaisCons.juncao(d) +
           kEstadoCons.juncao(d) +
           " WHERE C.IDSITCONSUMI = '" +
           std::string(situacao) +
           "'"
           " AND (C.CDCONSUMIDOR = :P_CDCONSUMIDOR OR :P_CDCONSUMIDOR = 'T')"
           " AND (C.CDCLIENTE = :P_CDCLIENTE OR :P_CDCLIENTE = 'T')";
}

// ---------------------------------------------------------------- client's consumers

std::string consumidoresDoCliente(Dialect d) {
    // Uses ordinary left joins for both engines; only the text conversion of DSREFERENDECONS
    // depends on the dialect. The municipality and district codes come from the joined rows, so
    // they are null when the consumer's codes match no row. Neither a branch nor a sales
    // permission is checked here, unlike in consumidoresDaFilial.
    return "SELECT C.CDCLIENTE, C.CDCONSUMIDOR, C.NMCONSUMIDOR, C.NRRGCONSUMID, C.NRCPFRESPCON,"
           " C.NRTELE2CONS, C.DTNASCCONS, C.DSCOMPLENDECONS, C.DSENDECONS, C.NRCELULARCONS,"
           " C.DSEMAILCONS, " +
           asText(d, "C.DSREFERENDECONS") +
           " AS DSREFERENDECONS, C.CDPAIS, C.SGESTADO, C.NRCEPCONS, C.NRTELECONS,"
           " M.CDMUNICIPIO, M.NMMUNICIPIO, B.CDBAIRRO, B.NMBAIRRO, B.QTHORAENTREGA,"
           " B.VRTXENTREGA, P.NMPAIS, E.NMESTADO"
           " FROM CONSUMIDOR C"
           " LEFT JOIN MUNICIPIO M ON M.CDPAIS = C.CDPAIS AND M.SGESTADO = C.SGESTADO"
           " AND M.CDMUNICIPIO = C.CDMUNICIPIO"
           " LEFT JOIN BAIRRO B ON B.CDPAIS = C.CDPAIS AND B.SGESTADO = C.SGESTADO"
           " AND B.CDMUNICIPIO = C.CDMUNICIPIO AND B.CDBAIRRO = C.CDBAIRRO"
           " LEFT JOIN PAIS P ON P.CDPAIS = C.CDPAIS"
           " LEFT JOIN ESTADO E ON E.CDPAIS = C.CDPAIS AND E.SGESTADO = C.SGESTADO"
           // A consumer without a situation is not an inactive one.
           " WHERE C.CDCLIENTE = :P_CDCLIENTE AND COALESCE(C.IDSITCONSUMI, '') <> '2'";
}

// ---------------------------------------------------------------- orders

// An item that is not cancelled; an item without a status is not cancelled.
const char* const kItemVivo = "COALESCE(I.IDSTPRCOMVEN, '') <> '6'";

// One tab per row, valued by a subquery over its items. Cutting happens per item, before the sum:
// 1.5 units at 3.33 are 4.995, cut to 4.99, and with a discount of 0.50 the item counts 4.49.
// Missing additions, discounts and surcharges count as zero. A tab with no live item has no rows
// to sum, which makes the sum null rather than zero.
std::string pedidos(Dialect d) {
    // The value of a tab: per item, quantity times price plus addition, cut to
    // two decimals, less the discount, plus the surcharge.
    const std::string valor =
        "(SELECT " +
        money(d, "SUM(" +
                        truncate2(d, "I.QTPRODCOMVEN * (I.VRPRECCOMVEN + COALESCE(I.VRPRECCLCOMVEN, 0))") +
                        " - COALESCE(I.VRDESCCOMVEN, 0) + COALESCE(I.VRACRCOMVEN, 0))") +
        " FROM ITCOMANDAVEN I WHERE I.CDFILIAL = CV.CDFILIAL AND I.NRVENDAREST = CV.NRVENDAREST"
        " AND I.NRCOMANDA = CV.NRCOMANDA AND " +
        kItemVivo + ")";
    // Keyed on the tab, not on the consumer: an order keeps showing the address it was taken for,
    // even if the consumer's own address has changed since.
    const PorChave bairro = bairroDe("CV"), municipio = municipioDe("CV"), estado = estadoDe("CV"),
                   pais = paisDe("CV");
    // The sale is left-joined with its situation inside the ON clause. A tab without a sale in
    // situation 'O' therefore stays in the result, with CDCAIXA, DTCHEGAVENDA and DTSAIDAVENDA
    // null; moved into the WHERE clause, the same test would drop it. The ORDER BY goes on to
    // order and tab number so that orders opened at the same moment keep a fixed sequence.
    return "SELECT CV.CDFILIAL, V.CDCAIXA, CV.CDLOJA, L.NMLOJA, CV.NRVENDAREST, CV.NRCOMANDA,"
           " CV.DSCOMANDA, VR.CDCLIENTE, VR.DTHRABERMESA, VR.CDCONSUMIDOR, CV.IDSTCOMANDA,"
           " V.DTCHEGAVENDA, V.DTSAIDAVENDA, " +
           valor + " AS VALOR, " + pais.comoColuna(d, "NMPAIS") + ", " + estado.comoColuna(d, "NMESTADO") +
           ", " + municipio.comoColuna(d, "NMMUNICIPIO") +
           ","
           // Without a district row the tab's own district text is shown.
           " COALESCE(" +
           bairro.coluna(d, "NMBAIRRO") +
           ", CV.DSBAIRRO) AS NMBAIRRO,"
           " CV.NRCEPCONSCOMAND, CV.DSENDECONSCOMAN, CV.DSCOMPLENDCOCOM, CV.CDPAIS, CV.SGESTADO,"
           " CV.CDMUNICIPIO, CV.CDBAIRRO, " +
           bairro.comoColuna(d, "VRTXENTREGA") + ", " + bairro.comoColuna(d, "QTHORAENTREGA") +
           ", CV.VRCOMISVENDE,"
           " CV.VRACRCOMANDA, " +
           asText(d, "CV.DSREFENDCONSCOM") + " AS DSREFENDCONSCOM, " +
           dayMonthYear(d, "CV.DTENTREGA") +
           " AS DTENTREGA, CV.IDRETBALLOJA, CV.IDORGCMDVENDA, CV.VRDESCOMANDA, CV.DTHRAGENDADA,"
           " CV.NRENDECONSCOMAN, CV.IDORIGEMPEDQOR, L.IDALTORIGPEDDLV, CV.NRCONTATOCON,"
           " CV.DSCONSUMIDOR"
           " FROM VENDAREST VR"
           " JOIN COMANDAVEN CV ON CV.CDFILIAL = VR.CDFILIAL AND CV.NRVENDAREST = VR.NRVENDAREST"
           " JOIN LOJA L ON L.CDFILIAL = CV.CDFILIAL AND L.CDLOJA = CV.CDLOJA"
           " LEFT JOIN VENDA V ON V.CDFILIAL = CV.CDFILIAL AND V.NRCOMANDAVND = CV.NRCOMANDA"
           " AND V.DSCOMANDAVND = CV.DSCOMANDA AND V.IDSITUVENDA = 'O'" +
           bairro.juncao(d) + municipio.juncao(d) + estado.juncao(d) + pais.juncao(d) +
           " WHERE VR.CDCLIENTE = :P_CDCLIENTE AND VR.CDCONSUMIDOR = :P_CDCONSUMIDOR"
           " ORDER BY VR.DTHRABERMESA DESC, CV.NRVENDAREST DESC, CV.NRCOMANDA";
}

// The items that belong to pedidos(), selected by the same client and consumer. Cancelled items
// are listed too and can be told by IDSTPRCOMVEN, so adding up VRTOTAL need not give the VALOR of
// the tab. With 2 units at 10.00, a discount of 1.50 and a surcharge of 0 the total is 18.50; with
// the surcharge null, VRTOTAL is null, while pedidos() still counts 18.50.
std::string itensPedidos(Dialect d) {
    // Discount or surcharge missing: no total.
    const std::string total =
        money(d, truncate2(d, "I.QTPRODCOMVEN * (I.VRPRECCOMVEN + COALESCE(I.VRPRECCLCOMVEN, 0))") +
                        " - I.VRDESCCOMVEN + I.VRACRCOMVEN");
    // On SQLite this is a left join, so an item whose product no longer exists in PRODUTO is still
    // listed.
    const PorChave produto{"PRODUTO", "PR", "PR.CDPRODUTO = I.CDPRODUTO"};
    // A description stored on the item wins over the product's name. NRVENDAREST is the selected
    // column that ties an item to its head in the other packet; the tab number is used for sorting
    // but not returned.
    return "SELECT I.NRVENDAREST, I.QTPRODCOMVEN, I.CDPRODUTO,"
           " COALESCE(I.DSPRODUTOGEN, " +
           produto.coluna(d, "NMPRODUTO") + ") AS NMPRODUTO, " +
           asText(d, "I.TXPRODCOMVEN") + " AS TXPRODCOMVEN, I.VRPRECCOMVEN, " + total +
           " AS VRTOTAL, I.IDSTPRCOMVEN"
           " FROM VENDAREST VR"
           " JOIN COMANDAVEN CV ON CV.CDFILIAL = VR.CDFILIAL AND CV.NRVENDAREST = VR.NRVENDAREST"
           " JOIN ITCOMANDAVEN I ON I.CDFILIAL = CV.CDFILIAL AND I.NRVENDAREST = CV.NRVENDAREST"
           " AND I.NRCOMANDA = CV.NRCOMANDA" +
           produto.juncao(d) +
           " WHERE VR.CDCLIENTE = :P_CDCLIENTE AND VR.CDCONSUMIDOR = :P_CDCONSUMIDOR"
           " ORDER BY I.NRVENDAREST DESC, I.NRCOMANDA, I.NRPRODCOMVEN";
}

// ---------------------------------------------------------------- sales history

std::string historicoVendas(Dialect d) {
    // Same per-item cut as in pedidos(), over the items of one sale, which is identified by
    // branch, till and sequence number together. No status filter applies to sale items.
    const std::string valorVenda =
        "(SELECT " +
        money(d, "SUM(" +
                        truncate2(d, "IV.QTPRODVEND * (IV.VRUNITVEND + COALESCE(IV.VRUNITVENDCL, 0))") +
                        " - COALESCE(IV.VRDESITVEND, 0) + COALESCE(IV.VRACRITVEND, 0))") +
        " FROM ITEMVENDA IV WHERE IV.CDFILIAL = V.CDFILIAL AND IV.CDCAIXA = V.CDCAIXA"
        " AND IV.NRSEQVENDA = V.NRSEQVENDA)";
    // Counts live items only, and is null for a tab that has none.
    const std::string valorPedido =
        "(SELECT " +
        money(d, "SUM(" + truncate2(d, "I.QTPRODCOMVEN * I.VRPRECCOMVEN") +
                        " - COALESCE(I.VRDESCCOMVEN, 0) + COALESCE(I.VRACRCOMVEN, 0))") +
        " FROM ITCOMANDAVEN I WHERE I.CDFILIAL = CV.CDFILIAL AND I.NRVENDAREST = CV.NRVENDAREST"
        " AND I.NRCOMANDA = CV.NRCOMANDA AND " +
        kItemVivo + ")";
    // The ten latest sales. VALOR and SOMA are the same amount here; they differ only in the order
    // half. The scheduled time is found through tab number and description, which may fit more
    // than one tab of the branch, so MAX reduces it to the single value a subquery may return.
    const std::string vendas =
        "SELECT V.CDFILIAL, V.CDCAIXA, V.CDLOJA, L.NMLOJA, V.NRSEQVENDA,"
        " V.NRCOMANDAVND AS NRCOMANDA, " +
        valorVenda + " AS VALOR, " + valorVenda +
        " AS SOMA, V.CDCLIENTE, V.DTVENDA, V.CDCONSUMIDOR, V.IDSITUVENDA, V.DTCHEGAVENDA,"
        " V.DTSAIDAVENDA,"
        " (SELECT MAX(CA.DTHRAGENDADA) FROM COMANDAVEN CA WHERE CA.CDFILIAL = V.CDFILIAL"
        " AND CA.NRCOMANDA = V.NRCOMANDAVND AND CA.DSCOMANDA = V.DSCOMANDAVND) AS DTHRAGENDADA"
        " FROM VENDA V JOIN LOJA L ON L.CDFILIAL = V.CDFILIAL AND L.CDLOJA = V.CDLOJA"
        " WHERE V.CDCLIENTE = :P_CDCLIENTE AND V.CDCONSUMIDOR = :P_CDCONSUMIDOR"
        " ORDER BY V.DTVENDA DESC, V.NRSEQVENDA DESC LIMIT 10";
    // The consumer's orders, without a row limit, shaped like the sales. UNION ALL pairs columns
    // by position, so a change to either list must be made at the same place in the other. An
    // order has no till and no arrival or departure time, hence the empty text and the typed
    // nulls. SOMA adds the tab's surcharge: items worth 40.00 and VRACRCOMANDA 5.00 give VALOR
    // 40.00 and SOMA 45.00.
    const std::string pedidosDoConsumidor =
        "SELECT CV.CDFILIAL, '' AS CDCAIXA, CV.CDLOJA, L.NMLOJA, CV.NRVENDAREST AS NRSEQVENDA,"
        " CV.NRCOMANDA, " +
        valorPedido + " AS VALOR, " + money(d, valorPedido + " + COALESCE(CV.VRACRCOMANDA, 0)") +
        " AS SOMA, VR.CDCLIENTE, VR.DTHRABERMESA AS DTVENDA,"
        " VR.CDCONSUMIDOR, CV.IDSTCOMANDA AS IDSITUVENDA, " +
        nullDateTime(d) + " AS DTCHEGAVENDA, " + nullDateTime(d) +
        " AS DTSAIDAVENDA, CV.DTHRAGENDADA"
        " FROM VENDAREST VR"
        " JOIN COMANDAVEN CV ON CV.CDFILIAL = VR.CDFILIAL AND CV.NRVENDAREST = VR.NRVENDAREST"
        " JOIN LOJA L ON L.CDFILIAL = CV.CDFILIAL AND L.CDLOJA = CV.CDLOJA"
        " WHERE VR.CDCLIENTE = :P_CDCLIENTE AND VR.CDCONSUMIDOR = :P_CDCONSUMIDOR";
    // The sales are wrapped in a SELECT of their own because SQLite does not accept ORDER BY and
    // LIMIT directly on one part of a union, and because the limit must not reach the orders. With
    // 14 sales and 3 orders the result has 10 + 3 = 13 rows. Column names are those of the sales
    // half.
    return "SELECT * FROM (SELECT * FROM (" + vendas + ") VD UNION ALL " + pedidosDoConsumidor +
           ") H ORDER BY DTVENDA DESC";
}

// The limit counts items, not sales. If the three latest sales, on different dates, have 4, 5 and
// 6 items, the packet holds 4 + 5 + 1 of them, so a sale listed by historicoVendas() may come with
// some or none of its items. VRTOTAL is quantity times unit price only: 2 units at 10.00 give
// 20.00 whatever the discount.
std::string itensHistorico(Dialect d) {
    // Items of the consumer's most recent sales, ten rows at most.
    const std::string itensVenda =
        "SELECT IV.NRSEQVENDA, IV.QTPRODVEND, IV.CDPRODUTO,"
        " COALESCE(IV.DSPRODUTOGEN, PR.NMPRODUTO) AS NMPRODUTO, " +
        asText(d, "IV.DSOBSITEMVENDA") + " AS DSOBSITEMVENDA, IV.VRUNITVEND, " +
        money(d, "IV.QTPRODVEND * IV.VRUNITVEND") +
        " AS VRTOTAL, '' AS IDSTPRCOMVEN"
        " FROM VENDA V"
        " JOIN ITEMVENDA IV ON IV.CDFILIAL = V.CDFILIAL AND IV.CDCAIXA = V.CDCAIXA"
        " AND IV.NRSEQVENDA = V.NRSEQVENDA"
        " LEFT JOIN PRODUTO PR ON PR.CDPRODUTO = IV.CDPRODUTO"
        " WHERE V.CDCLIENTE = :P_CDCLIENTE AND V.CDCONSUMIDOR = :P_CDCONSUMIDOR"
        " ORDER BY V.DTVENDA DESC, IV.NRSEQVENDA, IV.NRSEQITVEND LIMIT 10";
    // Needs no aliases, since a union takes its names from the first half; what counts is the
    // order of the columns. The order number thus lands in NRSEQVENDA, next to the sequence
    // numbers of sales. Cancelled items are included.
    const std::string itensPedido =
        "SELECT I.NRVENDAREST, I.QTPRODCOMVEN, I.CDPRODUTO,"
        " COALESCE(I.DSPRODUTOGEN, PR.NMPRODUTO), " +
        asText(d, "I.TXPRODCOMVEN") + ", I.VRPRECCOMVEN, " +
        money(d, "I.QTPRODCOMVEN * I.VRPRECCOMVEN") +
        ", I.IDSTPRCOMVEN"
        " FROM VENDAREST VR"
        " JOIN COMANDAVEN CV ON CV.CDFILIAL = VR.CDFILIAL AND CV.NRVENDAREST = VR.NRVENDAREST"
        " JOIN ITCOMANDAVEN I ON I.CDFILIAL = CV.CDFILIAL AND I.NRVENDAREST = CV.NRVENDAREST"
        " AND I.NRCOMANDA = CV.NRCOMANDA"
        " LEFT JOIN PRODUTO PR ON PR.CDPRODUTO = I.CDPRODUTO"
        " WHERE VR.CDCLIENTE = :P_CDCLIENTE AND VR.CDCONSUMIDOR = :P_CDCONSUMIDOR";
    // Wrapped for the same reason as in historicoVendas(): the ten-row limit applies to the sale
    // items, while the order items all come through.
    return "SELECT * FROM (SELECT * FROM (" + itensVenda + ") IVD UNION ALL " + itensPedido +
           ") H ORDER BY NRSEQVENDA DESC";
}

// ---------------------------------------------------------------- addresses

std::string enderecos(Dialect d) {
    // UNION without ALL drops repeated rows, so an address used in five sales appears once,
    // provided every selected column agrees; a different complement makes a second row. The halves
    // treat gaps differently: a sale without matching municipality, district and country rows is
    // left out, while a registered address is kept with nulls. Its columns come back under the
    // names of the sales half, for example DSENDECONSVENDA. There is no ORDER BY, so no row counts
    // as the latest.
    return "SELECT V.NRCEPCONSVENDA, V.DSENDECONSVENDA, M.NMMUNICIPIO, V.DSCOMPLENDCOVEN,"
           " V.CDPAIS, V.SGESTADO, V.CDMUNICIPIO, B.CDBAIRRO, B.NMBAIRRO, P.NMPAIS,"
           " B.VRTXENTREGA, B.QTHORAENTREGA, V.NRENDECONSVENDA, " +
           asText(d, "V.DSREFENDCONSVEN") +
           " AS DSREFENDCONSVEN"
           " FROM VENDA V"
           " JOIN MUNICIPIO M ON M.CDPAIS = V.CDPAIS AND M.SGESTADO = V.SGESTADO"
           " AND M.CDMUNICIPIO = V.CDMUNICIPIO"
           " JOIN BAIRRO B ON B.CDPAIS = V.CDPAIS AND B.SGESTADO = V.SGESTADO"
           " AND B.CDMUNICIPIO = V.CDMUNICIPIO AND B.CDBAIRRO = V.CDBAIRRO"
           " JOIN PAIS P ON P.CDPAIS = V.CDPAIS"
           " WHERE V.CDCLIENTE = :P_CDCLIENTE AND V.CDCONSUMIDOR = :P_CDCONSUMIDOR"
           " UNION"
           " SELECT EC.NRCEPCONS, EC.DSENDECONS, M.NMMUNICIPIO, EC.DSCOMPLENDECONS, P.CDPAIS,"
           " ES.SGESTADO, M.CDMUNICIPIO, B.CDBAIRRO, B.NMBAIRRO, P.NMPAIS, B.VRTXENTREGA,"
           " B.QTHORAENTREGA, EC.NRENDECONS, " +
           asText(d, "EC.DSREFERENDECONS") +
           " FROM ENDECONS EC"
           " LEFT JOIN PAIS P ON P.CDPAIS = EC.CDPAIS"
           " LEFT JOIN ESTADO ES ON ES.CDPAIS = EC.CDPAIS AND ES.SGESTADO = EC.SGESTADO"
           " LEFT JOIN MUNICIPIO M ON M.CDPAIS = EC.CDPAIS AND M.SGESTADO = EC.SGESTADO"
           " AND M.CDMUNICIPIO = EC.CDMUNICIPIO"
           " LEFT JOIN BAIRRO B ON B.CDPAIS = EC.CDPAIS AND B.SGESTADO = EC.SGESTADO"
           " AND B.CDMUNICIPIO = EC.CDMUNICIPIO AND B.CDBAIRRO = EC.CDBAIRRO"
           " WHERE EC.CDCLIENTE = :P_CDCLIENTE AND EC.CDCONSUMIDOR = :P_CDCONSUMIDOR";
}

// Lists the addresses of all branches, as it takes no parameter. PAIS and ESTADO supply no column
// but still filter: an address whose country, state or municipality has no row is not returned.
const char* const kEndeFili =
    "SELECT EF.NRCEPFILI, EF.DSENDEFILI, EF.NMBAIRFILI, M.NMMUNICIPIO"
    " FROM ENDEFILI EF"
    " JOIN PAIS P ON P.CDPAIS = EF.CDPAIS"
    " JOIN ESTADO E ON E.CDPAIS = EF.CDPAIS AND E.SGESTADO = EF.SGESTADO"
    " JOIN MUNICIPIO M ON M.CDPAIS = EF.CDPAIS AND M.SGESTADO = EF.SGESTADO"
    " AND M.CDMUNICIPIO = EF.CDMUNICIPIO";

// The first head in any branch; the branch order makes "first" repeatable.
const char* const kCliDlv =
    "SELECT CDCLIENTE FROM VENDAREST WHERE NRVENDAREST = :P_NRVENDAREST ORDER BY CDFILIAL";

// Composes both texts of each statement while the program loads, before a TrdmVendas can pick them
// up. Everything the builders read has to be defined above this line. The first name in an entry
// must be that of a component in TrdmVendas, the second that of its dialect store; the last two
// statements are the same for both engines and have no store.
const service::StatementTexts kTextos{
    {"adqTodosCons", "assTodosCons", consumidoresDaFilial(kTodosConsCampos, "1", Dialect::SQLite),
     consumidoresDaFilial(kTodosConsCampos, "1", Dialect::PostgreSQL)},
    {"adqStatusCons", "assStatusCons",
     consumidoresDaFilial(kStatusConsCampos, "2", Dialect::SQLite),
     consumidoresDaFilial(kStatusConsCampos, "2", Dialect::PostgreSQL)},
    {"AdqBaixaTConsumid", "assBaixaTConsumid", consumidoresDoCliente(Dialect::SQLite),
     consumidoresDoCliente(Dialect::PostgreSQL)},
    {"adqHistoricoPed", "assHistoricoPed", pedidos(Dialect::SQLite), pedidos(Dialect::PostgreSQL)},
    {"adqHistItemPed", "assHistItemPed", itensPedidos(Dialect::SQLite),
     itensPedidos(Dialect::PostgreSQL)},
    {"adqHistoricoVendas", "assHistoricoVendas", historicoVendas(Dialect::SQLite),
     historicoVendas(Dialect::PostgreSQL)},
    {"adqHistItemVenda", "assHistItemVenda", itensHistorico(Dialect::SQLite),
     itensHistorico(Dialect::PostgreSQL)},
    {"adqEnderecos", "assEnderecos", enderecos(Dialect::SQLite), enderecos(Dialect::PostgreSQL)},
    {"adqEndeFili", kEndeFili},
    {"adqCliDlv", kCliDlv},
};

// ---------------------------------------------------------------- running

using platform::db::Parameter;
using service::Values;

// Declares the fields on the first call only, because the query object is reused from call to
// call. A given query must therefore be paired with the same column table every time; a different
// table passed later would be ignored.
void declaraCampos(Query& q, const std::vector<Coluna>& campos) {
    if (!q.fieldDefs().empty()) return;
    for (const Coluna& c : campos) q.addFieldDef(c.name, c.type, c.size, c.label, c.visible);
}

// A consumer list open and empty on its declared fields.
Query* listaVazia(Query& q, const std::vector<Coluna>& campos) {
    // createDataSet() builds the empty set from the declared fields, so they must exist first, and
    // an earlier result must be closed before it.
    declaraCampos(q, campos);
    q.close();
    q.createDataSet();
    return &q;
}

// Opens a consumer list; after a failure the list is open and empty on its
// declared fields, so that callers can always filter and read it. A database
// out of reach is no empty list: that failure goes on to the caller, who
// would otherwise take every caller for an unknown consumer.
Query* listaConsumidores(Query& q, const std::vector<Coluna>& campos, const std::string& filial,
                         const std::string& consumidor, const std::string& cliente) {
    // Done before anything can fail, so the fields have the declared types and labels whichever
    // way the function ends.
    declaraCampos(q, campos);
    if (!q.connection) return listaVazia(q, campos);  // no data service
    try {
        // run() closes the previous result first, which is why the pointer a caller got earlier
        // shows the new rows from here on.
        service::run(q, {Parameter::text("P_CDFILIAL", filial),
                         Parameter::text("P_CDCONSUMIDOR", consumidor),
                         Parameter::text("P_CDCLIENTE", cliente)});
        // Callers are promised a list standing on its first row.
        q.first();
    } catch (const std::exception& e) {
        // Rethrows the original exception unchanged. Only failures that failedOpenLeavesEmpty()
        // accepts are turned into an empty list.
        if (!service::failedOpenLeavesEmpty(e)) throw;
        listaVazia(q, campos);
    }
    return &q;
}

// The two values shared by the order, history and address statements. run() rejects a name the
// statement does not have, so a statement used with these must contain both parameters.
Values doConsumidor(const std::string& cdCliente, const std::string& cdConsumidor) {
    return {Parameter::text("P_CDCLIENTE", cdCliente), Parameter::text("P_CDCONSUMIDOR", cdConsumidor)};
}

// A history: its heads and their items, both of one client and consumer, as an
// array of two packets.
Variant historico(Query TrdmVendas::*cabecas, Query TrdmVendas::*itens,
                  const std::string& cdCliente, const std::string& cdConsumidor) {
    // The caller gets either the complete array or a text. Fetching the instance inside the guard
    // makes a missing data module come back as a text too, rather than as an exception.
    return service::guarded([&] {
        TrdmVendas& rdm = service::instance();
        const Values consumidor = doConsumidor(cdCliente, cdConsumidor);
        // The first packet is taken before the items are run. If the items fail, it is dropped
        // with the exception and the caller sees only the failure text.
        Variant a(service::run(rdm.*cabecas, consumidor).packet());
        Variant b(service::run(rdm.*itens, consumidor).packet());
        // The positions are part of the exported contract: 0 holds the heads, 1 the items.
        return Variant(VariantArray{std::move(a), std::move(b)});
    });
}

// The lists handed out while no data service exists.
Query& semServico(bool ativos) {
    // Created on first use and kept until the program ends, so the pointer handed out stays valid.
    // There are two because the lists have different columns and declaraCampos() sets up a query
    // only once.
    static Query todos, inativos;
    return ativos ? todos : inativos;
}

}  // namespace

// Returns a pointer in every case it returns at all, so a caller can read the list without a null
// test; the pointer belongs to the data module or to semServico(). Failures that
// listaConsumidores() passes on leave here as exceptions.
platform::db::Query* GetTodosCons(const std::string& cdFilial, const std::string& cdConsumidor,
                                  const std::string& cdCliente) {
    Query& q = rdmVendas ? rdmVendas->adqTodosCons : semServico(true);
    // A refusal by the door check cannot be reported as text through this return type, so it gives
    // an open list without rows. The database is not asked.
    if (service::door::GetTodosCons(cdFilial, cdConsumidor, cdCliente))
        return listaVazia(q, kTodosConsCampos);
    return listaConsumidores(q, kTodosConsCampos, cdFilial, cdConsumidor, cdCliente);
}

// Works on a query of its own, so fetching the inactive consumers does not close a list from
// GetTodosCons that is still being read.
platform::db::Query* GetStatusCons(const std::string& cdFilial, const std::string& cdConsumidor,
                                   const std::string& cdCliente) {
    Query& q = rdmVendas ? rdmVendas->adqStatusCons : semServico(false);
    if (service::door::GetStatusCons(cdFilial, cdConsumidor, cdCliente))
        return listaVazia(q, kStatusConsCampos);
    return listaConsumidores(q, kStatusConsCampos, cdFilial, cdConsumidor, cdCliente);
}

// The date stays in the signature for the callers but has no name, as nothing reads it.
Variant GetBaixaTConsumid(const std::string& cdCliente, const DateTime& /*data*/) {
    // The door check answers with a text when it refuses the arguments. That text goes back in
    // place of the packet, just like a failure text, and the statement is not run.
    if (const auto recusa = service::door::GetBaixaTConsumid(cdCliente)) return Variant(*recusa);
    return service::packetOf(&TrdmVendas::AdqBaixaTConsumid,
                             {Parameter::text("P_CDCLIENTE", cdCliente)});
}

// Heads come from pedidos() and items from itensPedidos(), both run with the same two values, so
// the items belong to the orders in the first packet.
Variant GetPedidos(const std::string& cdCliente, const std::string& cdConsumidor) {
    if (const auto recusa = service::door::GetPedidos(cdCliente, cdConsumidor))
        return Variant(*recusa);
    return historico(&TrdmVendas::adqHistoricoPed, &TrdmVendas::adqHistItemPed, cdCliente,
                     cdConsumidor);
}

// Same shape as GetPedidos, but mixes sales and orders. The packets are limited separately, to ten
// sales and to ten sale items, so not every sale in the first need have its items in the second.
Variant GetHistoricoVendas(const std::string& cdCliente, const std::string& cdConsumidor) {
    if (const auto recusa = service::door::GetHistoricoVendas(cdCliente, cdConsumidor))
        return Variant(*recusa);
    return historico(&TrdmVendas::adqHistoricoVendas, &TrdmVendas::adqHistItemVenda, cdCliente,
                     cdConsumidor);
}

// One packet rather than an array: sale addresses and registered ones arrive merged, with nothing
// to tell them apart.
Variant GetUltEnderecos(const std::string& cdCliente, const std::string& cdConsumidor) {
    if (const auto recusa = service::door::GetUltEnderecos(cdCliente, cdConsumidor))
        return Variant(*recusa);
    return service::packetOf(&TrdmVendas::adqEnderecos, doConsumidor(cdCliente, cdConsumidor));
}

namespace {
// The names must match the columns kEndeFili selects. The labels are empty, so this table gives
// only type, width and visibility.
const std::vector<Coluna> kEndeFiliCampos = {
    {"NRCEPFILI", S, 15, "", true},
    {"DSENDEFILI", S, 50, "", true},
    {"NMBAIRFILI", S, 50, "", true},
    {"NMMUNICIPIO", S, 30, "", true},
};
}  // namespace

// Spells out what packetOf() does for other queries, because the fields have to be declared
// between fetching the query and opening it.
Variant getEndeFili() {
    return service::guarded([] {
        Query& q = service::instance().adqEndeFili;
        declaraCampos(q, kEndeFiliCampos);
        // No values to pass, as the statement has no parameters.
        return Variant(service::run(q, {}).packet());
    });
}

// A refusal, a failure and a client code are all texts, so the type of the result does not tell
// them apart.
Variant getCliDlv(const std::string& nrVendaRest) {
    if (const auto recusa = service::door::getCliDlv(nrVendaRest)) return Variant(*recusa);
    return service::guarded([&] {
        Query& q = service::run(service::instance().adqCliDlv,
                                {Parameter::text("P_NRVENDAREST", nrVendaRest)});
        // The number may exist in several branches; only the first row is read, which is the one
        // with the lowest CDFILIAL. The emptiness test comes first, so an unknown order gives an
        // empty text without a field being read.
        return Variant(q.isEmpty() ? std::string() : q.fieldByName("CDCLIENTE").asString());
    });
}
