// Keyboard commands, button states, the exit command and the small screen
// events that go with them.
#include <QLineEdit>

#include "desk/tfrmpedido.h"
#include "host/consiste.h"
#include "host/mensagem.h"
#include "platform/data/utf8.h"

namespace desk {
namespace {

// A key whose command button is disabled does nothing.
void seHabilitado(const QWidget* botao, const std::function<void()>& comando) {
    if (botao->isEnabled()) comando();
}

}  // namespace

void TfrmPedido::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const std::string texto = edtTelefone->text().toStdString();
            if (texto.empty()) break;
            if (platform::utf8::length(texto) >= 12) {
                ValidaConsumidor(host::SoNumerosStr(texto), "", "");
            } else {
                host::Mensagem("O código DDD do Telefone deve ser informado.", {}, "N", "N", 3, {},
                               "002", 0, nullptr);
                defineTextoTelefone("");
            }
            break;
        }
        case Qt::Key_Escape: dxfSairClick(); break;
        case Qt::Key_F2: dxfPesqConsClick(); break;
        case Qt::Key_F3: seHabilitado(sbtEditarConsumidor, [this] { sbtEditarConsumidorClick(); }); break;
        case Qt::Key_F4: seHabilitado(sbtEndEntrega, [this] { sbtEndEntregaClick(); }); break;
        case Qt::Key_F5: seHabilitado(sbtHistoricoEndereco, [this] { sbtHistoricoEnderecoClick(); }); break;
        case Qt::Key_F6: seHabilitado(dxfHistoricoPedidos, [this] { dxfHistoricoPedidosClick(); }); break;
        case Qt::Key_F7: seHabilitado(dxfTelefone, [this] { dxfTelefoneClick(); }); break;
        case Qt::Key_F8: seHabilitado(sbtNovoCons, [this] { sbtNovoConsClick(); }); break;
        case Qt::Key_F9: seHabilitado(dxfRecebimento, [this] { dxfRecebimentoClick(); }); break;
        case Qt::Key_F10: seHabilitado(dxfAlterarPedido, [this] { dxfAlterarPedidoClick(); }); break;
        case Qt::Key_F11: seHabilitado(dxfCancelarProduto, [this] { dxfCancelarProdutoClick(); }); break;
        case Qt::Key_F12: seHabilitado(dxfNovoPedido, [this] { dxfNovoPedidoClick(); }); break;
        default: break;
    }
    // The Alt key alone opens the delivery-date step at once, enabled or not.
    // (Platforms differ in whether the press of Alt itself carries Alt.)
    if (key == Qt::Key_Alt && (shift & ~Qt::AltModifier) == Qt::NoModifier) dxfDataEntregaClick();
    // Ctrl+Delete never reaches the controls.
    if (key == Qt::Key_Delete && shift == Qt::ControlModifier) key = 0;
    // Alt+F4 does not close the screen (its F4 command has already run).
    if (key == Qt::Key_F4 && shift == Qt::AltModifier) key = 0;
}

void TfrmPedido::ControleBotoes() {
    bool statusAberto = false;
    if (cdsHistoricoVendas.active() && !cdsHistoricoVendas.isEmpty()) {
        const std::string status = cdsHistoricoVendas.fieldByName("IDSTCOMANDA").asString();
        statusAberto = status == "1" || status == "2" || status == "3";
    }
    const bool itensMostrados = cdsHistItemVendas.active() && !cdsHistItemVendas.isEmpty();
    const bool consumidorMostrado = !bldNmCons->caption().empty();

    dxfRecebimento->setEnabled(itensMostrados && statusAberto);
    dxfAlterarPedido->setEnabled(statusAberto);
    dxfCancelarProduto->setEnabled(itensMostrados && statusAberto);
    sbtEndEntrega->setEnabled(consumidorMostrado && statusAberto);
    sbtHistoricoEndereco->setEnabled(consumidorMostrado && statusAberto);
    dxfHistoricoPedidos->setEnabled(consumidorMostrado);
    dxfNovoPedido->setEnabled(consumidorMostrado);
    dxfDataEntrega->setEnabled(itensMostrados || FIdTipoPedido == "E");
    sbtEditarConsumidor->setEnabled(FIdPerEdtConsFCxa == "S");
    sbtNovoCons->setEnabled(FIdPerCadConsFCxa == "S");
}

void TfrmPedido::dxfSairClick() {
    FRetorno[0] = "VENDA_DELIVERY";
    for (int i = 1; i <= 6; ++i) FRetorno[static_cast<size_t>(i)].clear();
    FRetorno[7] = "B";
    FRetornoFlag = false;
    FRetorno[8].clear();
    accept();  // ends the modal show; the entry hands the slots to the host
}

void TfrmPedido::FormShow() { edtTelefone->setFocus(); }

void TfrmPedido::cdsControleAcessAfterOpen() {
    // Edits to the operator data are applied without a log of pending changes.
    cdsControleAcess.logChanges = false;
}

}  // namespace desk
