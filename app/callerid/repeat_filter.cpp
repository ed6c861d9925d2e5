/*
 * Tells a new call from a repeat: expired sightings are purged first, so one still stored means a
 * repeat.
 */
#include "app/callerid/repeat_filter.h"

namespace callerid {

bool RepeatFilter::accept(const QString& digits, qint64 nowMs) {
    m_lastSeen.removeIf([&](const auto& seen) { return nowMs - seen.value() >= m_windowMs; });
    const bool fresh = !m_lastSeen.contains(digits);
    if (m_windowMs > 0) m_lastSeen.insert(digits, nowMs);
    return fresh;
}

}  // namespace callerid
