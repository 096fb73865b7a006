// The hall's chat view: chat lines cut to the limit at character boundaries, the word list's
// words (data\subtle.enc) masked in every line it shows, the chat sink a room takes from it, and
// a user row's player card once the room's users are known.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/visuals/text.h"
#include "parlor/rooms/user_manager.h"
#include "parlor/views/panels/user_info_view.h"
#include "parlor/views/panels/user_panel.h"
#include "tests/platform/win32/scratch_folder.h"

namespace {

// The chat output's text: the lines the output wrapped the chat lines into, joined.
std::string Shown(CUserInfoView& view) {
  std::string text;
  NEngine::CRichEdit& output = view.GetChatOutput();
  for (int i = 0; i < output.GetLineCount(); ++i) {
    text += static_cast<const NEngine::CDxText*>(output.GetLineAt(i))->GetText().c_str();
  }
  return text;
}

// A program folder whose word list holds the words given (32-byte fields after a 16-bit count).
void WriteWordList(qvtest::ScratchFolder& folder, std::initializer_list<const char*> words) {
  std::string list(1, static_cast<char>(words.size()));
  list += '\0';
  for (const char* word : words) {
    std::string field = word;
    field.resize(32, '\0');
    list += field;
  }
  folder.Write("data/subtle.enc", list);
}

std::string Gbk(int characters) {
  std::string text;
  for (int i = 0; i < characters; ++i) text += "\xc4\xe3";  // 你
  return text;
}

TEST(UserInfoViewTest, ChatLinesAreCutToTheLimitAtCharacterBoundaries) {
  struct Case {
    std::string line;
    size_t kept;
  } cases[] = {
      {"[me]:hello", 10},
      {std::string(300, 'a'), 135},
      // "[m]:" is 4 bytes, then two-byte characters: byte 135 would split one, so 134 stay.
      {"[m]:" + Gbk(100), 134},
      {"[mm]:" + Gbk(100), 135},
      // A lead byte at the very end, with nothing after it, is one byte.
      {std::string(134, 'a') + "\xc4", 135},
  };
  for (const Case& c : cases) {
    const std::string cut = CutChatLine(c.line.c_str(), CUserInfoView::kChatLineLimit).c_str();
    EXPECT_EQ(cut.size(), c.kept) << c.line;
    EXPECT_EQ(c.line.compare(0, cut.size(), cut), 0);
  }
}

// The chat view loads the word list of its program folder and masks every listed word of a line,
// chat lines and notices alike; a line over the limit is cut after it is masked.
TEST(UserInfoViewTest, ListedWordsShowMaskedInTheChat) {
  qvtest::ScratchFolder folder;
  WriteWordList(folder, {"bad%", "\xbb\xb5\xb5\xb0%"});  // 坏蛋
  CUserInfoView view(folder.Windows().c_str());
  view.InitUserInfoView();
  ASSERT_TRUE(view.InsertChat("player", nullptr, "you bad guy, bad"));
  EXPECT_EQ(Shown(view), "[player]说:you ** guy, **");
  view.ClearChat(1);
  ASSERT_TRUE(view.InsertChat("ann", "bob", "\xbb\xb5\xb5\xb0!"));
  EXPECT_EQ(Shown(view), "[ann]对[bob]说:**!");
  view.ClearChat(1);
  ASSERT_TRUE(view.InsertNotice("badge", "so bad", 0xFF0000FF));
  EXPECT_EQ(Shown(view), "[**ge]:so **");
  view.ClearChat(1);
  // A listed word straddling the limit is masked, then the line cut: 6 + 125 + " ** " is 135.
  const std::string text = std::string(125, 'x') + " bad bad";
  ASSERT_TRUE(view.InsertChat("p", nullptr, text.c_str()));
  EXPECT_EQ(Shown(view), "[p]说:" + std::string(125, 'x') + " ** ");
  // Format characters are text.
  view.ClearChat(1);
  ASSERT_TRUE(view.InsertChat("%s", "%n", "%d%%"));
  EXPECT_EQ(Shown(view), "[%s]对[%n]说:%d%%");
}

TEST(UserInfoViewTest, TheChatSinkAnswersItsIdAppendsAndClears) {
  CUserInfoView view;
  view.InitUserInfoView();
  EXPECT_FALSE(view._GetVisiable()) << "the hall shows it in a room";
  auto* sink = static_cast<IUserChatSink*>(view.QueryInterface(IID_IUserChatSink, 0x01010100));
  ASSERT_EQ(sink, static_cast<IUserChatSink*>(&view));
  // A refused version is another request too.
  EXPECT_NE(view.QueryInterface(IID_IUserChatSink, 0x02010100), static_cast<void*>(sink));
  // Every other request goes to the user list, which answers with its own interface.
  EXPECT_EQ(view.QueryInterface(IID_IUnknownEx, 0x01010100),
            view.GetUserList().QueryInterface(IID_IUserInfoSink, 0x01010100));
  EXPECT_NE(view.QueryInterface(IID_IUnknownEx, 0x01010100), nullptr);
  EXPECT_FALSE(sink->InsertNotice(nullptr, "text", 0));
  EXPECT_FALSE(sink->InsertNotice("sender", "", 0));
  EXPECT_FALSE(sink->InsertNotice("sender", nullptr, 0));
  EXPECT_FALSE(sink->InsertChat(nullptr, nullptr, "text"));
  EXPECT_FALSE(sink->InsertChat("", "bob", "text"));
  EXPECT_EQ(view.GetChatOutput().GetLineCount(), 0);
  EXPECT_TRUE(sink->InsertNotice("sender", "text", 0xFF0000FF));
  EXPECT_TRUE(sink->InsertChat("sender", nullptr, nullptr));
  EXPECT_EQ(Shown(view), "[sender]:text[sender]说:");
  EXPECT_TRUE(sink->ClearChat(0));
  EXPECT_EQ(view.GetChatOutput().GetLineCount(), 2);
  EXPECT_TRUE(sink->ClearChat(3));
  EXPECT_EQ(view.GetChatOutput().GetLineCount(), 0);
  // The input sits at (8, 362) in the small window and (8, 509) in the normal one; the output
  // ends above it.
  view.ApplyScreenMode(2);
  EXPECT_EQ(view.GetChatInput()._GetPos(), SPoint(8, 362));
  EXPECT_LE(view.GetChatOutput()._GetY() + view.GetChatOutput()._GetHeight(), 362);
  view.ApplyScreenMode(0);
  EXPECT_EQ(view.GetChatInput()._GetPos(), SPoint(8, 362));
  view.ApplyScreenMode(1);
  EXPECT_EQ(view.GetChatInput()._GetPos(), SPoint(8, 509));
  EXPECT_EQ(view.GetChatOutput()._GetPos(), SPoint(16, 160));
  EXPECT_EQ(view.GetChatOutput()._GetHeight(), 320);
}

TEST(UserInfoViewTest, AUserRowShowsThatUsersCardOnceTheRoomsUsersAreKnown) {
  CUserInfoView view;
  view.InitUserInfoView();
  CUserPanel card;
  card.InitUserPanel(RECT{0, 0, 206, 158});
  view.SetUserPanel(&card);
  CUserManager users;
  tagUserData data = {};
  data.lUserID = 31;
  std::strcpy(data.szNickName, "ann");
  IUserStatus* ann = users.NewUserStatus(&data);
  data.lUserID = 32;
  std::strcpy(data.szNickName, "bob");
  IUserStatus* bob = users.NewUserStatus(&data);
  view.GetUserList().InsertItem(ann);
  view.GetUserList().InsertItem(bob);
  ASSERT_EQ(view.GetUserList().GetRowCount(), 2);

  // Outside a room nothing is looked up.
  view.GetUserList().FireEvent(RichREvent::RichEvent, RichREvent(32));
  EXPECT_FALSE(card._GetVisiable());
  view.m_pUserManager = &users;
  view.GetUserList().FireEvent(RichREvent::RichEvent, RichREvent(99));
  EXPECT_FALSE(card._GetVisiable()) << "nobody in the room has that id";
  view.GetUserList().FireEvent(RichREvent::RichEvent, RichREvent(32));
  EXPECT_TRUE(card._GetVisiable());
  EXPECT_STREQ(card.GetNickName().c_str(), "昵称: bob");
}

}  // namespace
