#pragma once
// The caller-ID settings of the host (group "callerId" of its settings file,
// see docs/caller-id.md) and the source they choose.
#include <memory>

#include "app/callerid/caller_id_source.h"
#include "app/callerid/exchange_source.h"
#include "app/callerid/line_source.h"
#include "app/callerid/modem_source.h"

class QSettings;

namespace callerid {

struct CallerIdSettings {
    enum class Kind { None, Modem, Exchange, Line };
    Kind kind = Kind::None;
    SourceTiming timing;
    ModemSettings modem;
    ExchangeSettings exchange;
    LineSettings line;

    // Missing keys keep their defaults; an unknown source is None (logged).
    static CallerIdSettings load(QSettings& settings);
};

// The source the settings choose, not started; null for Kind::None.
std::unique_ptr<CallerIdSource> createCallerIdSource(const CallerIdSettings& settings);

}  // namespace callerid
