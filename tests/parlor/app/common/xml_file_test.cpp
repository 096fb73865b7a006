// Bounded parsing of downloaded XML and the activity list's readers.
#include "parlor/app/common/xml_file.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "parlor/hall/activity_list.h"

namespace {

struct DepthCase {
  const char* text;
  int depth;
};

// XmlNestingDepth gives the deepest element nesting. Declarations, comments, CDATA and DOCTYPE are
// not counted, and '>' or "/>" inside quoted attribute values closes nothing. Stray closing tags
// do not push the depth below zero, and an unterminated tag still counts.
TEST(XmlNestingDepth, CountsElementsAndPassesOverEverythingElse) {
  const DepthCase cases[] = {
      {"", 0},
      {"<a/>", 1},
      {"<a><b/><c><d/></c></a>", 3},
      {"<?xml version=\"1.0\"?><!-- <x><y><z> --><a/>", 1},
      {"<a x=\"/>\" y='>'><b/></a>", 2},
      {"<a><![CDATA[<b><c><d>]]></a>", 1},
      {"<a><!DOCTYPE x><b>", 2},
      {"</a></a><b><c>", 2},
      {"<a><b", 2},
  };
  for (const DepthCase& c : cases) EXPECT_EQ(parlor::XmlNestingDepth(c.text), c.depth) << c.text;
  std::string deep;
  // kMaxXmlDepth + 1 open tags give -1, and dropping one tag gives exactly kMaxXmlDepth, so the
  // limit itself is allowed.
  for (int i = 0; i < parlor::kMaxXmlDepth + 1; ++i) deep += "<a>";
  EXPECT_EQ(parlor::XmlNestingDepth(deep), -1);
  EXPECT_EQ(parlor::XmlNestingDepth(deep.substr(3)), parlor::kMaxXmlDepth);
}

// ParseXmlText refuses text that is nested too deep, text longer than kMaxXmlFileSize, and
// mismatched tags. In each case the result is false.
TEST(ParseXmlText, RefusesDeepOversizedAndBrokenTexts) {
  TiXmlDocument document;
  EXPECT_TRUE(parlor::ParseXmlText("<a><b x=\"1\">t</b></a>", document));
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  EXPECT_FALSE(parlor::ParseXmlText(deep, document));
  EXPECT_FALSE(parlor::ParseXmlText("<a>" + std::string(parlor::kMaxXmlFileSize, 'x') + "</a>", document));
  EXPECT_FALSE(parlor::ParseXmlText("<a><b></a>", document));
}

// MinInfo announces a count of 2 but holds one Item. Only the first MaxInfo item has a
// MatchIdCount entry.
const char kActivity[] =
    "<activity><Server n=\"1\"><Url>http://h/activity/</Url></Server><RELEASE>"
    "<MaxInfo count=\"2\">"
    "<Item pic=\"act1_big.png\"><GameType>101</GameType><MatchIdCount><M id=\"5001\"/></MatchIdCount></Item>"
    "<Item pic=\"act2_big.png\"><GameType>102</GameType></Item>"
    "</MaxInfo><MinInfo count=\"2\"><Item pic=\"act1_small.png\"/></MinInfo></RELEASE></activity>";

TEST(ActivityList, ReadsItemsAndGivesEmptyAnswersPastTheChildrenThere) {
  TiXmlDocument document;
  ASSERT_TRUE(parlor::ParseXmlText(kActivity, document));
  const TiXmlElement* root = document.RootElement();
  EXPECT_STREQ(GetActivityMaxInfo(root, 0), "act1_big.png");
  EXPECT_STREQ(GetActivityMaxInfo(root, 1), "act2_big.png");
  EXPECT_STREQ(GetActivityMinInfo(root, 0), "act1_small.png");
  EXPECT_EQ(GetActivityMatchId(root, 0), 5001);
  // The count says 2 but MinInfo has one child, and item 2 has no match.
  EXPECT_STREQ(GetActivityMinInfo(root, 1), "");
  EXPECT_EQ(GetActivityMatchId(root, 1), 0);
  // An index past the children, a negative index and a null root all give "" or 0 instead of
  // failing.
  EXPECT_STREQ(GetActivityMaxInfo(root, 7), "");
  EXPECT_STREQ(GetActivityMaxInfo(root, -1), "");
  EXPECT_STREQ(GetActivityMaxInfo(nullptr, 0), "");
  EXPECT_EQ(GetActivityMatchId(nullptr, 0), 0);
}

}  // namespace
