// The bag, the mail window and the trading exchange end to end through the lobby: the hall view
// with the lobby's global windows logs in to the test bed's login and hall servers as Login's
// account hand-over makes it, the windows open from the title bar (the exchange's tool button, the
// bag's and the mail's commands as the hot keys send them), injected mouse and
// keyboard input drives them, the hall view's handlers carry their requests to the hall server
// and its replies back, and the server's record tells what arrived. Drawn by the software
// renderer with the generated program folder's pictures and item file; the pictures are saved in
// QV_SAMPLE_PICTURES (else qv_samples in the temporary folder): expand_bag.png, expand_mail.png
// and expand_exchange.png. The guest registration dialog is driven the same way, against the hall
// server's answers to "fastJoin": hall_regedit_filled.png, hall_regedit_registered.png and
// hall_regedit_account_taken.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/elements/ui_root.h"
#include "engine/widgets/tip_control.h"
#include "expand/email_dlg.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/support/engine_scene.h"
#include "parlor/support/game_room_feed.h"
#include "parlor/support/hall_servers.h"
#include "parlor/views/guest/user_regedit.h"
#include "parlor/views/panels/event_notify.h"
#include "parlor/views/strips/level_award.h"
#include "parlor/views/strips/tool_item_view.h"
#include "parlor/views/title/over_item_view.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/input/input.h"
#include "support/content_generator.h"
#include "support/sample_pictures.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/engine/support/element_recorder.h"

namespace {

namespace fs = std::filesystem;
using qvtest::PumpUntil;

constexpr int kWidth = 1024;
constexpr int kHeight = 738;
constexpr UINT kLeftButton = 0x0001;  // the mouse's key state with the left button down
// The MD5 hex of "pw", alice's password, as Login hands it over.
const char kAliceDigest[] = "8fe4c11451281c094a6578e6ddbf5eed";
// The title bar's tool buttons, left to right: 102, 101, 103 (exchange), 104, 105, 106.
constexpr int kExchangeButton = 2;

// Alice at level 5 (2200 experience points) with a bag of tickets, a card counter, a purse and
// two gift packs (levels 3 and 20); the hall tells of two mails, one unread, right after the login,
// and after an item is used sends the bag's changes: the purse gone, 500 gold pieces come.
const char kScript[] = R"({
  "accounts": {"alice": {"password": "pw", "user": {
    "nickname": "Alice", "gender": 1, "money": 10000, "QVmenoy": 20, "uid": 10001, "enthrallment": 0,
    "tigertime": 0, "regface": "u10001", "classexp": {"101": 2200},
    "prop": [[1, 3], [301, 4], [302, 1], [305, 1], [310, 1], [311, 1]]}}},
  "hall": {"guests": {"accounts": ["taken_01"]},
           "pushes": [{"send": {"build": "sendMsg", "with": {"kind": 5, "mails": 2, "unread": 1}}},
                      {"on": "useProp", "send": {"build": "updataUserInfo",
                                                 "with": {"money": 10500, "exp": {}, "bag": [[305, 0], [2, 500]]}}}]}
})";

class HallExpandWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Before SDL starts: pixels must not depend on the machine's graphics driver.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT) {
      systemBoxes_.push_back(text ? text : "");
      return 1;
    });
    // The program folder: the generated pictures and data\desc.enc, read as the windows are made.
    listing_ = qvtest::GenerateContent(folder_.path().string());
    ASSERT_FALSE(listing_.isNull());
    ASSERT_TRUE(scene_.Open(kWidth, kHeight));
    ASSERT_GT(scene_.AddProgramPictures(listing_, folder_.path().string()), 0);

    saved_ = {g_GlobalUnit.m_UserData, g_GlobalUnit.m_cbScreenMode, g_GlobalUnit.m_cbViewMode};
    g_GlobalUnit.m_UserData = tagLoginUser();
    g_GlobalUnit.m_cbScreenMode = 1;
    g_GlobalUnit.m_cbViewMode = 2;
    CEmailDlg::m_SAllEmailCount = 0;
    CEmailDlg::m_Static_Is_Send = false;  // the hall's mail counts make the list due
    CParcelDlg::m_SAllParceCount = 0;

    root_ = std::make_unique<NEngine::CUIRoot>();
    root_->_SetSize(SSize(kWidth, kHeight));
    hall_ = std::make_unique<CHallViewItem>();
    root_->AddChildAt(hall_.get(), 0);
    ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(root_.get(), "login", "caption"));
    ASSERT_TRUE(hall_->InitHallView(1));
    hall_->_SetSize(SSize(kWidth, kHeight));
    LogIn();
  }

  void TearDown() override {
    if (root_) root_->MouseLeaved(qvtest::Mouse(0, 0));
    g_GlobalUnit.ReleaseGlobalViews();
    hall_.reset();
    root_.reset();
    servers_.reset();
    scene_.Close();
    g_GlobalUnit.m_UserData = saved_.user;
    g_GlobalUnit.m_cbScreenMode = saved_.screenMode;
    g_GlobalUnit.m_cbViewMode = saved_.viewMode;
    qvwin::test::ClearMessageBoxHandler();
  }

  // The servers for this test's hall, then the account hand-over as Login's block makes it: the
  // hall logs in and enters the hall.
  void LogIn() {
    servers_ = std::make_unique<qvtest::HallServers>(folder_.path().string(), kScript, 19);
    ASSERT_TRUE(servers_->started());
    AccountOption account{};
    std::snprintf(account.szAccount, sizeof account.szAccount, "%s", "alice");
    std::snprintf(account.szPassMD5, sizeof account.szPassMD5, "%s", kAliceDigest);
    ASSERT_TRUE(hall_->ConnectLogin(account, false));
    ASSERT_TRUE(PumpUntil([&] { return !Requests("getGlobalDic").empty(); }));
    const int32_t level = g_GlobalUnit.m_UserData.nLevel;  // a member of a packed record
    ASSERT_EQ(level, 5);
  }

  std::vector<Json::Value> Requests(const std::string& func) const { return servers_->Received(func); }
  std::vector<Json::Value> Faults() const { return servers_->Faults(); }
  // Runs the message loop until the hall server has received `count` requests of that name.
  bool WaitForRequests(const std::string& func, size_t count = 1) {
    return PumpUntil([&] { return Requests(func).size() >= count; });
  }
  // Injected input at a point of the window, or at the middle of an element.
  void Click(float x, float y) {
    root_->MouseMoved(qvtest::Mouse(x, y));
    root_->LButtonDown(qvtest::Mouse(x, y, kLeftButton));
    root_->LButtonUp(qvtest::Mouse(x, y));
  }
  void DoubleClick(float x, float y) {
    Click(x, y);
    root_->LButtonDblclk(qvtest::Mouse(x, y, kLeftButton));
    root_->LButtonUp(qvtest::Mouse(x, y));
  }
  static SPoint Middle(NEngine::CDxElement& element) {
    return SPoint(element.GetRealX() + element._GetWidth() / 2, element.GetRealY() + element._GetHeight() / 2);
  }
  void Click(NEngine::CDxElement& element) { Click(Middle(element).x, Middle(element).y); }
  void DoubleClick(NEngine::CDxElement& element) { DoubleClick(Middle(element).x, Middle(element).y); }
  void Type(const std::u16string& text) {
    for (char16_t c : text) root_->KeyChar(qvtest::Key(c));
  }
  // Clicks into the input, empties it with the erasing keys and types the text.
  void Retype(NEngine::CDxElement& input, const std::u16string& text) {
    Click(input);
    for (int i = 0; i < 12; ++i) {
      root_->KeyPressed(qvtest::Key(VK_BACK));
      root_->KeyPressed(qvtest::Key(VK_DELETE));
    }
    Type(text);
  }
  // A title bar tool button, as the player presses it.
  void PressTitleButton(int index) { Click(g_GlobalUnit.m_pOverItemView->GetToolButton(index).GetEffect()); }
  // A lobby command as the player's hot key sends it to the title bar (the bag 111, the mail 112).
  void SendHotKeyCommand(uint16_t command) { EXPECT_TRUE(g_GlobalUnit.m_pOverItemView->GetMissionSink()->OnMission(command)); }

  // Draws the whole root and keeps the frame among the sample pictures.
  void SavePicture(const std::string& name) {
    ASSERT_TRUE(scene_.Draw(*root_));
    ASSERT_TRUE(scene_.Save((fs::path(qvtest::SamplePictureFolder()) / (name + ".png")).string()));
  }
  // The text of a lobby message box, empty while it is hidden.
  static std::string Shown(CEventNotify* box) { return box && box->_GetVisiable() ? box->GetNotifyText().c_str() : ""; }

  CParcelDlg& bag() { return *g_GlobalUnit.m_pParcelDlg; }
  // The picture of the bag cell that shows the item (the last cell when none does).
  NEngine::CDxImage& BagCellOf(uint16_t itemId) {
    int n = 0;
    while (n < CParcelDlg::kCellCount - 1 && bag().GetCell(n).GetItemID() != itemId) ++n;
    return bag().GetCell(n).GetPicture();
  }
  CEmailDlg& mail() { return *g_GlobalUnit.m_pEmailDlg; }
  CMerchandise& exchange() { return *g_GlobalUnit.m_pMerchandise; }

  qvtest::ProgramFolder folder_;
  Json::Value listing_;
  qvtest::EngineScene scene_;
  std::unique_ptr<qvtest::HallServers> servers_;
  std::unique_ptr<NEngine::CUIRoot> root_;
  std::unique_ptr<CHallViewItem> hall_;
  std::vector<std::string> systemBoxes_;
  struct {
    tagLoginUser user;
    uint8_t screenMode;
    uint8_t viewMode;
  } saved_{};
};

