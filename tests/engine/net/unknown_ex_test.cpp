/*
 * Checks the interface identity helpers. IID_IUnknownEx must keep a fixed byte layout, and
 * SameInterfaceId tells ids apart down to their last byte. A version word is accepted only when
 * each of its top three bytes is 1, whatever its low byte holds. InterfaceMatches needs both an
 * accepted version and equal ids.
 */
#include "engine/net/unknown_ex.h"

#include <gtest/gtest.h>

namespace {

constexpr GUID kSomeId = {0xB387CEA1, 0x33C0, 0x4397, {0xB3, 0x03, 0x4F, 0x1B, 0xAB, 0x1C, 0xB5, 0x5F}};

TEST(UnknownExTest, InterfaceIdOfTheBaseHasItsByteLayout) {
  const BYTE expected[16] = {0x93, 0x4B, 0xF0, 0x2F, 0xFB, 0x01, 0x87, 0x43,
                             0x80, 0x86, 0xB7, 0x72, 0xCD, 0x14, 0xFD, 0xDD};
  EXPECT_EQ(0, std::memcmp(&IID_IUnknownEx, expected, sizeof expected));
}

TEST(UnknownExTest, IdsDifferingOnlyInTheirLastByteAreNotEqual) {
  GUID other = kSomeId;
  // Flipping the lowest bit of the last byte is enough to make two ids unequal.
  other.Data4[7] ^= 1;
  EXPECT_TRUE(SameInterfaceId(kSomeId, kSomeId));
  EXPECT_FALSE(SameInterfaceId(kSomeId, other));
}

TEST(UnknownExTest, VersionWordNeedsEachOfItsThreeHighBytesToBeOne) {
  struct Case {
    DWORD version;
    bool accepted;
  } cases[] = {
      {0x01010100, true},  {0x010101FF, true},  {0x01010101, true}, {0x01010000, false},
      {0x02010100, false}, {0x01020100, false}, {0x00010100, false}, {0x00000000, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.accepted, InterfaceVersionAccepted(c.version)) << std::hex << c.version;
    EXPECT_EQ(c.accepted, InterfaceMatches(kSomeId, c.version, kSomeId)) << std::hex << c.version;
  }
  // Even with the library's own version word, a different id is refused.
  EXPECT_FALSE(InterfaceMatches(kSomeId, kInterfaceVersion, IID_IUnknownEx));
}

}  // namespace
