// The blocks Login sends, as the lobby decodes them.
#include "parlor/core/login_channel.h"

#include <gtest/gtest.h>

namespace {

struct CommandCase {
  WORD main;
  WORD sub;
  int size;
  LoginCommand command;
};

// Only main code 200 is decoded. Sub 1 needs exactly 98 bytes, while subs 2 to 5 are taken at any
// size, and subs 0 and 6 are ignored. Other main codes are ignored even with 98 bytes.
TEST(LoginChannel, DecodesEveryCodeFromLogin) {
  const CommandCase cases[] = {
      {200, 1, 98, LoginCommand::kAccount}, {200, 1, 97, LoginCommand::kIgnored}, {200, 1, 0, LoginCommand::kIgnored},
      {200, 2, 0, LoginCommand::kShow},     {200, 3, 0, LoginCommand::kQuit},     {200, 4, 0, LoginCommand::kSwap},
      {200, 5, 0, LoginCommand::kGuest},    {200, 6, 0, LoginCommand::kIgnored},  {200, 0, 0, LoginCommand::kIgnored},
      {201, 1, 98, LoginCommand::kIgnored}, {100, 3, 98, LoginCommand::kIgnored},
  };
  for (const CommandCase& c : cases) {
    EXPECT_EQ(DecodeLoginCommand(PipeKey(c.main, c.sub), c.size), c.command) << c.main << "," << c.sub << "," << c.size;
  }
}

}  // namespace
