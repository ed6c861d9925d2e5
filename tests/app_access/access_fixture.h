#pragma once
// A database with the module's schema and the host's access and
// cancellation tables (the scripts of schema/host), the two demo
// operators (0001 without rights, 0002 holding access code 1) and the
// cancellation reasons; one open order with three lines.
#include <string>

#include "support/db_test.h"

namespace access_test {

class AccessDbTest : public test_support::DbTest {
  protected:
    void SetUp() override;
};

}  // namespace access_test
