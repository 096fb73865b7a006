/*
 * Tests the converters between byte code pages and UTF-16, with 936 (GBK) as the ANSI code page,
 * plus UTF-8. ToWide and ToMulti make the size-query call and then the filling call, checking that
 * both agree. The tests cover terminator and length rules, too-small buffers, replacement or
 * refusal of invalid input, and parameter checks. Every GBK pair must round-trip and decode as the
 * C library's iconv decodes it alone. The lead-byte tests and the host helpers GbkToUtf8 and
 * Utf8ToGbk come last.
 */
#include "platform/win32/kernel/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/win32/kernel/handles.h"

namespace {

// The same two characters in GBK, UTF-16 and UTF-8, so each direction can be checked against the
// others.
const char kZhongWenGbk[] = "\xD6\xD0\xCE\xC4";  // 中文
const char16_t kZhongWenWide[] = u"\u4E2D\u6587";
const char kZhongWenUtf8[] = "\xE4\xB8\xAD\xE6\x96\x87";

// The first call, with null output and size 0, returns the count needed; the second fills exactly
// that many. "<fail>" makes a failed conversion show up readably in the comparison.
std::u16string ToWide(UINT codePage, DWORD flags, const std::string& text) {
  int needed = MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (needed <= 0) return u"<fail>";
  std::u16string out(static_cast<size_t>(needed), u'\0');
  EXPECT_EQ(MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), &out[0], needed), needed);
  return out;
}

// defaultChar and usedDefault go to both calls, so the size query counts the same substitutions as
// the filling call.
std::string ToMulti(UINT codePage, const std::u16string& text, BOOL* usedDefault = nullptr,
                    const char* defaultChar = nullptr) {
  int needed = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, defaultChar,
                                   usedDefault);
  if (needed <= 0) return "<fail>";
  std::string out(static_cast<size_t>(needed), '\0');
  EXPECT_EQ(WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0], needed, defaultChar,
                                usedDefault),
            needed);
  return out;
}

TEST(CodePage, GbkTextConvertsBothWaysInEveryAnsiCodePageName) {
  // CP_ACP, CP_OEMCP and CP_THREAD_ACP all behave as 936 here.
  for (UINT codePage : {CP_ACP, CP_OEMCP, CP_THREAD_ACP, 936u}) {
    EXPECT_EQ(ToWide(codePage, 0, kZhongWenGbk), kZhongWenWide) << codePage;
    EXPECT_EQ(ToMulti(codePage, kZhongWenWide), kZhongWenGbk) << codePage;
  }
  // ASCII bytes around a pair: three bytes in, three characters out.
  EXPECT_EQ(ToWide(CP_ACP, 0, std::string("a\xD6\xD0z")), u"a\u4E2Dz");
}

TEST(CodePage, EuroSignIsByte0x80BothWays) {
  // With the strict flag, 0x80 still converts, so it is a valid single byte here.
  EXPECT_EQ(ToWide(CP_ACP, MB_ERR_INVALID_CHARS, "\x80"), u"\u20AC");
  EXPECT_EQ(ToMulti(CP_ACP, u"\u20AC"), "\x80");
}

TEST(CodePage, UserDefinedAreaMapsToPrivateUse) {
  // The pair AA A1 lies in a user-defined area and maps to the private-use character U+E000.
  EXPECT_EQ(ToWide(CP_ACP, MB_ERR_INVALID_CHARS, "\xAA\xA1"), u"\uE000");
  EXPECT_EQ(ToMulti(CP_ACP, u"\uE000"), "\xAA\xA1");
}

TEST(CodePage, MinusOneLengthCountsTheTerminatingZero) {
  // -1 counts the terminator: two characters plus one makes 3. Going the other way, two GBK pairs
  // of 2 bytes each plus one makes 5.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kZhongWenGbk, -1, nullptr, 0), 3);
  WCHAR wide[8];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kZhongWenGbk, -1, wide, 8), 3);
  EXPECT_EQ(std::u16string(wide), kZhongWenWide);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, kZhongWenWide, -1, nullptr, 0, nullptr, nullptr), 5);
  char narrow[8];
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, kZhongWenWide, -1, narrow, 8, nullptr, nullptr), 5);
  EXPECT_STREQ(narrow, kZhongWenGbk);
}

