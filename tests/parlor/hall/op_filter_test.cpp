// The chat word filter over Arbor: words from data\subtle.enc masked as two asterisks.
#include "parlor/hall/op_filter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/content_generator.h"
#include "tests/platform/win32/scratch_folder.h"

namespace {

// The word list file: a 16-bit little-endian count, then 32-byte zero-padded fields.
std::string WordList(const std::vector<std::string>& words, int count = -1) {
  // A negative count means the real number of words; passing another count writes a header that
  // disagrees with the fields that follow, as the zero-count and short-list tests need.
  if (count < 0) count = static_cast<int>(words.size());
  std::string data;
  // Low byte first, then high: a count of 300 is written as 0x2C and then 0x01.
  data += static_cast<char>(count & 0xFF);
  data += static_cast<char>(count >> 8);
  for (const std::string& word : words) {
    // Longer words are cut to 32 bytes and shorter ones padded with zeros, so a word of exactly 32
    // bytes has no terminator inside its field.
    std::string field = word.substr(0, 32);
    field.resize(32, '\0');
    data += field;
  }
  return data;
}

class OPFilter : public ::testing::Test {
 protected:
  // A filter loaded from a list of the given words.
  std::unique_ptr<COPFilter> Load(const std::vector<std::string>& words, bool expectLoaded = true) {
    // Each load rewrites data/subtle.enc in the scratch folder before the filter is built over
    // that folder.
    folder_.Write("data/subtle.enc", WordList(words));
    auto filter = std::make_unique<COPFilter>(folder_.Windows().c_str());
    // Checked but not fatal, so a failed load still hands back the filter and the test goes on.
    EXPECT_EQ(filter->LoadFilter(), expectLoaded);
    return filter;
  }
  qvtest::ScratchFolder folder_;
};

struct FilterCase {
  const char* name;
  std::vector<std::string> words;
  std::string line;
  std::string expected;
};

// "bad" + 129 + "bad" makes a 135-byte line, under the 255-byte query limit; with 253 the line is
// 259 bytes, just over it.
const std::string kXs129(129, 'x');
const std::string kXs253(253, 'x');

const FilterCase kCases[] = {
    {"PrefixWordInsideALine", {"bad%"}, "xbadx", "x**x"},
    {"EveryOccurrence", {"bad%"}, "bad and bad", "** and **"},
    {"WordsOfAnyLengthBecomeTwoAsterisks", {"terrible%", "ok%"}, "so terrible, ok", "so **, **"},
    {"QuestionMarkTakesOneByte", {"f?ck%"}, "what fxck is", "what ** is"},
    {"PercentInsideAWordTakesTheShortestRun", {"tr%sh%"}, "a trash, a trish", "a **, a **"},
    {"DoubleByteWord", {"坏蛋%"}, "你是坏蛋吗", "你是**吗"},
    // The bytes E3 CA are the second half of 你 and the first of 是: never a character here.
    {"DoubleByteCharactersAreNeverSplit", {"\xE3\xCA%"}, "你是", "你是"},
    {"WordWithoutPercentMatchesAtTheEnd", {"end"}, "the end", "the **"},
    {"WordWithoutPercentKeepsItsLastCharacter", {"end"}, "the endx", "the endx"},
    {"PrefixWordAtTheEnd", {"bad%"}, "so bad", "so **"},
    {"UnlistedTextPasses", {"bad%"}, "good words only", "good words only"},
    {"LineOf135Bytes", {"bad%"}, "bad" + kXs129 + "bad", "**" + kXs129 + "**"},
    // The first four queries of a 259-byte line exceed Arbor's 255 bytes and are refused.
    {"LineOf259BytesRefusedQueriesMatchNothing", {"bad%"}, "bad" + kXs253 + "bad", "bad" + kXs253 + "**"},
    {"OneByteWordsNeverGrowPastTheResult", {"z%"}, std::string(135, 'z'), std::string(258, '*')},
    {"AWordOfOnlyWildcardsMasksNothing", {"%"}, "abc 坏", "abc 坏"},
};

// Joins the Load helper with the case table, so each FilterCase runs as a test of its own.
class OPFilterTable : public OPFilter, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(OPFilterTable, MasksListedWords) {
  const FilterCase& c = GetParam();
  auto filter = Load(c.words);
  EXPECT_EQ(std::string(filter->FilterText(c.line.c_str())), c.expected);
}

// Each case's name becomes its test name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Words, OPFilterTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

// The filter fills the kWordSize buffer with the stored word less its trailing '%'; "end" has no
// '%', so it comes back whole.
TEST_F(OPFilter, MatchAtGivesTheWordWithoutItsTrailingPercent) {
  auto filter = Load({"bad%", "end"});
  char word[COPFilter::kWordSize];
  ASSERT_TRUE(filter->MatchAt("badly", word));
  EXPECT_STREQ(word, "bad");
  ASSERT_TRUE(filter->MatchAt("end", word));
  EXPECT_STREQ(word, "end");
  EXPECT_FALSE(filter->MatchAt("good", word));
}

TEST_F(OPFilter, RefusedQueryCountsAsNoMatch) {
  auto filter = Load({"bad%"});
  char word[COPFilter::kWordSize];
  // The length counts the whole rest from the query point: 3 + 252 = 255 still matches, and one
  // byte more is refused.
  const std::string fits = "bad" + std::string(252, 'x');     // 255 bytes
  const std::string refused = "bad" + std::string(253, 'x');  // 256 bytes
  EXPECT_TRUE(filter->MatchAt(fits.c_str(), word));
  EXPECT_FALSE(filter->MatchAt(refused.c_str(), word));
}

TEST_F(OPFilter, LineOver259BytesIsCutAtACharacterBoundary) {
  auto filter = Load({"bad%"});
  // 258 single bytes and then a double-byte character would not fit, so the result stops before
  // that character and the "bad" after it is never seen.
  const std::string line = std::string(258, 'x') + "坏" + "bad";
  EXPECT_EQ(std::string(filter->FilterText(line.c_str())), std::string(258, 'x'));
}

// A missing list file still counts as a load, and with no words every line passes unchanged.
TEST_F(OPFilter, WithoutAWordListEveryLinePasses) {
  COPFilter filter(folder_.Windows().c_str());
  EXPECT_TRUE(filter.LoadFilter());
  EXPECT_STREQ(filter.FilterText("bad 坏蛋"), "bad 坏蛋");
}

TEST_F(OPFilter, CountOfZeroIsReportedAndNothingIsMasked) {
  // A header count of zero with one field present: the load reports false and the field is not
  // used.
  folder_.Write("data/subtle.enc", WordList({"bad%"}, 0));
  COPFilter filter(folder_.Windows().c_str());
  EXPECT_FALSE(filter.LoadFilter());
  EXPECT_STREQ(filter.FilterText("bad"), "bad");
}

TEST_F(OPFilter, ListShorterThanItsCountKeepsItsWholeFields) {
  // The count says five, but only two whole fields and three stray bytes follow; the whole fields
  // load and the partial one is dropped.
  folder_.Write("data/subtle.enc", WordList({"bad%", "worse%"}, 5) + "wor");
  COPFilter filter(folder_.Windows().c_str());
  EXPECT_TRUE(filter.LoadFilter());
  EXPECT_STREQ(filter.FilterText("bad worse"), "** **");
}

TEST_F(OPFilter, FieldWithoutTerminatorIsCutAt31Bytes) {
  auto filter = Load({std::string(32, 'q')});
  // The stored word is 31 'q's without '%': it matches a rest of exactly 31 'q's.
  EXPECT_STREQ(filter->FilterText(std::string(31, 'q').c_str()), "**");
}

TEST_F(OPFilter, SecondLoadIsRefused) {
  // The refused second load leaves the first list in use.
  auto filter = Load({"bad%"});
  EXPECT_FALSE(filter->LoadFilter());
  EXPECT_STREQ(filter->FilterText("bad"), "**");
}

TEST_F(OPFilter, NullLineGivesAnEmptyResult) {
  auto filter = Load({"bad%"});
  // A null line is answered with an empty string, not a null pointer.
  EXPECT_STREQ(filter->FilterText(nullptr), "");
}

TEST_F(OPFilter, LoadsTheTestBedsWordList) {
  // Builds a test bed's lobby content in the scratch folder; its listing must name a word list for
  // the load below to mean anything.
  const Json::Value listing = qvtest::GenerateLobbyContent(folder_.Host("bed"), "http://127.0.0.1:8080/", "127.0.0.1");
  ASSERT_FALSE(listing.isNull());
  ASSERT_TRUE(listing["word_list"].isString());
  COPFilter filter((folder_.Windows("bed") + "\\program\\").c_str());
  ASSERT_TRUE(filter.LoadFilter());
  EXPECT_STREQ(filter.FilterText("你是坏蛋吗"), "你是**吗");
  // The "ly" after the asterisks stays, so only the listed part of "badly" is masked.
  EXPECT_STREQ(filter.FilterText("so badly"), "so **ly");
}

}  // namespace
