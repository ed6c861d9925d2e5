#pragma once
// The order screen over a small branch in a fresh database of each engine,
// with the scripted host installed and the data service connected to it.
//
// The branch "0001" has one client "C1" with these consumers:
//   1 Ana   main 11911110001, second 1133330001, mobile 11988880001, born 25/12/1990;
//           orders 0000000001 (DLV_QOR, closed) and 0000000002 (newest: ENC_7,
//           DLV_IFO, pending, fee 4, discount 2, scheduled 20/12/2026 12:30, contact)
//   2 Bruno 11922220000, born 10/03/1985; order 0000000003 (pickup, status 7, origin
//           ZZZ_XXX, description without prefix)
//   3 Carla 11933330000, mobile 11922220000 (shares Bruno's number); no orders
//   4 Davi  11944440000, inactive
//   5 Eva   only a mobile 11955550000, no birth date, no orders
//   7'A Gil 11977770000 (a quote in the consumer code)
#include <memory>
#include <string>
#include <vector>

#include "desk/tfrmpedido.h"
#include "support/db_test.h"
#include "support/scripted_host.h"

namespace test_support {

// A payment line of an order (MOVCAIXADLV).
struct LinhaPagamento {
    std::string tipo;  // IDTIPOMOVIVEDLV
    double valor;
    std::string forma;  // CDTIPORECE
};

class ScreenTest : public DbTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    desk::TfrmPedido& tela() { return *tela_; }
    ScriptedHost host;

    // Types into the telephone box and presses Enter, as the attendant does.
    void digitaTelefone(const std::string& teclas);
    void confirma();
    // Texts of one column of a grid, as shown.
    std::vector<std::string> colunaGrade(const desk::DataSetModel* modelo, const std::string& campo);
    std::string texto(const desk::TextButton* b) const { return b->caption(); }
    std::string texto(const desk::Label* r) const { return r->caption(); }
    double numeroNoBanco(const std::string& sql);  // 0 when the query gives no row

    // The order current on screen (its NRVENDAREST).
    std::string pedidoAtual();
    // The query of one column of an order's tab (COMANDAVEN), for a caller
    // with a fallback of its own when there is no such order.
    static std::string sqlDoPedido(const std::string& coluna, const std::string& nrVendaRest);
    // That column as recorded, as text; empty when there is no such order.
    std::string noPedido(const std::string& coluna, const std::string& nrVendaRest);
    // Writes a payment line of the order, of client C1 and consumer 1.
    void gravaLinha(const std::string& seq, const LinhaPagamento& linha,
                    const std::string& nrVendaRest = "0000000002");

    // The rows of the case's database; the small branch above unless overridden.
    virtual void carregaDados();

  private:
    std::unique_ptr<desk::TfrmPedido> tela_;
};

}  // namespace test_support
