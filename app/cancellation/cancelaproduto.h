#pragma once
// The host's CancelaProduto: the cancellation screen for one tab of the branch.
#include <string>

#include "app/cancellation/cancellation_store.h"

class QWidget;

namespace app::cancellation {

// Opens the screen for the tab (nrComanda, dsComanda) of the branch; an
// order that is gone, closed or without reasons to choose from is said in a
// message instead. Returns the item numbers cancelled.
std::vector<std::string> CancelaProduto(platform::db::Connection& db, const std::string& cdFilial,
                                        const std::string& nrComanda, const std::string& dsComanda,
                                        const CancelledBy& by, QWidget* parent);

}  // namespace app::cancellation
