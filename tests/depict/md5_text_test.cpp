/*
 * Checks two MD5 helpers against known digests, then checks the sign object's MD5 entry point.
 * Each text goes through depict::Md5Hex, which is given an explicit length, and through
 * MakeTextDigest, which takes a zero-terminated string; both must give the same 32 lowercase hex
 * digits. The second test gets the sign object through a span created by CreateSpanCircus with a
 * null argument. It checks that MakeMD5 refuses a null input or output and that SetItemSink
 * refuses null. DestroySign must then leave GetSignCircus returning null.
 */
#include "depict/md5_text.h"

#include <gtest/gtest.h>

#include <string>

#include "depict/depict_app.h"

namespace {

TEST(Md5TextTest, TheDigestsOfTheReferenceSuite) {
  struct Case {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    char out[depict::kMd5HexSize];
    depict::Md5Hex(c.text.data(), c.text.size(), out);
    EXPECT_STREQ(out, c.digest) << c.text;
    char text[depict::kMd5HexSize];
    // The empty text is one of the cases, so a zero-length input must still succeed and give its
    // digest.
    ASSERT_TRUE(MakeTextDigest(c.text.c_str(), text));
    EXPECT_STREQ(text, c.digest) << c.text;
  }
}

TEST(SignCircusTest, TheWindowsDigestRefusesNull) {
  ISpanCircus* span = CreateSpanCircus(nullptr);
  ASSERT_NE(span, nullptr);
  ISignCircus* sign = span->GetSignCircus();
  ASSERT_NE(sign, nullptr);
  char out[33];
  EXPECT_TRUE(sign->MakeMD5("pw", out));
  EXPECT_STREQ(out, "8fe4c11451281c094a6578e6ddbf5eed");
  EXPECT_FALSE(sign->MakeMD5(nullptr, out));
  EXPECT_FALSE(sign->MakeMD5("pw", nullptr));
  EXPECT_FALSE(sign->SetItemSink(nullptr));
  EXPECT_TRUE(span->DestroySign());
  EXPECT_EQ(span->GetSignCircus(), nullptr);
}

}  // namespace
