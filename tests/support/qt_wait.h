#pragma once
// Waiting in Qt tests on events, never on fixed delays.
#include <QTest>

namespace test_support {

// Generous: a loaded machine is slow, and a passing test never waits this long.
constexpr int kPatienceMs = 15000;

template <typename Predicate>
bool eventually(Predicate predicate) {
    return QTest::qWaitFor(predicate, kPatienceMs);
}

}  // namespace test_support