TEST(CodePage, ExplicitLengthNeedsNoTerminatorAndWritesNone) {
  WCHAR wide[4] = {u'x', u'x', u'x', u'x'};
  // Only "ab" is converted, and wide[2] keeps its 'x', so no terminator is written.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcdef", 2, wide, 4), 2);
  EXPECT_EQ(wide[1], u'b');
  EXPECT_EQ(wide[2], u'x');
}

TEST(CodePage, TooSmallOutputFailsWithInsufficientBuffer) {
  WCHAR wide[1];
  SetLastError(0);
  // Four GBK bytes need two WCHARs but the buffer holds one. Below, two characters need 4 GBK
  // bytes or 6 UTF-8 bytes against a buffer of 3.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kZhongWenGbk, 4, wide, 1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  char narrow[3];
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, kZhongWenWide, 2, narrow, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, kZhongWenWide, 2, narrow, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

struct InvalidCase {
  const char* name;
  UINT codePage;
  std::string input;
  std::u16string replaced;  // without MB_ERR_INVALID_CHARS
};

TEST(CodePage, InvalidInputIsReplacedOrRefusedWithTheFlag) {
  // The literals are split, as in "\x81" "0", so the hex escape does not take in the next
  // character. Without the flag, a bad lead byte gives one '?' and the byte after it is kept. A
  // pair naming nothing gives one '?' for both bytes. UTF-8 gives one U+FFFD per bad byte
  // (overlong, surrogate), but one for a truncated sequence at the end.
  const InvalidCase cases[] = {
      {"lead byte before ASCII", CP_ACP, "\x81" "0", u"?0"},
      {"lead byte at the end", CP_ACP, "a\x81", u"a?"},
      {"pair naming no character", CP_ACP, "\xA2\xE3z", u"?z"},
      {"lead byte before 0x7F", CP_ACP, "\x81\x7F", u"?\x7F"},
      {"UTF-8 cut sequence", CP_UTF8, "\xC3(", u"\uFFFD("},
      {"UTF-8 stray continuation", CP_UTF8, "a\x80" "b", u"a\uFFFDb"},
      {"UTF-8 overlong", CP_UTF8, "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"UTF-8 surrogate", CP_UTF8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"UTF-8 truncated three bytes", CP_UTF8, "\xE4\xB8", u"\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToWide(c.codePage, 0, c.input), c.replaced) << c.name;
    SetLastError(0);
    // With MB_ERR_INVALID_CHARS every case is refused, returning 0 and setting
    // ERROR_NO_UNICODE_TRANSLATION.
    EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.input.data(), static_cast<int>(c.input.size()),
                                  nullptr, 0),
              0)
        << c.name;
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION) << c.name;
  }
}

TEST(CodePage, UnmappableWideCharactersBecomeTheDefaultCharacter) {
  // Starting at TRUE shows that the call clears the flag when nothing needs substituting.
  BOOL used = TRUE;
  EXPECT_EQ(ToMulti(CP_ACP, u"a\u4E2D", &used), "a\xD6\xD0");
  EXPECT_FALSE(used);
  EXPECT_EQ(ToMulti(CP_ACP, u"a\u0E01b", &used), "a?b");  // Thai: not in GBK
  EXPECT_TRUE(used);
  used = FALSE;
  // U+1F600 is two UTF-16 units but gives a single '?'; a lone high surrogate also gives '?'.
  EXPECT_EQ(ToMulti(CP_ACP, u"\U0001F600x", &used), "?x");  // one '?' for the pair
  EXPECT_TRUE(used);
  EXPECT_EQ(ToMulti(CP_ACP, u"\xD800x", &used), "?x");
  EXPECT_EQ(ToMulti(CP_ACP, u"\u0E01", &used, "#"), "#");
  // The default character may be a single byte or a whole GBK pair.
  EXPECT_EQ(ToMulti(CP_ACP, u"\u0E01", &used, "\xA1\xF5"), "\xA1\xF5");  // a GBK pair as default
}

