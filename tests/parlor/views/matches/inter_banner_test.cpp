/*
 * Tests the match banner. BannerHelpAddress builds a help address from a kind and a configured
 * format: kinds 45, 52 and 55 give pages 1, 2 and 3, other kinds give an empty address, and so
 * does any format that reads arguments beyond one integer. CInterBanner's tests check its starting
 * layout. They also check that SetBannerText fills the picture name with the kind and shows help
 * only for a nonzero kind, and that a click on the back button reaches a "ListExit" hook.
 */
#include <gtest/gtest.h>

#include "parlor/views/matches/inter_banner.h"

namespace {

// Handler bound through TCallBack that counts how often "ListExit" reaches it.
class ListExitCount {
 public:
  NEngine::TResult OnEvent(const NEngine::CEventArgs&) {
    ++count;
    return NEngine::TR_HANDLED;
  }
  int count = 0;
};

// Kinds 60 and 0 have no page even with a valid format. A doubled percent stays one literal
// percent, and a format with no conversion comes back unchanged.
TEST(InterBannerTest, TheHelpAddressTakesTheKindsPageAndNoOtherConversion) {
  struct Case {
    int32_t kind;
    const char* format;
    const char* address;
  } cases[] = {
      {45, "https://help.example/%d.html", "https://help.example/1.html"},
      {52, "https://help.example/%d.html", "https://help.example/2.html"},
      {55, "https://help.example/%d.html", "https://help.example/3.html"},
      {60, "https://help.example/%d.html", ""},
      {0, "https://help.example/%d.html", ""},
      {52, "https://help.example/100%%/%d", "https://help.example/100%/2"},
      {52, "https://help.example/help.html", "https://help.example/help.html"},
      // A configured text that would read arguments the call does not pass opens nothing.
      {52, "https://help.example/%s", ""},
      {52, "https://help.example/%d/%d", ""},
      {52, "https://help.example/%n", ""},
      {52, nullptr, ""},
  };
  // The failure message prints "null" for the null format, so streaming never receives a null
  // pointer.
  for (const Case& c : cases) {
    EXPECT_EQ(BannerHelpAddress(c.kind, c.format), c.address) << c.kind << " " << (c.format ? c.format : "null");
  }
}

TEST(InterBannerTest, TheKindShowsItsPictureAndHelpAndTheBackButtonFiresListExit) {
  CInterBanner banner;
  banner.InitInterBanner();
  EXPECT_FALSE(banner._GetVisiable());
  EXPECT_FALSE(banner.GetBackButton()._GetVisiable());
  // The back button sits one pixel above the banner's top edge.
  EXPECT_EQ(banner.GetBackButton()._GetPos(), SPoint(734, -1));
  EXPECT_EQ(banner.GetHelpButton()._GetPos(), SPoint(638, 66));
  banner.GetHelpButton()._SetVisiable(false);
  // The help button is hidden first so that this step shows kind 0 does not turn it on. With kind
  // 0 the name is used as given.
  EXPECT_TRUE(banner.SetBannerText(0, "QV\\roof_2\\arena.png"));
  EXPECT_FALSE(banner.GetHelpButton()._GetVisiable()) << "no kind, no help";
  EXPECT_EQ(banner.GetTitleName(), "QV\\roof_2\\arena.png");
  // Kind 101 fills the %d, so the title becomes arena_101.png and help is shown.
  EXPECT_TRUE(banner.SetBannerText(101, "QV\\roof_2\\arena_%d.png"));
  EXPECT_TRUE(banner.GetHelpButton()._GetVisiable());
  EXPECT_EQ(banner.GetKind(), 101);
  EXPECT_EQ(banner.GetTitleName(), "QV\\roof_2\\arena_101.png");
  // No picture named: the title stays; a format reading a text is not used.
  EXPECT_TRUE(banner.SetBannerText(7, nullptr));
  // The call reports success and still takes kind 8, but the title keeps the last accepted name.
  EXPECT_TRUE(banner.SetBannerText(8, "QV\\%s.png"));
  EXPECT_EQ(banner.GetTitleName(), "QV\\roof_2\\arena_101.png");
  EXPECT_EQ(banner.GetKind(), 8);

  ListExitCount recorder;
  // Firing EVT_LCLICK on the back button must reach this "ListExit" hook exactly once.
  banner.HookEvent("ListExit", NEngine::TCallBack(&ListExitCount::OnEvent, &recorder));
  banner.GetBackButton().FireEvent("EVT_LCLICK", NEngine::CEventArgs());
  EXPECT_EQ(recorder.count, 1);
}

}  // namespace
