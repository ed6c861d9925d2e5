#pragma once
// Waiting on a caller-ID source in tests: events, never timed assertions.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include "app/callerid/caller_id_source.h"
#include "support/qt_printers.h"
#include "support/qt_wait.h"

namespace callerid::test {

using test_support::eventually;
using test_support::kPatienceMs;

// Quick retries; a long repeat window, so that every repeat counts as one.
inline SourceTiming quickTiming() {
    SourceTiming t;
    t.retryInitialMs = 20;
    t.retryMaxMs = 200;
    t.repeatWindowMs = 60000;
    t.timeoutMs = 5000;
    return t;
}

// The numbers a source reported, in order.
class CallLog {
  public:
    explicit CallLog(CallerIdSource& source) : m_spy(&source, &CallerIdSource::callReceived) {}
    QStringList numbers() const {
        QStringList list;
        for (const QList<QVariant>& call : m_spy) list.append(call.at(0).toString());
        return list;
    }
    // Waits for `count` numbers in all.
    bool waitFor(qsizetype count) {
        return eventually([&] { return m_spy.size() >= count; });
    }

  private:
    QSignalSpy m_spy;
};

inline bool waitForState(const CallerIdSource& source, CallerIdSource::State state) {
    return eventually([&] { return source.state() == state; });
}

// A fixture with an adapter made from `settings` and `timing`.
template <typename Source, typename Settings>
class SourceTest : public ::testing::Test {
  protected:
    // Makes and starts the source, and waits until it is ready.
    void startReady() {
        source = std::make_unique<Source>(settings, timing);
        calls = std::make_unique<CallLog>(*source);
        source->start();
        ASSERT_TRUE(waitForState(*source, CallerIdSource::State::Connected))
            << source->detail().toStdString();
    }

    Settings settings;
    SourceTiming timing = quickTiming();
    std::unique_ptr<Source> source;
    std::unique_ptr<CallLog> calls;
};

}  // namespace callerid::test