TEST_F(HallExpandWindows, TheBagShowsTheLoginItemsWithTipsAndADoubleClickUsesAnItem) {
  // The login reply's bag, in its order, one item a cell.
  const uint16_t items[] = {1, 301, 302, 305, 310, 311};
  ASSERT_EQ(bag().getUserBagItem()->size(), 6u);
  SendHotKeyCommand(COverItemView::CMD_BAG);
  ASSERT_TRUE(bag()._GetVisiable());
  EXPECT_EQ(bag().GetRealX(), 700);
  EXPECT_EQ(bag().GetRealY(), 320);
  for (int n = 0; n < 6; ++n) EXPECT_EQ(bag().GetCell(n).GetItemID(), items[n]) << n;
  EXPECT_EQ(bag().GetCell(1).GetAmount(), 4);
  EXPECT_EQ(bag().GetCell(6).GetItemID(), CItemLeal::kEmpty);
  // The pointer over the gift pack above the player's level: the item tip with the level it needs.
  const SPoint master = Middle(bag().GetCell(5).GetPicture());
  root_->MouseMoved(qvtest::Mouse(master.x, master.y));
  NEngine::CTipControlEx& tip = *g_GlobalUnit.m_pTipControlEx;
  EXPECT_STREQ(tip.GetTitle().GetText().c_str(), "高手礼包");
  EXPECT_NE(std::string(tip.GetExtra().GetText().c_str()).find("您需要达到20级才能开启礼包,请加油哦!"), std::string::npos);
  SavePicture("expand_bag");

  // The purse (a usable item) goes to the hall as "useProp"; the ticket's double click sends
  // nothing; the level-20 pack opens nothing; the gift pack of level 3 opens the award box.
  DoubleClick(BagCellOf(301));
  DoubleClick(BagCellOf(305));
  ASSERT_TRUE(WaitForRequests("useProp"));
  // The hall's user information then changes the bag: the purse goes, the gold comes.
  ASSERT_TRUE(PumpUntil([&] { return !bag().HaveUserItemByID(305) && bag().HaveUserItem(2, 500); }));
  const uint16_t changed[] = {1, 301, 302, 310, 311, 2};
  for (int n = 0; n < 6; ++n) EXPECT_EQ(bag().GetCell(n).GetItemID(), changed[n]) << n;
  EXPECT_STREQ(exchange().GetGoldText().c_str(), "10500");
  CLevelAward& award = *g_GlobalUnit.m_pLevelAward;
  DoubleClick(BagCellOf(311));
  EXPECT_FALSE(award._GetVisiable());
  DoubleClick(BagCellOf(310));
  EXPECT_TRUE(award._GetVisiable());
  EXPECT_EQ(award.GetCellItem(0), 301);
  // Its get button asks the hall to open the pack; the server's yes hides the box.
  Click(award.GetGetButton());
  ASSERT_TRUE(WaitForRequests("useProp", 2));
  ASSERT_TRUE(PumpUntil([&] { return !award._GetVisiable(); }));
  // The close button (top right) hides the bag.
  Click(bag().GetRealX() + 223 + 11, bag().GetRealY() + 1 + 10);
  EXPECT_FALSE(bag()._GetVisiable());

  servers_->server().Stop();
  const std::vector<Json::Value> used = Requests("useProp");
  ASSERT_EQ(used.size(), 2u);
  EXPECT_EQ(used[0][0u].asInt(), 305);
  EXPECT_EQ(used[1][0u].asInt(), 310);
  EXPECT_TRUE(Faults().empty());
  EXPECT_TRUE(systemBoxes_.empty()) << systemBoxes_.front();
}

