/*
 * Tests three helpers of the page loader's detail namespace: resolving a reference against a web
 * or local page address, telling which schemes are not loaded, and turning page bytes into UTF-8.
 * Each test is table-like, so a new case is one more line in its list.
 */
#include "platform/ole/page_loader.h"

#include <gtest/gtest.h>

namespace {

using qvwin::ole::detail::HasForeignScheme;
using qvwin::ole::detail::ResolveAddress;
using qvwin::ole::detail::TextAsUtf8;

TEST(PageLoader, ResolvesReferencesAgainstWebAndLocalPages) {
  struct Case {
    const char* base;
    const char* reference;
    const char* resolved;
  } cases[] = {
      {"http://h:81/a/b/page.html?x=1", "pic.png", "http://h:81/a/b/pic.png"},
      {"http://h:81/a/b/page.html", "../c/./d.css", "http://h:81/a/c/d.css"},
      {"http://h:81/a/b/page.html", "/root.png", "http://h:81/root.png"},
      {"http://h/a/", "../../../x", "http://h/x"},
      {"http://h/a/page.html", "//other/y.png", "http://other/y.png"},
      {"http://h/a/page.html", "?q=2", "http://h/a/page.html?q=2"},
      {"http://h/a/page.html", "next.html#part", "http://h/a/next.html"},
      {"http://h", "p.html", "http://h/p.html"},
      {"https://h/a/page.html", "http://elsewhere/z", "http://elsewhere/z"},
      {"Z:\\qv\\data\\gameinfo\\7.html", "pics/a.png", "Z:\\qv\\data\\gameinfo\\pics\\a.png"},
      {"Z:\\qv\\data\\gameinfo\\7.html", "../b.css?v=3", "Z:\\qv\\data\\gameinfo\\..\\b.css"},
      {"Z:\\qv\\page.html", "C:\\other\\x.png", "C:\\other\\x.png"},
      {"file:///Z:/qv/page.html", "x.png", "Z:\\qv\\x.png"},
      {"Z:\\qv\\page.html", "javascript:void(0)", "javascript:void(0)"},
      {"", "a.html", "a.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveAddress(c.base, c.reference), c.resolved) << c.base << " + " << c.reference;
}

// http and https in any case, file, drive paths and relative references all count as loadable;
// javascript and mailto do not.
TEST(PageLoader, ForeignSchemesAreThoseNotLoaded) {
  EXPECT_TRUE(HasForeignScheme("javascript:alert(1)"));
  EXPECT_TRUE(HasForeignScheme("mailto:a@b"));
  EXPECT_FALSE(HasForeignScheme("http://h/"));
  EXPECT_FALSE(HasForeignScheme("HTTPS://h/"));
  EXPECT_FALSE(HasForeignScheme("file:///x"));
  EXPECT_FALSE(HasForeignScheme("C:\\x.html"));
  EXPECT_FALSE(HasForeignScheme("page.html"));
}

// A BOM is removed, text that is already valid UTF-8 passes unchanged, and anything else is
// converted from GBK.
TEST(PageLoader, TextIsUtf8OrReadAsGbk) {
  EXPECT_EQ(TextAsUtf8("plain"), "plain");
  EXPECT_EQ(TextAsUtf8("\xEF\xBB\xBF" "bom"), "bom");
  EXPECT_EQ(TextAsUtf8("\xE4\xB8\xAD"), "\xE4\xB8\xAD");  // already UTF-8
  EXPECT_EQ(TextAsUtf8("\xD6\xD0"), "\xE4\xB8\xAD");      // GBK for the same character
}

}  // namespace
