#pragma once
// The message of a call's failure, for a test that compares it.
#include <exception>
#include <functional>
#include <string>

namespace test_support {

// What the call threw as E says; "no failure" when it threw nothing. Any other
// exception goes on to the test.
template <typename E = std::exception>
std::string messageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const E& e) {
        return e.what();
    }
    return "no failure";
}

}  // namespace test_support
