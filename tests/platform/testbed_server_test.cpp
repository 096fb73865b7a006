/*
 * Checks that TestbedServer starts a server of the named kind with the given arguments and reports
 * its port, and reports 0 for a kind it does not know.
 */
#include "support/testbed_server.h"

#include <gtest/gtest.h>

namespace {

TEST(TestbedServer, StartsAnHttpServerAndTellsItsPort) {
  qvtest::TestbedServer server("http", {"--root", "."});
  EXPECT_GT(server.port(), 0);
  server.Stop();
}

TEST(TestbedServer, AnUnknownKindGivesNoPort) {
  qvtest::TestbedServer server("no-such-server", {});
  EXPECT_EQ(server.port(), 0);
}

}  // namespace
