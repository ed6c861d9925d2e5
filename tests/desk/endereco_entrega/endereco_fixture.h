#pragma once
// The order screen over the small branch of ScreenTest with what the address
// commands need besides:
//   district B2 "Vila Esperança dos Campos Altos" (fee 9, time 01:00) next to
//   B1 (7,50, 00:45); a cash payment type 001;
//   Ana's newest order 0000000004 (DLV_QOR, pending, fee 3, one item of 30,
//   district B1, Rua Quatro 4) in front of her order 0000000002 (DLV_IFO);
//   two registered addresses of Ana: Rua do Histórico 77 in B2 with the
//   40-character complement kComplemento40, and Travessa Dois 8 in B1.
#include <string>

#include "support/screen_fixture.h"

namespace endereco_entrega_test {

// 40 characters, 42 bytes.
inline const std::string kComplemento40 = "Condomínio Águas Claras torre B apto 120";

class EnderecoTest : public test_support::ScreenTest {
  protected:
    void carregaDados() override;

    // Ana on screen, her newest order current.
    void identificaAna();
    // Makes the order current, as a click on its row does.
    void vaiParaPedido(const std::string& nrVendaRest);
    // A cash payment of the order (a total above it leaves the order short).
    void paga(const std::string& nrVendaRest, double valor);
    // A number of the order's tab as recorded; -1 when there is no such order.
    double numeroNoPedido(const std::string& coluna, const std::string& nrVendaRest);

    // The address area as the attendant sees it.
    struct Area {
        std::string endereco, numero, bairro, municipio, complemento, cep, referencia, taxa, tempo;
    };
    Area area();
    // Reads the area while the next message is open, that is in the middle of
    // the command that shows it.
    void leAreaNoAviso(Area& destino);
};

// The packet an address screen gives back: street "Rua Longa", number "999",
// district B2 with its fee and time, country name "Argentina" (neither the
// number nor the country name may reach the order), the given complement.
platform::Variant enderecoDaTela(const std::string& complemento);

}  // namespace endereco_entrega_test
