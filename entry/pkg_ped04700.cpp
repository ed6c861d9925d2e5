// The module entry: one call is one run of the desk. The screen is created,
// prepared, shown modally unless its start-up already ended the run,
// harvested into the host's result array and destroyed, together with the
// data service, whatever happened.
#include "entry/pkg_ped04700.h"

#include <QApplication>
#include <stdexcept>

#include "desk/tfrmpedido.h"
#include "host/failure.h"
#include "host/mensagem.h"
#include "host/services.h"
#include "service/rdmvendas.h"

desk::TfrmPedido* frmPedido = nullptr;

namespace {

constexpr int kSlots = 11;

// Runs one clean-up step; a failure there must not stop the others nor reach
// the host.
template <class F>
void semFalha(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

platform::VariantArray& slotsDoResultado(platform::Variant& result) {
    if (!result.isArray() || result.asArray().size() < kSlots)
        throw std::runtime_error("The desk's result must be an array with slots 0 to 10 (got " +
                                 result.describe() + ")");
    return result.asArray();
}

}  // namespace

extern "C" void CriaTelaPed04700(const platform::VariantArray& params, int lastIndex,
                                 platform::Variant& result) {
    bool cursorTrocado = false;
    try {
        const platform::VariantArray parametros = params;  // the host's array is not touched
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorTrocado = true;
        frmPedido = nullptr;  // a reference left over is forgotten, not destroyed
        frmPedido = new desk::TfrmPedido(nullptr);
        frmPedido->InicializaForm(parametros, lastIndex);
        slotsDoResultado(result)[10] = platform::Variant(frmPedido->FFechaTela);
        // The hourglass covers the start-up only: the attendant works on the
        // screen with the normal cursor.
        QApplication::restoreOverrideCursor();
        cursorTrocado = false;
        if (!frmPedido->FFechaTela) frmPedido->exec();
        platform::VariantArray& saida = slotsDoResultado(result);
        for (size_t i = 0; i <= 8; ++i) saida[i] = platform::Variant(frmPedido->FRetorno[i]);
        saida[9] = platform::Variant(frmPedido->FRetornoFlag);
    } catch (const platform::EAbort&) {
        // Ended on purpose (a cancelled choice, or a data-service failure that
        // MensagemMetodo has shown already): no second message.
    } catch (const std::exception& e) {
        semFalha([&] { host::showFailure(e); });
    } catch (...) {
        semFalha([] {
            host::Mensagem("Falha inesperada ao abrir o pedido delivery.", {}, "N", "N", 3, {},
                           "002", 0, nullptr);
        });
    }
    // Clean-up, whatever happened. The cursor also comes back after a failure,
    // so the attendant is not left with an hourglass.
    if (cursorTrocado) semFalha([] { QApplication::restoreOverrideCursor(); });
    semFalha([] { host::hostShell().showTaskbar(); });
    semFalha([] { host::hostShell().clearDeactivationHandler(); });
    semFalha([] {
        TrdmVendas* servico = rdmVendas;
        rdmVendas = nullptr;
        delete servico;
    });
    semFalha([] {
        desk::TfrmPedido* tela = frmPedido;
        frmPedido = nullptr;
        delete tela;
    });
}

extern "C" void Initialize() {}

extern "C" void Finalize() { desk::liberaTabelasOrigem(); }

extern "C" const DeskPackageInfo* GetPackageInfoTable() {
    static const char* const units[] = {"Pkg_ped04700", "Srv_ped04700", "Cli_Ped04700"};
    static const DeskPackageInfo info{"Pkg_ped04700", 3, units};
    return &info;
}
