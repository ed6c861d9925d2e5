/*
 * Decides whether one operation may go ahead and logs the outcome on the way. The till operator's
 * own right is looked up first; when it is lacking, a modal dialog asks for another operator's
 * code and password and checks them through a callback that runs in this function's scope. The
 * returned grant names both operators, and a default one means no.
 */
#include "app/access/access_check.h"

#include "app/access/access_log.h"
#include "app/access/authorisation_dialog.h"
#include "app/access/operators.h"

namespace app::access {

AccessGrant checkAccess(platform::db::Connection& db, const AccessContext& till, int accessCode,
                        const std::string& cdOperador, QWidget* parent,
                        const AccessCheckOptions& options) {
    const std::optional<Operator> tillOperator = findOperator(db, cdOperador);
    // Captures by reference, which holds because the callback that uses it runs inside exec(),
    // while these locals are alive.
    auto log = [&](AccessResult result, const std::string& authoriser, const std::string& why) {
        AccessLogEntry entry;
        entry.cdFilial = till.cdFilial;
        entry.cdCaixa = till.cdCaixa;
        entry.operation = "VERIFICA_ACESSO";
        entry.accessCode = accessCode;
        entry.result = result;
        entry.cdOperador = cdOperador;
        entry.nmOperador = tillOperator ? tillOperator->name : std::string();
        entry.cdOperAutor = authoriser;
        entry.text1 = why;
        appendAccessLog(db, entry);
    };

    if (hasRight(db, cdOperador, accessCode)) {
        log(AccessResult::Permitted, cdOperador, {});
        return {true, accessCode, cdOperador, cdOperador};
    }

    const QString who = cdOperador.empty() ? QStringLiteral("O operador do caixa")
                                           : QStringLiteral("O operador %1").arg(
                                                 QString::fromStdString(cdOperador));
    const QString reason =
        who + QStringLiteral(" não tem permissão para esta operação. Um operador autorizado "
                             "deve informar seu código e sua senha.");
    AuthorisationDialog dialog(
        reason,
        [&](const std::string& code, const std::string& password) -> std::optional<QString> {
            // A grant writes no row here. It is logged once after exec() returns, when the
            // authoriser can be read from the dialog.
            switch (authorise(db, code, password, accessCode)) {
                case Authorisation::Granted: return std::nullopt;
                case Authorisation::NoRight:
                    log(AccessResult::Refused, code, "operador sem permissão");
                    return QStringLiteral("O operador %1 não tem permissão para autorizar esta operação.")
                        .arg(QString::fromStdString(code));
                // Leaves the switch for the shared refusal below, whose wording does not tell an
                // unknown operator from a wrong password.
                case Authorisation::BadCredentials: break;
            }
            log(AccessResult::Refused, code, "operador ou senha inválidos");
            return QStringLiteral("Operador ou senha inválidos.");
        },
        options.refusalDelayMs, options.maxAttempts, parent);
    if (dialog.exec() == QDialog::Accepted) {
        log(AccessResult::Authorised, dialog.authoriser(), {});
        return {true, accessCode, cdOperador, dialog.authoriser()};
    }
    // With three refused passwords the log already holds three rows, so none is added; a cancel
    // after one refusal adds a second row.
    if (!dialog.attemptsExhausted()) log(AccessResult::Refused, {}, "autorização cancelada");
    return {};
}

}  // namespace app::access