TEST_F(HallExpandWindows, TheMailWindowListsReadsCollectsDeletesAndSendsWithTheUnreadCount) {
  CToolItemView& strip = *g_GlobalUnit.m_pToolItemView;
  // The hall's mail counts after the login: one unread, and the list is due.
  ASSERT_TRUE(PumpUntil([&] { return CEmailDlg::m_Static_Is_Send; }));
  EXPECT_STREQ(strip.GetEmailCountText().c_str(), "1");
  SendHotKeyCommand(COverItemView::CMD_MAIL);
  ASSERT_TRUE(mail()._GetVisiable());
  ASSERT_TRUE(PumpUntil([&] { return mail().GetEmailCount() == 3; }));
  // Three mails, more than the two told of: two unread on the mail button; newest first.
  EXPECT_EQ(CEmailDlg::m_SAllEmailCount, 3);
  EXPECT_STREQ(strip.GetEmailCountText().c_str(), "2");
  const uint32_t first = mail().GetRow(0).GetEmailID();
  EXPECT_EQ(first, 503u);

  // The first row (unread) opens the mail with its attachment; one unread is left.
  Click(mail().GetRow(0));
  ASSERT_TRUE(PumpUntil([&] { return mail().IsReadingShown(); }));
  EXPECT_STREQ(mail().GetBodyText().c_str(), "恭喜您在欢乐斗地主比赛中获得第一名！");
  EXPECT_EQ(mail().GetAttachment(0).GetItemID(), 301);
  EXPECT_EQ(mail().GetAttachment(0).GetAmount(), 2);
  EXPECT_EQ(mail().GetCloseEmailCount(), 1u);
  EXPECT_STREQ(strip.GetEmailCountText().c_str(), "1");
  SavePicture("expand_mail");

  // The delete button waits until the attachments are taken: pressing it sends nothing.
  EXPECT_FALSE(mail().GetDeleteButton()._GetEnable());
  Click(mail().GetDeleteButton());

  // Take the attachments, then delete the mail from the question that follows.
  Click(mail().GetTakeButton());
  ASSERT_TRUE(PumpUntil([&] { return mail().IsConfirmShown(); }));
  Click(mail().GetConfirmDeleteButton());
  ASSERT_TRUE(PumpUntil([&] { return mail().SeekEmailItem(first) == nullptr; }));
  EXPECT_EQ(mail().GetEmailCount(), 2);

  // Compose: the tab, the input, the text, the send button; the hall's notice tells it went.
  Click(mail().GetComposeTab());
  ASSERT_TRUE(mail().IsComposePage());
  Click(mail().GetComposeInput());
  Type(u"Please reset my match ticket, thanks");
  Click(mail().GetSendButton());
  ASSERT_TRUE(PumpUntil([&] { return Shown(g_GlobalUnit.m_pEventNotify) == "　　　邮件发送成功"; }));
  EXPECT_FALSE(mail().GetSendButton()._GetEnable());

  servers_->server().Stop();
  EXPECT_EQ(Requests("getMailList").size(), 1u);
  const std::vector<Json::Value> opened = Requests("openMail");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0][0u].asUInt(), first);
  const std::vector<Json::Value> taken = Requests("getPropMail");
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0][0u].asUInt(), first);
  const std::vector<Json::Value> deleted = Requests("deleteMail");
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0][0u].asUInt(), first);
  const std::vector<Json::Value> sent = Requests("sendMail");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][2u].asString(), "Please reset my match ticket, thanks");
  // The attachments as [item id, count] pairs, by ascending item id (the server checks the order).
  ASSERT_EQ(sent[0][3u].size(), 1u);
  EXPECT_EQ(sent[0][3u][0u][0u].asInt(), 1);
  EXPECT_EQ(sent[0][3u][0u][1u].asInt(), 1);
  EXPECT_TRUE(Faults().empty());
  EXPECT_TRUE(systemBoxes_.empty()) << systemBoxes_.front();
}

