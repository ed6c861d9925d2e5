#include "host/mensagem.h"

#include <iostream>

#include "host/failure.h"
#include "host/services.h"

namespace host {

bool Mensagem(const std::string& text, const std::string& /*caption*/, const std::string& /*a3*/,
              const std::string& defaultYes, int kind, const std::string& /*a6*/,
              const std::string& /*a7*/, int /*a8*/, platform::ClientDataSet* /*dataSet*/) {
    HostServices* services = hostServices();
    if (!services || !services->dialogs) {
        // No one to ask: the message goes to the error stream and a question
        // counts as declined.
        std::cerr << text << '\n';
        return false;
    }
    const bool answer = services->dialogs->showMessage(text, kind, defaultYes == "S");
    return kind == 1 ? answer : true;
}

platform::Variant MensagemMetodo(const platform::Variant& result, bool /*a2*/, int /*a3*/,
                                 const std::string& functionName, const std::string& unitName,
                                 const std::string& detail, const std::string& /*idEsquema*/) {
    if (!result.isText() || result.asString().empty()) return result;
    const std::string failure = result.asString();
    logFailure(failureSentence(functionName, failure),
               methodFailureDetails(functionName, unitName, detail, failure));
    HostServices* services = hostServices();
    if (services && services->dialogs)
        services->dialogs->showMethodFailure(functionName, unitName, detail, failure);
    throw platform::EAbort();
}

}  // namespace host
