#pragma once
// Message dialogs of the reference host, with the Portuguese button texts.
#include <QString>
#include <functional>

#include "host/services.h"

class QWidget;

namespace app {

// The window a host dialog belongs to: the open modal screen, else the active window.
QWidget* dialogParent();

class QtDialogs : public host::IDialogs {
  public:
    // The technical detail behind a message text, shown under "Detalhes"
    // (a device failure the host raised); empty: none.
    std::function<QString(const QString& text)> detailsFor;

    bool showMessage(const std::string& text, int kind, bool defaultYes) override;
    void showMethodFailure(const std::string& functionName, const std::string& unitName,
                           const std::string& detail, const std::string& text) override;
    // The sentence, with a "Detalhes" button that shows the detail.
    void showFailure(const std::string& sentence, const std::string& details, int kind) override;
};

}  // namespace app
