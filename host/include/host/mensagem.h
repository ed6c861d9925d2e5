#pragma once
// Dialogs and results of the common library. Both dispatch to the dialog
// service that the host installs (host/services.h).
#include <string>

#include "platform/data/clientdataset.h"
#include "platform/data/variant.h"

namespace host {

// Kinds: 1 asks yes/no (true when confirmed); 0, 2 and 3 inform (0 notice,
// 2 warning, 3 error or blocked operation).
bool Mensagem(const std::string& text, const std::string& caption = {},
              const std::string& a3 = "N", const std::string& defaultYes = "N", int kind = 0,
              const std::string& a6 = {}, const std::string& a7 = "002", int a8 = 0,
              platform::ClientDataSet* dataSet = nullptr);

// Unpacks a data-service result: returns the packet, array or Boolean it carries.
// A failure text is shown naming the function, the unit and the detail, and
// the command then ends with EAbort (the failure never comes back as data).
platform::Variant MensagemMetodo(const platform::Variant& result, bool a2, int a3,
                                 const std::string& functionName, const std::string& unitName,
                                 const std::string& detail, const std::string& idEsquema);

}  // namespace host
