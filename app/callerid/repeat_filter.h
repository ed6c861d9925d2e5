#pragma once
// Drops a number seen again within a window: a modem repeats its report on
// every ring, an exchange reports one call on several channels.
#include <QHash>
#include <QString>

namespace callerid {

class RepeatFilter {
  public:
    explicit RepeatFilter(qint64 windowMs) : m_windowMs(windowMs) {}

    // True when `digits` was not seen in the `windowMs` before `nowMs`
    // (a monotonic clock). Every sighting restarts the number's window, so a
    // call that keeps ringing stays one call.
    bool accept(const QString& digits, qint64 nowMs);

  private:
    qint64 m_windowMs;
    QHash<QString, qint64> m_lastSeen;
};

}  // namespace callerid