TEST_F(HallExpandWindows, TheExchangeSearchesPagesBuysAfterConfirmationSellsAndWithdraws) {
  PressTitleButton(kExchangeButton);
  ASSERT_TRUE(exchange().GetVisiable());
  ASSERT_TRUE(PumpUntil([&] {
    return exchange().GetBuyPage().GetOfferCount() > 0 && exchange().GetSellPage().GetOfferCount() > 0;
  }));
  EXPECT_STREQ(exchange().GetPageText().c_str(), "1/3页");
  EXPECT_STREQ(exchange().GetGoldText().c_str(), "10000");
  EXPECT_EQ(exchange().GetBuyPage().GetRow(0).GetOfferID(), 9001);
  SavePicture("expand_exchange");

  // A search for a seller, then the next page.
  Click(exchange().GetBuyPage().GetSearchInput());
  Type(u"Lucy");
  Click(exchange().GetBuyPage().GetSearchButton());
  ASSERT_TRUE(WaitForRequests("serchItem", 2));
  Click(exchange().GetPageButton(CMerchandise::BUTTON_DOWN));
  ASSERT_TRUE(PumpUntil([&] { return std::string(exchange().GetPageText().c_str()) == "2/3页"; }));

  // Buying the first offer asks first; nothing goes before OK, and OK sends it.
  Click(exchange().GetBuyPage().GetRow(0).GetBuyButton());
  CEventNotify& confirmation = *g_GlobalUnit.m_pSecondNotify;
  ASSERT_TRUE(confirmation._GetVisiable());
  EXPECT_TRUE(confirmation.IsConfirmLayout());
  EXPECT_TRUE(Requests("buyItem").empty());
  Click(confirmation.GetOkButton());
  EXPECT_FALSE(confirmation._GetVisiable());
  ASSERT_TRUE(WaitForRequests("buyItem"));
  ASSERT_TRUE(PumpUntil([&] { return Shown(g_GlobalUnit.m_pEventNotify) == "购买成功。"; }));
  Click(g_GlobalUnit.m_pEventNotify->GetOkButton());
  EXPECT_FALSE(g_GlobalUnit.m_pEventNotify->_GetVisiable());

  // The sell page: the ticket picked from the bag's tradable items fills the form with one piece
  // at the item's price; 3 pieces at 150 typed over it make 450.
  Click(exchange().GetSellTab());
  ASSERT_EQ(exchange().GetPageState(), CMerchandise::PAGE_SELL);
  oversellPage& sell = exchange().GetSellPage();
  int ticket = -1;
  for (int n = 0; n < 25 && ticket < 0; ++n) ticket = sell.GetBagCell(n).GetItemID() == 301 ? n : -1;
  ASSERT_GE(ticket, 0);
  Click(sell.GetBagCell(ticket).GetPicture());
  ASSERT_EQ(sell.GetSelectedID(), 301);
  EXPECT_STREQ(sell.GetCountInput().GetContent().c_str(), "1");
  EXPECT_STREQ(sell.GetPriceInput().GetContent().c_str(), "120");
  Retype(sell.GetCountInput(), u"3");
  Retype(sell.GetPriceInput(), u"150");
  EXPECT_STREQ(sell.GetTotalText().c_str(), "450");
  Click(sell.GetSellButton());
  ASSERT_TRUE(WaitForRequests("sellItem"));
  ASSERT_TRUE(PumpUntil([&] { return Shown(g_GlobalUnit.m_pEventNotify) == "物品已上架。"; }));
  // The first own offer withdrawn.
  ASSERT_EQ(sell.GetRow(0).GetOfferID(), 9101);
  Click(sell.GetRow(0).GetCancelButton());
  ASSERT_TRUE(PumpUntil([&] { return sell.GetOfferCount() == 1; }));

  servers_->server().Stop();
  const std::vector<Json::Value> searches = Requests("serchItem");
  // The first page, the search, the next page and the refresh after the purchase.
  ASSERT_GE(searches.size(), 4u);
  EXPECT_EQ(searches[0][2u].asInt(), 1);
  EXPECT_EQ(searches[1][0u].asString(), "Lucy");
  EXPECT_EQ(searches[2][2u].asInt(), 2);
  EXPECT_EQ(searches[2][3u].asInt(), -1);
  const std::vector<Json::Value> bought = Requests("buyItem");
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0][0u].asInt(), 9001);
  const std::vector<Json::Value> sold = Requests("sellItem");
  ASSERT_EQ(sold.size(), 1u);
  EXPECT_EQ(sold[0][0u].asInt(), 301);
  EXPECT_EQ(sold[0][1u].asInt(), 3);
  EXPECT_EQ(sold[0][2u].asInt(), 150);
  const std::vector<Json::Value> withdrawn = Requests("sellCancel");
  ASSERT_EQ(withdrawn.size(), 1u);
  EXPECT_EQ(withdrawn[0][0u].asInt(), 9101);
  EXPECT_TRUE(Faults().empty());
  EXPECT_TRUE(systemBoxes_.empty()) << systemBoxes_.front();
}

