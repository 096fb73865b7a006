#include <gtest/gtest.h>

#include <string>

#include "engine/core/text.h"
#include "parlor/views/user_info_view.h"
#include "tests/platform/win32/scratch_folder.h"

namespace {

TEST(UserInfoViewTest, ChatLinesAreBoundedAtCharacterBoundaries) {
  EXPECT_STREQ(ComposeChatLine("me", "hello", 135).c_str(), "[me]:hello");
  const std::string longText(300, 'a');
  EXPECT_EQ(std::string(ComposeChatLine("me", longText.c_str(), 135).c_str()).size(), 135u);
  // "[m]:" is 4 bytes; then two-byte characters: 135 bytes would split one, so 134 remain.
  std::string gbk;
  for (int i = 0; i < 100; ++i) gbk += "\xc4\xe3";
  EXPECT_EQ(std::string(ComposeChatLine("m", gbk.c_str(), 135).c_str()).size(), 134u);
  // Format characters are text.
  EXPECT_STREQ(ComposeChatLine("%s", "%n%d", 135).c_str(), "[%s]:%n%d");
}

// The chat view loads the word list of its program folder and masks every listed word of a line.
TEST(UserInfoViewTest, ListedWordsShowMaskedInTheChat) {
  qvtest::ScratchFolder folder;
  // One word, "bad%", in the word list's 16-bit count and 32-byte field.
  std::string list("\x01\x00", 2);
  std::string word = "bad%";
  word.resize(32, '\0');
  folder.Write("data/subtle.enc", list + word);
  CUserInfoView view(folder.Windows().c_str());
  view.InitUserInfoView();
  ASSERT_TRUE(view.AppendUserChat("player", "you bad guy, bad", 0xFF000000));
  ASSERT_EQ(view.GetChatOutput().GetLineCount(), 1);
  const auto* line = static_cast<const NEngine::CDxText*>(view.GetChatOutput().GetLineAt(0));
  EXPECT_STREQ(line->GetText().c_str(), "[player]:you ** guy, **");
}

TEST(UserInfoViewTest, TheChatSinkAnswersItsIdAndAppendsAndClears) {
  CUserInfoView view;
  view.InitUserInfoView();
  auto* sink = static_cast<IUserChatSink*>(view.QueryInterface(IID_IUserChatSink, 0x01010100));
  ASSERT_EQ(sink, static_cast<IUserChatSink*>(&view));
  // A refused version is another request too.
  EXPECT_NE(view.QueryInterface(IID_IUserChatSink, 0x02010100), static_cast<void*>(sink));
  // Every other request goes to the user list, which answers with its own interface.
  EXPECT_EQ(view.QueryInterface(IID_IUnknownEx, 0x01010100),
            view.GetUserList().QueryInterface(IID_IUserInfoSink, 0x01010100));
  EXPECT_NE(view.QueryInterface(IID_IUnknownEx, 0x01010100), nullptr);
  EXPECT_FALSE(sink->AppendUserChat(nullptr, "text", 0));
  EXPECT_FALSE(sink->AppendUserChat("caption", "", 0));
  EXPECT_FALSE(sink->AppendUserChat("caption", nullptr, 0));
  EXPECT_TRUE(sink->AppendUserChat("caption", "text", 0xFF0000FF));
  EXPECT_GT(view.GetChatOutput().GetLineCount(), 0);
  EXPECT_TRUE(sink->ResetUserChat(1));
  EXPECT_EQ(view.GetChatOutput().GetLineCount(), 0);
  view.ApplyScreenMode(2);
  EXPECT_EQ(view.GetChatOutput()._GetHeight(), 362);
  view.ApplyScreenMode(1);
  EXPECT_EQ(view.GetChatOutput()._GetHeight(), 509);
}

}  // namespace
