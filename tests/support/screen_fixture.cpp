/*
 * Puts the order screen on top of a real test database with a scripted host, and gives tests
 * helpers to drive and inspect it. SetUp builds in layers, from schema and rows through host and
 * data service to the screen, and TearDown removes the screen first because it sits on the rest.
 * The typing helpers send key events to the screen, while the database helpers go round it through
 * the same connection, so a test can compare what is shown with what is recorded.
 */
#include "support/screen_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <cstdlib>

#include "schema/schema.h"
#include "host/mensagem.h"
#include "service/exports.h"
#include "service/rdmvendas.h"

namespace test_support {

void ScreenTest::SetUp() {
    DbTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so without this check the
    // schema would be created with no database ready.
    if (IsSkipped()) return;
    schema::createSchema(db(), false);
    // The tables must exist by now. The call is virtual, so a derived fixture's rows are loaded
    // here, before the screen is made.
    carregaDados();
    host.install();
    // The last argument, 1, replaces a value already in the environment, so the database of this
    // case wins.
    setenv("DESK_DB_URL", connectionString().c_str(), 1);
    // The global is a raw pointer owned by this fixture: TearDown deletes it after the screen.
    rdmVendas = new TrdmVendas();
    rdmVendas->adcVendas.open();

    tela_ = std::make_unique<desk::TfrmPedido>();
    desk::TfrmPedido& t = *tela_;
    // What the start-up takes from the till's parameter file and the host:
    // a delivery desk of store 01.
    using Texto = std::string desk::TfrmPedido::*;
    // Each pair holds a pointer to a string member and its value; the loop below assigns them, so
    // the first pair sets t.FCdFilial to "0001". The branch and store codes have to match the rows
    // that carregaDados writes.
    const std::pair<Texto, const char*> contexto[] = {
        {&desk::TfrmPedido::FCdFilial, "0001"},       {&desk::TfrmPedido::FCdLoja, "01"},
        {&desk::TfrmPedido::FIdEsquema, "002"},       {&desk::TfrmPedido::FCdCCusClie, "CC1"},
        {&desk::TfrmPedido::FCdTipoCons, "01"},       {&desk::TfrmPedido::FIdPerCadConsFCxa, "S"},
        {&desk::TfrmPedido::FIdPerEdtConsFCxa, "S"},  {&desk::TfrmPedido::FIdRetBalLoja, "N"},
        {&desk::TfrmPedido::FCdLojaPedido, "01"},     {&desk::TfrmPedido::FCdCaixa, "001"},
        {&desk::TfrmPedido::FCdOperador, "OP1"},      {&desk::TfrmPedido::FIdControProd, "N"},
        {&desk::TfrmPedido::FIdZeraPedDlvMen, "N"},   {&desk::TfrmPedido::FIdOrigemPadrao, "DLV_QOR"},
        {&desk::TfrmPedido::FIdTipoPedido, "D"},
    };
    for (const auto& [campo, valor] : contexto) t.*campo = valor;
    t.FTrataTelefone = true;
    t.PreencheOrigensPedidos();
    // The branch address comes straight from the service and is placed in the screen's data set
    // before the screen is shown. It needs the loaded rows.
    t.cdsEndeFili.setData(
        host::MensagemMetodo(getEndeFili(), true, 0, "getEndeFili", "Cli_Ped04700", "", "002")
            .asPacket());
    t.show();
    // Lets the events queued by show() run once, without adding a delay.
    QTest::qWait(0);
}

// GoogleTest calls this even after a skip in SetUp. The screen pointer is then empty, and
// resetting it does nothing. The host is a member, so it uninstalls itself later, when the fixture
// object is destroyed.
void ScreenTest::TearDown() {
    tela_.reset();
    delete rdmVendas;
    // Cleared so that a later case that is skipped in SetUp has nothing to delete here.
    rdmVendas = nullptr;
    unsetenv("DESK_DB_URL");
    DbTest::TearDown();
}

// Sends the keys one by one as events, so the box's key handling runs as for real typing, which
// setting its text would bypass. Enter is left to confirma, so a test can look at the state in
// between.
void ScreenTest::digitaTelefone(const std::string& teclas) {
    tela().edtTelefone->setFocus();
    QTest::keyClicks(tela().edtTelefone, QString::fromStdString(teclas));
}

void ScreenTest::confirma() { QTest::keyClick(tela().edtTelefone, Qt::Key_Return); }

// Gives one entry per row, in model order, so position r in the result is row r of the grid; empty
// cells stay as empty texts. data() without a role asks for the display text, not the stored
// value.
std::vector<std::string> ScreenTest::colunaGrade(const desk::DataSetModel* modelo,
                                               const std::string& campo) {
    std::vector<std::string> out;
    const int coluna = modelo->columnOf(campo);
    for (int r = 0; r < modelo->rowCount(); ++r)
        out.push_back(modelo->index(r, coluna).data().toString().toStdString());
    return out;
}

// Only the first column of the first row counts. A result of 0 can mean a recorded zero or no row,
// so a test that must tell them apart needs another query.
double ScreenTest::numeroNoBanco(const std::string& sql) {
    const platform::db::ResultSet rs = db().query(sql);
    return rs.rows.empty() ? 0 : rs.rows[0][0].asFloat();
}

// Reads the row where the history data set stands now, so the result changes when the screen moves
// to another order.
std::string ScreenTest::pedidoAtual() {
    return tela().cdsHistoricoVendas.fieldByName("NRVENDAREST").asString();
}

// The column text goes in as it stands, so an SQL expression works too. The order number is
// compared as text and needs its leading zeros: VRACRCOMANDA with "0000000002" finds 4 in the
// standard rows.
std::string ScreenTest::sqlDoPedido(const std::string& coluna, const std::string& nrVendaRest) {
    return "SELECT " + coluna + " FROM COMANDAVEN WHERE NRVENDAREST = '" + nrVendaRest + "'";
}

std::string ScreenTest::noPedido(const std::string& coluna, const std::string& nrVendaRest) {
    return value(sqlDoPedido(coluna, nrVendaRest));
}

// Client and consumer are fixed, whatever the order: a line written for order 0000000003, which
// belongs to consumer 2, still carries consumer 1.
void ScreenTest::gravaLinha(const std::string& seq, const LinhaPagamento& l,
                            const std::string& nrVendaRest) {
    using platform::Variant;
    db().execute(
        "INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, IDTIPOMOVIVEDLV,"
        " VRMOVIVENDDLV, CDTIPORECE, CDCLIENTE, CDCONSUMIDOR) VALUES ('0001', :P_NR, :P_SEQ,"
        " :P_TIPO, :P_VALOR, :P_FORMA, 'C1', '1')",
        {{"P_NR", Variant(nrVendaRest)},
         {"P_SEQ", Variant(seq)},
         {"P_TIPO", Variant(l.tipo)},
         platform::db::Parameter::number("P_VALOR", l.valor),
         {"P_FORMA", Variant(l.forma)}});
}

// Rows go in from parent to child: branch and places, then consumers, then orders, their tabs and
// their items. Keep that order when adding rows, so that a row never refers to one not yet
// written.
void ScreenTest::carregaDados() {
    // VRTXENTREGA of the district is 7.5 while the orders carry 3, 4 and 6 in VRACRCOMANDA, so a
    // figure on screen tells which table it came from.
    const char* const comandos[] = {
        "INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('0001', 'Filial Centro')",
        "INSERT INTO LOJA (CDFILIAL, CDLOJA, NMLOJA, IDALTORIGPEDDLV) VALUES ('0001', '01', 'Loja Um', 'N')",
        "INSERT INTO CLIENTE (CDCLIENTE, NMFANTCLIE) VALUES ('C1', 'Cliente Um')",
        "INSERT INTO CLIENFILIAL (CDCLIENTE, CDFILIAL, IDCLIENPRIN, IDPERMVENDAQOR) VALUES ('C1', '0001', 'S', 'S')",
        "INSERT INTO PAIS (CDPAIS, NMPAIS) VALUES ('1058', 'Brasil')",
        "INSERT INTO ESTADO (CDPAIS, SGESTADO, NMESTADO) VALUES ('1058', 'SP', 'São Paulo')",
        "INSERT INTO MUNICIPIO (CDPAIS, SGESTADO, CDMUNICIPIO, NMMUNICIPIO) VALUES ('1058', 'SP', '0001', 'São Paulo')",
        "INSERT INTO BAIRRO (CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, NMBAIRRO, VRTXENTREGA, QTHORAENTREGA)"
        " VALUES ('1058', 'SP', '0001', 'B1', 'Jardim São João das Flores', 7.5, '0045')",
        "INSERT INTO ENDEFILI (CDFILIAL, CDPAIS, SGESTADO, CDMUNICIPIO, NRCEPFILI, DSENDEFILI, NMBAIRFILI)"
        " VALUES ('0001', '1058', 'SP', '0001', '01000-000', 'Av. da Filial', 'Centro Velho da Cidade Alta')",
        "INSERT INTO PRODUTO (CDPRODUTO, NMPRODUTO) VALUES ('P1', 'Pizza'), ('P2', 'Refrigerante')",
    };
    for (const char* c : comandos) db().execute(c);

    struct Consumidor {
        const char *codigo, *nome, *situacao, *tel, *tel2, *celular, *nascimento;
    };
    const Consumidor consumidores[] = {
        {"1", "Ana Souza", "1", "11911110001", "1133330001", "11988880001", "1990-12-25 00:00:00"},
        {"2", "Bruno Lima", "1", "11922220000", nullptr, nullptr, "1985-03-10 00:00:00"},
        {"3", "Carla Dias", "1", "11933330000", nullptr, "11922220000", nullptr},
        {"4", "Davi Rocha", "2", "11944440000", nullptr, nullptr, nullptr},
        {"5", "Eva Nunes", "1", nullptr, nullptr, "11955550000", nullptr},
        {"7'A", "Gil O'Neil", "1", "11977770000", nullptr, nullptr, nullptr},
    };
    using platform::Variant;
    // Tests the pointer first, because a std::string cannot be built from a null one; nullptr in
    // the table below becomes a database null.
    auto valor = [](const char* v) { return v ? Variant(std::string(v)) : Variant::null(); };
    for (const Consumidor& c : consumidores) {
        platform::db::Parameter nasc{"P_NASC", valor(c.nascimento)};
        // Replaces the text by a real date value. With no birth date the parameter keeps its null
        // and nothing is parsed.
        if (c.nascimento) nasc.setAsDateTime(platform::DateTime::fromIso(c.nascimento));
        // The values that vary are bound as parameters, so the quotes in 7'A and O'Neil need no
        // escaping. The address is the same for all consumers.
        db().execute(
            "INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR, IDSITCONSUMI, NRTELECONS,"
            " NRTELE2CONS, NRCELULARCONS, DTNASCCONS, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO,"
            " NRCEPCONS, DSENDECONS, NRENDECONS, DSCOMPLENDECONS, DSREFERENDECONS, CDTIPOCONS)"
            " VALUES ('C1', :P_COD, :P_NOME, :P_SIT, :P_TEL, :P_TEL2, :P_CEL, :P_NASC, '1058', 'SP',"
            " '0001', 'B1', '04000-000', 'Rua das Flores', '10',"
            " 'Apartamento 12, bloco B, torre norte', 'Perto da praça', '01')",
            {{"P_COD", Variant(std::string(c.codigo))},
             {"P_NOME", Variant(std::string(c.nome))},
             {"P_SIT", Variant(std::string(c.situacao))},
             {"P_TEL", valor(c.tel)},
             {"P_TEL2", valor(c.tel2)},
             {"P_CEL", valor(c.celular)},
             nasc});
    }

    // Order 0000000002 has items of 2 x 10 = 20 and 1 x 5.5 = 5.5, the second with another
    // IDSTPRCOMVEN. With 4 added and 2 taken off, the total is 27.5 if both items count and 22 if
    // only the first does.
    const char* const pedidos[] = {
        "INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, DTHRABERMESA, CDCLIENTE, CDCONSUMIDOR)"
        " VALUES ('0001', '0000000001', '01', '2026-12-01 10:00:00', 'C1', '1'),"
        " ('0001', '0000000002', '01', '2026-12-10 19:30:00', 'C1', '1'),"
        " ('0001', '0000000003', '01', '2026-12-11 12:00:00', 'C1', '2')",
        "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA,"
        " VRACRCOMANDA, VRDESCOMANDA, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, NRCEPCONSCOMAND,"
        " DSENDECONSCOMAN, NRENDECONSCOMAN, DSCOMPLENDCOCOM, DSREFENDCONSCOM, IDORGCMDVENDA,"
        " IDRETBALLOJA, IDORIGEMPEDQOR, DTHRAGENDADA, DTENTREGA, NRCONTATOCON, DSCONSUMIDOR) VALUES"
        " ('0001', '0000000001', '0000000001', '01', 'DLV_0000000123', '6', 3, 0, '1058', 'SP',"
        "  '0001', 'B1', '04000-000', 'Rua Antiga', '5', NULL, 'Portão verde', 'DLV_QOR', 'N', 'S',"
        "  NULL, '2026-12-01 00:00:00', NULL, NULL),"
        " ('0001', '0000000002', '0000000002', '01', 'ENC_7', '1', 4, 2, '1058', 'SP', '0001', 'B1',"
        "  '04000-001', 'Rua Nova', '20', 'Casa dos fundos', 'Ao lado do mercado', 'DLV_IFO', 'N', 'S',"
        "  '2026-12-20 12:30:00', NULL, '5511999990000', 'Ana S.'),"
        " ('0001', '0000000003', '0000000003', '01', 'BALCAO 9', '7', 6, 0, '1058', 'SP', '0001', 'B1',"
        "  '04000-002', 'Rua do Bruno', '3', NULL, NULL, 'ZZZ_XXX', 'S', 'S', NULL, NULL, NULL, NULL)",
        "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDLOJA, CDPRODUTO,"
        " QTPRODCOMVEN, VRPRECCOMVEN, VRDESCCOMVEN, VRACRCOMVEN, IDSTPRCOMVEN) VALUES"
        " ('0001', '0000000001', '0000000001', '001', '01', 'P1', 1, 20, 0, 0, '3'),"
        " ('0001', '0000000002', '0000000002', '001', '01', 'P1', 2, 10, 0, 0, '1'),"
        " ('0001', '0000000002', '0000000002', '002', '01', 'P2', 1, 5.5, 0, 0, '6'),"
        " ('0001', '0000000003', '0000000003', '001', '01', 'P2', 3, 5, 0, 0, '2')",
    };
    for (const char* c : pedidos) db().execute(c);
}

}  // namespace test_support
