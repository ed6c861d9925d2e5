#pragma once
// The order screen over the small branch of screen_fixture.h with the
// branch's payment forms and the till's context that the payment command and
// the advance read. Ana's order 0000000002 (ENC_7, pending, items 20,00, fee
// 4,00, discount 2,00: due 22,00) has no payment lines until a case writes them.
//
// Payment forms: 001 Dinheiro (change in 001), 002 Cartão de Crédito (change
// in 001), 003 Pix, 005 Vale-Refeição (hidden, offered by a button of kind
// "5"), 006 Conta do Cliente (hidden, not offered) and a form with an empty
// code (offered by its button, skipped by the desk).
#include <string>
#include <vector>

#include "platform/data/datapacket.h"
#include "support/screen_fixture.h"

namespace pagamento_test {

using Linha = test_support::LinhaPagamento;

// A packet in the columns of cdsRecebimento.
platform::DataPacket pagamentos(const std::vector<Linha>& linhas);

struct Movimento {
    const char* forma;
    const char* nome;
    double valor;
};

// What the host's payment dialog does when an advance is taken: the movements
// ("E" rows), the number handed back in argument 2 and the card text of
// argument 14.
test_support::Answer recebido(std::vector<Movimento> movimentos, std::string cartao = {});

class PagamentoTest : public test_support::ScreenTest {
  protected:
    void SetUp() override;
    void carregaDados() override;

    // Identifies Ana; her order 0000000002 is current.
    void identificaAna();
    // Scheduled-order mode at "Filial Centro", operator "José Conceição",
    // non-fiscal printer "LPT1" of kind "2".
    void modoEncomenda();
    // The order's payment lines as "kind value form", by line number.
    std::vector<std::string> linhasDoPedido(const std::string& nrVendaRest = "0000000002");
};

}  // namespace pagamento_test
