#pragma once
// The caller-ID log category ("desk.callerid"). Technical detail goes here,
// never a secret.
#include <QLoggingCategory>

namespace callerid {
Q_DECLARE_LOGGING_CATEGORY(lcCallerId)
}