TEST_F(HallExpandWindows, AGuestRegistersInTheDialogAndAnAccountTakenIsMarked) {
  // The sign-up component makes the password's digest; the generated folder has no copy of it.
  if (!hall_->m_MessageViews.pSignCircus) {
    ASSERT_TRUE(hall_->m_CircusDatum.LoadDepict(QV_DEPICT_DLL));
    hall_->m_MessageViews.pSignCircus = hall_->m_CircusDatum.GetSignCircus();
  }
  CUserRegedit& dialog = hall_->m_UserRegedit;
  // The scene has no engine window: the dialog goes where the normal window's render rectangle
  // (1024 x 738) puts it.
  dialog._SetPos(SPoint(kWidth / 2 - 100, kHeight / 2 - 100));
  // A guest's hall shows the register button; its press opens the dialog.
  hall_->m_btnRegister._SetVisiable(true);
  auto fill = [&](const std::u16string& account, const std::u16string& nickname) {
    Click(hall_->m_btnRegister);
    ASSERT_TRUE(dialog._GetVisiable());
    Retype(dialog.accountRow.edit, account);
    Retype(dialog.passwordRow.edit, u"secret77");
    Retype(dialog.confirmRow.edit, u"secret77");
    Retype(dialog.nicknameRow.edit, nickname);
  };
  // An account the hall has already: it says so, and the account row shows it.
  fill(u"taken_01", u"Other");
  Click(dialog.confirmButton);
  ASSERT_TRUE(WaitForRequests("fastJoin"));
  ASSERT_TRUE(PumpUntil([&] { return dialog.accountRow.tipText._GetVisiable(); }));
  EXPECT_STREQ(dialog.accountRow.tipText.GetText().c_str(), "账户已存在，请重新输入");
  EXPECT_TRUE(dialog.accountRow.stateIcon._GetVisiable());
  EXPECT_TRUE(dialog._GetVisiable());
  SavePicture("hall_regedit_account_taken");
  fill(u"guest_07", u"Seven");
  EXPECT_STREQ(dialog.accountRow.GetText().c_str(), "guest_07");
  EXPECT_EQ(dialog.strengthPicture.GetIndexId(), 0);
  SavePicture("hall_regedit_filled");
  Click(dialog.confirmButton);
  ASSERT_TRUE(WaitForRequests("fastJoin", 2));
  ASSERT_TRUE(PumpUntil([&] { return !dialog._GetVisiable(); }));
  CEventNotify& notice = *g_GlobalUnit.m_pEventNotify;
  EXPECT_EQ(Shown(&notice), "您已经成功注册QV游戏，请尽兴享受比赛乐趣，缤纷大奖等着您赢取。");
  // Where the lobby's centring puts the notice in the normal window.
  notice._SetPos(SPoint(static_cast<int>((kWidth - notice._GetWidth()) / 2) + 110,
                        static_cast<int>((kHeight - notice._GetHeight()) / 2)));
  SavePicture("hall_regedit_registered");

  const Json::Value args = Requests("fastJoin").back();
  EXPECT_EQ(args[0].asString(), "guest_07");
  EXPECT_EQ(args[1].asString(), "30a09ddf12a47181d044aa5fd8553c1c");  // the digest, not the password
  EXPECT_EQ(args[2].asString(), "Seven");
  EXPECT_TRUE(Faults().empty());
}

}  // namespace
