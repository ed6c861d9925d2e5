/*
 * Checks step by step that a tab can have products cancelled, then runs the dialog that does it.
 * The tab, its status and the reasons are tested in that order, and the first failure shows a
 * message and returns an empty list. Leaving the dialog also gives an empty list, so a caller
 * cannot tell the two apart by the result.
 */
#include "app/cancellation/cancelaproduto.h"

#include "app/cancellation/cancellation_dialog.h"
#include "app/common/dialog_parts.h"

namespace app::cancellation {

namespace {

void tell(const QString& text, QWidget* parent) {
    showOkMessage(QMessageBox::Warning, QStringLiteral("Cancelar produtos"), text, parent);
}

}  // namespace

std::vector<std::string> CancelaProduto(platform::db::Connection& db, const std::string& cdFilial,
                                        const std::string& nrComanda, const std::string& dsComanda,
                                        const CancelledBy& by, QWidget* parent) {
    const CancelTab tab = findTab(db, cdFilial, nrComanda, dsComanda);
    if (!tab.found) {
        tell(QStringLiteral("O pedido não foi encontrado."), parent);
        return {};
    }
    if (!acceptsCancellation(tab.idStComanda)) {
        tell(QStringLiteral("O pedido não permite mais cancelar produtos."), parent);
        return {};
    }
    std::vector<Reason> reasons = readReasons(db);
    if (reasons.empty()) {
        tell(QStringLiteral("Nenhum motivo de cancelamento está cadastrado."), parent);
        return {};
    }
    CancellationDialog dialog(db, tab, readItems(db, tab.key), std::move(reasons), by, parent);
    if (dialog.exec() != QDialog::Accepted) return {};
    // Filled before the dialog accepts, so it is complete here.
    return dialog.cancelled();
}

}  // namespace app::cancellation
