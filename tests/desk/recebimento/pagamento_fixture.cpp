/*
 * Builds what the payment tests stand on: packets of payment lines for the scripted payment
 * screen, a host answer that writes cash movements, and the extra rows and till fields laid over
 * the base screen fixture. SetUp lets the base class prepare the screen and then fills till and
 * operator fields; carregaDados adds payment forms and buttons after the base data. linhasDoPedido
 * reads MOVCAIXADLV back, so cases can compare what was stored and not just what the screen shows.
 */
#include "pagamento_fixture.h"

#include <cstdio>

#include "host/services.h"
#include "platform/data/format.h"

namespace pagamento_test {

using platform::FieldDef;
using platform::FieldType;
using platform::Variant;

platform::DataPacket pagamentos(const std::vector<Linha>& linhas) {
    std::vector<FieldDef> campos;
    for (const char* nome : {"CDFILIAL", "NRVENDAREST", "NRSEQUMOVI", "IDTIPOMOVIVEDLV",
                             "VRMOVIVENDDLV", "CDTIPORECE", "NMTIPORECE", "CDCLIENTE",
                             "NRCARTBANCODLV", "CDCONSUMIDOR", "CDTIPOTROCO", "IDTIPORECE"}) {
        FieldDef f;
        f.name = nome;
        // f.name is a std::string by now, so this compares text and not pointers.
        f.type = f.name == "VRMOVIVENDDLV" ? FieldType::Float : FieldType::String;
        campos.push_back(f);
    }
    std::vector<platform::Row> rows;
    const Variant vazio{std::string()};
    // Values match campos by position, so a column added or moved above must move here too. {"E",
    // 10, "002"} puts E in the fourth column, 10 in the fifth, 002 in the sixth and "forma 002" in
    // the seventh. An empty list gives a packet with columns but no rows.
    for (const Linha& l : linhas)
        rows.push_back({vazio, vazio, vazio, Variant(l.tipo), Variant(l.valor), Variant(l.forma),
                        Variant("forma " + l.forma), vazio, vazio, vazio, Variant("001"), vazio});
    return platform::DataPacket(campos, rows);
}

test_support::Answer recebido(std::vector<Movimento> movimentos, std::string cartao) {
    // The closure owns the list and the card text, so both outlive this call. Movimento holds bare
    // char pointers, though: pass literals or strings that live until the answer runs.
    return std::move(test_support::Answer::yes().withRecebimento(
        [movimentos = std::move(movimentos), cartao](host::RecebimentoArgs& a) {
            platform::ClientDataSet& m = *a.movCaixa;
            // Opened if the caller has not done so, then emptied, so rows left from an earlier
            // call do not mix with the new ones.
            if (!m.active()) m.createDataSet();
            m.emptyDataSet();
            for (const Movimento& mv : movimentos) {
                m.append();
                m.fieldByName("IDTIPOMOVIVE").setAsString("E");
                m.fieldByName("CDTIPORECE").setAsString(mv.forma);
                m.fieldByName("NMTIPORECE").setAsString(mv.nome);
                m.fieldByName("VRMOVIVEND").setAsFloat(mv.valor);
                m.post();
            }
            a.recebimentoRet = static_cast<int>(movimentos.size());
            a.text14 = cartao;
        }));
}

void PagamentoTest::modoEncomenda() {
    desk::TfrmPedido& t = tela();
    t.FIdTipoPedido = "E";
    t.FNmFilial = "Filial Centro";
    t.FNmOperador = "José Conceição";
    t.FCdPortImpNf3 = "LPT1";
    t.FIdTipoImpNf3 = "2";
}

void PagamentoTest::SetUp() {
    ScreenTest::SetUp();
    // A skip or fatal failure in the base set-up returns from that function alone, so it has to be
    // checked here before the screen is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    desk::TfrmPedido& t = tela();
    t.FNrConfTela = "1";
    t.FCdCaixa = "002";
    t.FCdOperador = "0001";
    t.FNmOperador = "Atendente Um";
}

void PagamentoTest::carregaDados() {
    ScreenTest::carregaDados();
    struct Tipo {
        const char *codigo, *nome, *troco, *tipo, *mostra;
    };
    const Tipo tipos[] = {
        {"001", "Dinheiro", "001", "1", "N"},      {"002", "Cartão de Crédito", "001", "2", "N"},
        {"003", "Pix", "", "4", "N"},              {"005", "Vale-Refeição", "001", "5", "S"},
        {"006", "Conta do Cliente", "", "6", "S"}, {"", "Sem código", "", "9", "N"},
    };
    for (const Tipo& t : tipos)
        db().execute(
            "INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE, CDTIPOTROCO, IDTIPORECE, IDMOSTRARECE)"
            " VALUES (:P_COD, :P_NOME, :P_TROCO, :P_TIPO, :P_MOSTRA)",
            {{"P_COD", Variant(std::string(t.codigo))},
             {"P_NOME", Variant(std::string(t.nome))},
             {"P_TROCO", Variant(std::string(t.troco))},
             {"P_TIPO", Variant(std::string(t.tipo))},
             {"P_MOSTRA", Variant(std::string(t.mostra))}});
    // Buttons in an order of their own; the vale button is of kind "5".
    const char* const botoes[][3] = {{"00001", "1", "002"}, {"00002", "1", "001"},
                                     {"00003", "5", "005"}, {"00004", "1", "006"},
                                     {"00005", "1", "003"}, {"00006", "1", ""}};
    // The third value matches a CDTIPORECE above; 002 comes before 001 here, so button order and
    // code order can be told apart.
    for (const auto& b : botoes)
        db().execute(
            "INSERT INTO ITMENUCONFTE (CDFILIAL, NRCONFTELA, NRPGCONFTELA, NRBUTTON, IDTPBUTTON,"
            " CDIDENTBUTON) VALUES ('0001', '1', '01', :P_NR, :P_TIPO, :P_IDENT)",
            {{"P_NR", Variant(std::string(b[0]))},
             {"P_TIPO", Variant(std::string(b[1]))},
             {"P_IDENT", Variant(std::string(b[2]))}});
}

// A failed ASSERT leaves this helper but not the calling test, which runs on with the failure
// recorded.
void PagamentoTest::identificaAna() {
    ASSERT_TRUE(tela().ValidaConsumidor("11911110001", "", ""));
    ASSERT_EQ(tela().cdsHistoricoVendas.fieldByName("NRVENDAREST").asString(), "0000000002");
}

// A stored line reads like "0000000001 E 10,00 002"; an order without lines gives an empty vector.
std::vector<std::string> PagamentoTest::linhasDoPedido(const std::string& nrVendaRest) {
    std::vector<std::string> out;
    const auto rs = db().query(
        "SELECT NRSEQMOVDLV, IDTIPOMOVIVEDLV, VRMOVIVENDDLV, CDTIPORECE FROM MOVCAIXADLV"
        " WHERE CDFILIAL = '0001' AND NRVENDAREST = :P_NR ORDER BY NRSEQMOVDLV",
        {{"P_NR", Variant(nrVendaRest)}});
    for (const auto& r : rs.rows)
        out.push_back(r[0].asString() + " " + r[1].asString() + " " +
                      platform::FormatFloat("0.00", r[2].asFloat()) + " " + r[3].asString());
    return out;
}

}  // namespace pagamento_test
