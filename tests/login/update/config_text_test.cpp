#include <gtest/gtest.h>

#include <string>

#include "login/update/unlink_socket.h"

namespace {

// A text whose length does not match the one it announces.
constexpr char kWrongLength[] = "0206416b01010202030304040505";

TEST(ConfigText, UnscramblesAndRefusesMalformedTexts) {
  // Twenty digits per five plain bytes: "02" is the length, then key/value pairs.
  const std::string hi = "026a" "0069" "0000" "0000" "0000";
  char out[16] = "x";
  EXPECT_EQ(CUnLinkSocket::DecodeConfigText(hi.c_str(), out, sizeof out), 2);
  EXPECT_STREQ(out, "hi");
  struct Case {
    const char* text;
    int result;
  };
  const Case malformed[] = {{"", 0}, {"02", 0}, {kWrongLength, 0}, {"026a00zz000000000000", 0}};
  for (const Case& c : malformed) {
    char buffer[16] = "x";
    EXPECT_EQ(CUnLinkSocket::DecodeConfigText(c.text, buffer, sizeof buffer), c.result) << c.text;
    EXPECT_STREQ(buffer, "") << c.text;
  }
  char small[2] = "x";
  EXPECT_EQ(CUnLinkSocket::DecodeConfigText(hi.c_str(), small, sizeof small), 2);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(CUnLinkSocket::DecodeConfigText(nullptr, out, sizeof out), 0);
}

}  // namespace
