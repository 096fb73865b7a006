// Login's wait for the lobby's answer: 15 s, shortened only by a well-formed test switch.
#include <stdlib.h>

#include <gtest/gtest.h>

#include "login/app/login_frame.h"

namespace {

// One table row: the text put into QV_LOGIN_REPLY_MS before the call (null leaves it unset) and
// the wait in milliseconds ReplyTimeoutMs must then return.
struct SwitchCase {
  const char* value;  // QV_LOGIN_REPLY_MS; null: unset
  UINT waitMs;
};

class ReplyTimeout : public ::testing::TestWithParam<SwitchCase> {
 protected:
  // The variable is process-wide, so it is removed after every case and cannot leak into the next
  // row.
  void TearDown() override { unsetenv("QV_LOGIN_REPLY_MS"); }
};

TEST_P(ReplyTimeout, FollowsTheSwitchOnlyWhenItShortensTheWait) {
  if (GetParam().value) {
    setenv("QV_LOGIN_REPLY_MS", GetParam().value, 1);
  } else {
    unsetenv("QV_LOGIN_REPLY_MS");
  }
  EXPECT_EQ(CLoginFrame::ReplyTimeoutMs(), GetParam().waitMs);
}

// Only "2000" actually shortens the wait. Empty, zero, negative, above-15000 and non-numeric texts
// all give the 15000 default.
INSTANTIATE_TEST_SUITE_P(Values, ReplyTimeout,
                         ::testing::Values(SwitchCase{nullptr, 15000}, SwitchCase{"", 15000},
                                           SwitchCase{"2000", 2000}, SwitchCase{"15000", 15000},
                                           SwitchCase{"15001", 15000}, SwitchCase{"0", 15000},
                                           SwitchCase{"-5", 15000}, SwitchCase{"2s", 15000}));

}  // namespace
