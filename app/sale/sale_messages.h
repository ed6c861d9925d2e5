#pragma once
// The sale screen's message boxes, with Portuguese buttons.
#include <QString>

class QWidget;

namespace app {

// "Sim"/"Não"; Esc answers "Não". True when the attendant confirms.
bool askSale(QWidget* parent, const QString& text, bool defaultYes = false);
// One "OK": a notice (warning icon) for something the attendant can fix.
void noticeSale(QWidget* parent, const QString& text);
// An error: the short text, and a "Detalhes" button that shows the details.
void failSale(QWidget* parent, const QString& text, const QString& details);

}  // namespace app