TEST(CodePage, Utf8ConvertsBothWaysIncludingSupplementaryCharacters) {
  EXPECT_EQ(ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, kZhongWenUtf8), kZhongWenWide);
  EXPECT_EQ(ToMulti(CP_UTF8, kZhongWenWide), kZhongWenUtf8);
  EXPECT_EQ(ToWide(CP_UTF8, 0, "\xF0\x9F\x98\x80"), u"\U0001F600");
  EXPECT_EQ(ToMulti(CP_UTF8, u"\U0001F600"), "\xF0\x9F\x98\x80");
  // Without the flag, a lone low surrogate becomes the UTF-8 encoding of U+FFFD; with
  // WC_ERR_INVALID_CHARS the lone surrogate is refused.
  EXPECT_EQ(ToMulti(CP_UTF8, u"a\xDC00"), "a\xEF\xBF\xBD");
  const char16_t lone[] = u"\xD800";
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 1, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST(CodePage, BadParametersFail) {
  WCHAR wide[4];
  char narrow[4];
  BOOL used;
  // Aligned for char16_t so the same buffer can serve as wide output for the overlap cases.
  alignas(char16_t) char shared[16] = "abc";
  auto* sharedWide = reinterpret_cast<LPWSTR>(shared);
  struct Call {
    const char* name;
    int result;
  };
  // Each call runs as the array is built, and all must return 0. The default flag and default
  // character are refused for UTF-8, and code pages 1252 and 437 are refused.
  const Call calls[] = {
      {"null input", MultiByteToWideChar(CP_ACP, 0, nullptr, 3, wide, 4)},
      {"zero length", MultiByteToWideChar(CP_ACP, 0, "abc", 0, wide, 4)},
      {"length below -1", MultiByteToWideChar(CP_ACP, 0, "abc", -2, wide, 4)},
      {"negative output size", MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, -1)},
      {"null output with size", MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 4)},
      {"unknown code page", MultiByteToWideChar(1252, 0, "abc", 3, wide, 4)},
      {"output is the input", MultiByteToWideChar(CP_ACP, 0, shared, 3, sharedWide, 8)},
      {"output overlaps the input", MultiByteToWideChar(CP_ACP, 0, shared + 2, 3, sharedWide, 4)},
      {"wide null input", WideCharToMultiByte(CP_ACP, 0, nullptr, 3, narrow, 4, nullptr, nullptr)},
      {"wide zero length", WideCharToMultiByte(CP_ACP, 0, u"abc", 0, narrow, 4, nullptr, nullptr)},
      {"wide null output with size", WideCharToMultiByte(CP_ACP, 0, u"abc", 3, nullptr, 4, nullptr, nullptr)},
      {"wide unknown code page", WideCharToMultiByte(437, 0, u"abc", 3, narrow, 4, nullptr, nullptr)},
      {"wide output is the input", WideCharToMultiByte(CP_ACP, 0, sharedWide, 3, shared, 16, nullptr, nullptr)},
      {"UTF-8 with a default flag", WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, narrow, 4, nullptr, &used)},
      {"UTF-8 with a default character", WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, narrow, 4, "?", nullptr)},
  };
  for (const auto& call : calls) EXPECT_EQ(call.result, 0) << call.name;
  SetLastError(0);
  // Two of the cases are repeated after clearing the last error to check the code they set.
  MultiByteToWideChar(CP_ACP, 0, nullptr, 3, wide, 4);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(0);
  MultiByteToWideChar(CP_ACP, 0, shared, 3, sharedWide, 8);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The refused call with output equal to input wrote nothing.
  EXPECT_STREQ(shared, "abc");  // left as it was
}

TEST(CodePage, EveryGbkPairRoundTrips) {
  int pairs = 0;
  int mismatches = 0;
  // 126 lead bytes × 190 trail bytes (0x40–0xFE without 0x7F) give 23,940 candidates. Only pairs
  // that decode are counted, and each must encode back to the same two bytes.
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char text[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      WCHAR wide = 0;
      if (MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, text, 2, &wide, 1) != 1) continue;
      ++pairs;
      char back[2] = {0, 0};
      if (WideCharToMultiByte(936, 0, &wide, 1, back, 2, nullptr, nullptr) != 2 || back[0] != text[0] ||
          back[1] != text[1]) {
        ++mismatches;
      }
    }
  }
  EXPECT_GT(pairs, 21000);  // GBK's 21886 characters and the user-defined areas
  EXPECT_EQ(mismatches, 0);
}

