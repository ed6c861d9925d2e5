#pragma once
// The host's access check (VerificaAcesso): the operator at the till who
// holds the access code passes at once; otherwise an authorising operator
// gives code and password for this one operation. Every outcome goes to the
// access log.
#include <string>

#include "platform/db/database.h"

class QWidget;

namespace app::access {

struct AccessContext {
    std::string cdFilial;  // branch and till, for the log
    std::string cdCaixa;
};

struct AccessCheckOptions {
    int refusalDelayMs = 1500;  // wait after a refused password
    int maxAttempts = 3;        // refused passwords before the check gives up
};

struct AccessGrant {
    bool granted = false;
    int accessCode = 0;
    std::string cdOperador;   // the operator at the till
    std::string cdOperAutor;  // who authorised: the same operator when it holds the code
};

AccessGrant checkAccess(platform::db::Connection& db, const AccessContext& till, int accessCode,
                        const std::string& cdOperador, QWidget* parent,
                        const AccessCheckOptions& options = {});

}  // namespace app::access
