/*
 * Adds the rows the address tests need to the common screen data, and gives them ways to select,
 * pay and read an order. The added district B2 has a different fee and time from B1, where order 4
 * starts, so a change of address is visible in both. Screen state can be captured in an Area
 * directly, or from inside a scripted message, before a reload replaces it. A test normally pays
 * first, then identifies Ana, moves to an order and scripts the host's answers before clicking.
 */
#include "endereco_fixture.h"

#include <QLineEdit>

#include "platform/data/datapacket.h"

namespace endereco_entrega_test {

using platform::Variant;

void EnderecoTest::carregaDados() {
    // The base data goes in first, because the rows below refer to client C1, product P1 and
    // branch 0001, which are not inserted here.
    ScreenTest::carregaDados();
    // Statements run in array order, with the sale ahead of its order and the order ahead of its
    // item. Order 4 has one item of 30, no discount and a stored fee of 3.
    const char* const comandos[] = {
        "INSERT INTO BAIRRO (CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, NMBAIRRO, VRTXENTREGA, QTHORAENTREGA)"
        " VALUES ('1058', 'SP', '0001', 'B2', 'Vila Esperança dos Campos Altos', 9, '0100')",
        "INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE) VALUES ('001', 'Dinheiro')",
        "INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, DTHRABERMESA, CDCLIENTE, CDCONSUMIDOR)"
        " VALUES ('0001', '0000000004', '01', '2026-12-15 18:00:00', 'C1', '1')",
        "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA,"
        " VRACRCOMANDA, VRDESCOMANDA, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, NRCEPCONSCOMAND,"
        " DSENDECONSCOMAN, NRENDECONSCOMAN, DSCOMPLENDCOCOM, DSREFENDCONSCOM, IDORGCMDVENDA,"
        " IDRETBALLOJA, IDORIGEMPEDQOR) VALUES ('0001', '0000000004', '0000000004', '01',"
        " 'DLV_0000000004', '1', 3, 0, '1058', 'SP', '0001', 'B1', '04000-004', 'Rua Quatro', '4',"
        " NULL, NULL, 'DLV_QOR', 'N', 'S')",
        "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDLOJA, CDPRODUTO,"
        " QTPRODCOMVEN, VRPRECCOMVEN, VRDESCCOMVEN, VRACRCOMVEN, IDSTPRCOMVEN)"
        " VALUES ('0001', '0000000004', '0000000004', '001', '01', 'P1', 1, 30, 0, 0, '1')",
        "INSERT INTO ENDECONS (CDCLIENTE, CDCONSUMIDOR, NRSEQENDECONS, NRCEPCONS, DSENDECONS, NRENDECONS,"
        " DSCOMPLENDECONS, DSREFERENDECONS, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO) VALUES"
        " ('C1', '1', '002', '08000-008', 'Travessa Dois', '8', 'Fundos', NULL, '1058', 'SP', '0001', 'B1')",
    };
    for (const char* c : comandos) db().execute(c);
    // Kept apart from the array because the complement is bound from kComplemento40, the same
    // constant the tests compare with.
    db().execute(
        "INSERT INTO ENDECONS (CDCLIENTE, CDCONSUMIDOR, NRSEQENDECONS, NRCEPCONS, DSENDECONS, NRENDECONS,"
        " DSCOMPLENDECONS, DSREFERENDECONS, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO) VALUES"
        " ('C1', '1', '001', '07000-007', 'Rua do Histórico', '77', :P_COMPL, 'Portão azul', '1058',"
        " 'SP', '0001', 'B2')",
        {platform::db::Parameter::text("P_COMPL", kComplemento40)});
}

void EnderecoTest::identificaAna() {
    // Tests call this repeatedly and also after another consumer, so the old number is cleared
    // before the new one is typed.
    tela().edtTelefone->clear();
    digitaTelefone("11911110001");
    confirma();
}

void EnderecoTest::vaiParaPedido(const std::string& nrVendaRest) {
    // Moves within the orders already loaded, so a consumer must be identified first.
    tela().cdsHistoricoVendas.locate("NRVENDAREST", Variant(nrVendaRest));
}

void EnderecoTest::paga(const std::string& nrVendaRest, double valor) {
    // Earlier payments are deleted so that the order ends up with one payment of exactly this
    // value, however often the helper is called.
    db().execute("DELETE FROM MOVCAIXADLV WHERE NRVENDAREST = :P_NR",
                 {platform::db::Parameter::text("P_NR", nrVendaRest)});
    gravaLinha("0000000001", {"E", valor, "001"}, nrVendaRest);
}

double EnderecoTest::numeroNoPedido(const std::string& coluna, const std::string& nrVendaRest) {
    const auto rs = db().query(sqlDoPedido(coluna, nrVendaRest));
    // A missing order gives -1, so it cannot pass for a fee of 0, which some tests expect.
    return rs.rows.empty() ? -1 : rs.rows[0][0].asFloat();
}

EnderecoTest::Area EnderecoTest::area() {
    desk::TfrmPedido& t = tela();
    // The fields are filled by position, so this order must match Area's declaration; swapping two
    // would compile and mix up the texts.
    return Area{texto(t.bldEndereco),  texto(t.bldNumero),      texto(t.bldBairro),
                texto(t.bldMunicipio), texto(t.bldComplemento), texto(t.bldCep),
                texto(t.lblReferencia), texto(t.lblValorEntrega), texto(t.lblTempoEntrega)};
}

void EnderecoTest::leAreaNoAviso(Area& destino) {
    // The read happens later, when the host is asked to show a message, so destino must still
    // exist then. If no message comes, it keeps its initial contents.
    host.script("Mensagem", test_support::Answer().withAction([this, &destino] { destino = area(); }));
}

Variant enderecoDaTela(const std::string& complemento) {
    using platform::FieldDef;
    using platform::FieldType;
    std::vector<FieldDef> campos;
    // These 13 text columns and the fee added after them must stay in the same order as the 14
    // values in linha.
    for (const char* nome : {"DSENDECONS", "NRENDECONS", "NMBAIRRO", "NMMUNICIPIO", "DSCOMPLENDECONS",
                             "NRCEPCONS", "CDPAIS", "SGESTADO", "CDMUNICIPIO", "CDBAIRRO",
                             "DSREFERENDECONS", "QTHORAENTREGA", "NMPAIS"})
        campos.push_back(FieldDef{nome, FieldType::String, 0, {}, true});
    campos.push_back(FieldDef{"VRTXENTREGA", FieldType::Float, 0, {}, true});
    // The number 999 and the country "Argentina" are there to be ignored: tests expect the order's
    // own number and "Brasil" to remain. The district name is longer than 20 characters, so the
    // cut shows.
    platform::Row linha = {Variant("Rua Longa"), Variant("999"), Variant("Vila Esperança dos Campos Altos"),
                           Variant("São Paulo"), Variant(complemento), Variant("05999-000"),
                           Variant("1058"), Variant("SP"), Variant("0001"), Variant("B2"),
                           Variant("Ref nova"), Variant("0100"), Variant("Argentina"), Variant(9.0)};
    return Variant(platform::DataPacket(std::move(campos), {std::move(linha)}));
}

}  // namespace endereco_entrega_test