// What the C library's converter makes of one pair taken alone; 0 when it names no character.
char16_t IconvAlone(iconv_t decoder, int lead, int trail) {
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  char16_t out[2] = {0, 0};
  char* inPointer = in;
  size_t inLeft = 2;
  char* outPointer = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof(out);
  iconv(decoder, nullptr, nullptr, nullptr, nullptr);
  if (iconv(decoder, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1)) return 0;
  return inLeft == 0 && outLeft == sizeof(char16_t) ? out[0] : 0;
}

TEST(CodePage, EveryGbkPairDecodesAsTheConverterDecodesItAlone) {
  iconv_t decoder = iconv_open("UTF-16LE", "CP936");
  ASSERT_NE(decoder, reinterpret_cast<iconv_t>(-1));
  int differ = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char16_t alone = IconvAlone(decoder, lead, trail);
      // Three user-defined ranges: AA–AF and F8–FE with trail from A1, and A1–A7 with trail up to
      // A0. AA A1 falls in the first, which the test above maps to U+E000. Pairs that iconv leaves
      // undecoded in these ranges are skipped.
      const bool userDefined = (lead >= 0xAA && lead <= 0xAF && trail >= 0xA1) ||
                               (lead >= 0xF8 && trail >= 0xA1) || (lead >= 0xA1 && lead <= 0xA7 && trail <= 0xA0);
      if (alone == 0 && userDefined) continue;  // the code page's own private-use characters
      const char text[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      WCHAR wide = 0;
      const int made = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, text, 2, &wide, 1);
      // When iconv decodes nothing, the converter must refuse the pair; otherwise it must give
      // exactly the same single character. Every difference is counted, and only the first five
      // are reported.
      if (alone == 0 ? made != 0 : made != 1 || wide != alone) {
        if (++differ <= 5) ADD_FAILURE() << std::hex << lead << " " << trail;
      }
    }
  }
  iconv_close(decoder);
  EXPECT_EQ(differ, 0);
}

TEST(CodePage, LeadBytes) {
  // Lead bytes run from 0x81 to 0xFE in the default code page; UTF-8 has none.
  EXPECT_TRUE(IsDBCSLeadByte(0x81));
  EXPECT_TRUE(IsDBCSLeadByte(0xFE));
  EXPECT_FALSE(IsDBCSLeadByte(0x80));
  EXPECT_FALSE(IsDBCSLeadByte(0xFF));
  EXPECT_FALSE(IsDBCSLeadByte('A'));
  EXPECT_TRUE(IsDBCSLeadByteEx(936, 0xD6));
  EXPECT_TRUE(IsDBCSLeadByteEx(CP_ACP, 0xD6));
  EXPECT_FALSE(IsDBCSLeadByteEx(CP_UTF8, 0xE4));
  EXPECT_EQ(GetACP(), 936u);
}

TEST(CodePage, HostTextHelpers) {
  EXPECT_EQ(qvwin::detail::GbkToUtf8(kZhongWenGbk), std::string(kZhongWenUtf8));
  EXPECT_EQ(qvwin::detail::Utf8ToGbk(kZhongWenUtf8), std::string(kZhongWenGbk));
  // The strict helpers return nullopt for invalid or unmappable text.
  EXPECT_EQ(qvwin::detail::GbkToUtf8("\x81"), std::nullopt);
  EXPECT_EQ(qvwin::detail::Utf8ToGbk("\xC3("), std::nullopt);
  EXPECT_EQ(qvwin::detail::Utf8ToGbk("\xE0\xB8\x81"), std::nullopt);  // Thai
  // The lossy helpers put '?' in place of each bad part. The Thai character gives one '?' and the
  // stray 0xFF another.
  EXPECT_EQ(qvwin::detail::Utf8ToGbkLossy("a\xE0\xB8\x81\xFF" "b"), "a??b");
  EXPECT_EQ(qvwin::detail::GbkToUtf8Lossy("a\x81"), "a?");
  // The string_view carries its length, so the embedded NUL is converted and kept.
  EXPECT_EQ(qvwin::detail::GbkToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
