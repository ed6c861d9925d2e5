#pragma once
// The sale screen's messages. Questions and notices go through the host's
// message dialog (host::dialogs(), installed by the host as for every host
// screen); a failure shows a short text with the technical one behind
// "Detalhes".
#include <QString>

class QWidget;

namespace app {

// "Sim"/"Não" (Esc answers "Não"); true when the attendant confirms.
bool askSale(const QString& text);
// Something the attendant can fix (warning) ...
void warnSale(const QString& text);
// ... or an operation refused (error kind).
void refuseSale(const QString& text);
// A failure: the short text, and a "Detalhes" button that shows the details.
void failSale(QWidget* parent, const QString& text, const QString& details);

}  // namespace app
