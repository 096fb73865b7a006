// The bag, the mail window and the trading exchange end to end: drawn with the generated
// program folder's pictures and item file, driven by injected mouse and keyboard input, talking
// to the test bed's login and hall servers through the lobby's side (HallLink), and checked by
// what the hall server recorded. Pictures of the three windows are saved in QV_SAMPLE_PICTURES
// (default: qv_samples in the temporary folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/ui_root.h"
#include "platform/win32/codepage.h"
#include "platform/win32/window_display.h"
#include "expand/email_dlg.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "support/content_generator.h"
#include "support/sample_pictures.h"
#include "support/testbed_server.h"
#include "tests/engine/core/element_recorder.h"
#include "tests/engine/core/test_engine.h"
#include "tests/engine/widgets/scroll_pictures.h"
#include "tests/expand/hall_link.h"

namespace {

constexpr UINT kWidth = 600;
constexpr UINT kHeight = 400;

// The listing's UTF-8 picture names in the ANSI code page the windows name them in.
std::string AnsiName(const std::string& utf8) {
  std::u16string wide(utf8.size() + 1, u'\0');
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
  std::string ansi(utf8.size() * 2 + 2, '\0');
  const int bytes = WideCharToMultiByte(936, 0, wide.c_str(), units, &ansi[0], static_cast<int>(ansi.size()), nullptr, nullptr);
  ansi.resize(bytes > 0 ? static_cast<size_t>(bytes - 1) : 0);
  return ansi;
}

class ExpandHallTest : public qvtest::ScrollSceneTest {
 protected:
  static void SetUpTestSuite() {
    // One folder a process: CTest runs this fixture's tests side by side.
    folder_ = ::testing::TempDir() + "qvexpand_program_" + std::to_string(getpid());
    std::filesystem::remove_all(folder_);
    listing_ = qvtest::GenerateContent(folder_);
  }

  void SetUp() override {
    ScrollSceneTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(listing_.isNull());
    // A back buffer large enough for the exchange.
    MoveWindow(window_, 0, 0, kWidth, kHeight, FALSE);
    D3DPRESENT_PARAMETERS parameters = qvtest::PresentParameters(window_, kWidth, kHeight);
    system_->m_pSprite->OnLostDevice();
    system_->m_pLine->OnLostDevice();
    system_->GetDefaultFont()->OnLostDevice();
    ASSERT_EQ(device_->Reset(&parameters), D3D_OK);
    system_->m_pSprite->OnResetDevice();
    system_->m_pLine->OnResetDevice();
    system_->GetDefaultFont()->OnResetDevice();
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    RegisterProgramPictures();
    engine_ = std::make_unique<qvtest::TestEngine>();
    ui_ = std::make_unique<NEngine::CUIRoot>();
    ui_->_SetSize(SSize(kWidth, kHeight));
    record_ = folder_ + "/hall-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
    std::filesystem::remove(record_);
    server_ = std::make_unique<qvtest::TestbedServer>("lobby", std::vector<std::string>{"--record", record_});
    ASSERT_GT(server_->port(), 0);
    link_.root = folder_ + "/";
    ASSERT_TRUE(link_.Login(server_->port()));
    bag_ = std::make_unique<CParcelDlg>();
    mail_ = std::make_unique<CEmailDlg>();
    market_ = std::make_unique<CMerchandise>();
    ASSERT_TRUE(bag_->InitParcelDlg(&link_));
    link_.itemTable = bag_->getItemTable();
    link_.userBag = bag_->getUserBagItem();
    ASSERT_TRUE(mail_->InitEmailDlg(&link_));
    ASSERT_TRUE(market_->InitParcelDlg(&link_));
    link_.Attach(*bag_, *mail_, *market_);
    ui_->AddPeakLevel(bag_.get());
    ui_->AddPeakLevel(mail_.get());
    ui_->AddPeakLevel(market_.get());
  }

  void TearDown() override {
    if (ui_) {
      ui_->MouseLeaved(qvtest::Mouse(0, 0));
      ui_->GetPeakLevel()->RemoveAllChild();
    }
    // The windows go before the pictures they show.
    market_.reset();
    mail_.reset();
    bag_.reset();
    ui_.reset();
    engine_.reset();
    if (server_) server_->Stop();
    ScrollSceneTest::TearDown();
  }

  // Every picture the generator wrote, under its program-folder name.
  void RegisterProgramPictures() {
    for (const Json::Value& file : listing_["files"]) {
      const std::string path = file["path"].asString();
      const std::string extension = path.size() < 4 ? "" : path.substr(path.size() - 4);
      if (extension != ".png" && extension != ".PNG") continue;
      IDirect3DTexture9* texture = nullptr;
      const std::string host = folder_ + "/" + AnsiName(file["file"].asString());
      if (D3DXCreateTextureFromFileExA(device_, host.c_str(), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                       D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
                                       nullptr, nullptr, &texture) != D3D_OK) {
        continue;
      }
      textures_.push_back(texture);
      AddPicture(AnsiName(path), texture, file["width"].asFloat(), file["height"].asFloat());
    }
  }

  void Click(float x, float y) {
    ui_->MouseMoved(qvtest::Mouse(x, y));
    ui_->LButtonDown(qvtest::Mouse(x, y, 0x0001));
    ui_->LButtonUp(qvtest::Mouse(x, y));
  }
  void DoubleClick(float x, float y) {
    Click(x, y);
    ui_->LButtonDblclk(qvtest::Mouse(x, y, 0x0001));
    ui_->LButtonUp(qvtest::Mouse(x, y));
  }
  void Type(const std::u16string& text) {
    for (char16_t c : text) ui_->KeyChar(qvtest::Key(c));
  }
  // Draws the windows shown and saves the frame as <name>.png in the picture folder.
  void SavePicture(const std::string& name) {
    Clear(0xFF303840);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    system_->m_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
    ui_->RenderAt(system_.get(), SPoint(0, 0), SRect(0, 0, 0, 0));
    system_->m_pSprite->End();
    device_->EndScene();
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const std::string path = qvtest::SamplePictureFolder() + "/" + name + ".png";
    EXPECT_TRUE(qvwin::SaveScreenshotPNG(device_, path.c_str())) << path;
  }
  // The arguments of every request of that name the hall received, in order.
  std::vector<Json::Value> Requests(const std::string& func) {
    server_->Stop();
    std::vector<Json::Value> out;
    for (const Json::Value& record : qvtest::RecordsOfType(record_, "message")) {
      if (record["func"].asString() == func) out.push_back(record["message"]["args"]);
    }
    return out;
  }
  std::vector<Json::Value> Faults() { return qvtest::RecordsOfType(record_, "request_fault"); }

  static std::string folder_;
  static Json::Value listing_;
  std::string record_;
  std::unique_ptr<qvtest::TestEngine> engine_;
  std::unique_ptr<NEngine::CUIRoot> ui_;
  std::unique_ptr<qvtest::TestbedServer> server_;
  qvtest::HallLink link_;
  std::unique_ptr<CParcelDlg> bag_;
  std::unique_ptr<CEmailDlg> mail_;
  std::unique_ptr<CMerchandise> market_;
};

std::string ExpandHallTest::folder_;
Json::Value ExpandHallTest::listing_;

// Cell n of the bag: its picture's middle.
SPoint BagCell(int n) { return SPoint(17 + 50 * (n % 5) + 24.0f, 51 + 50 * (n / 5) + 24.0f); }

TEST_F(ExpandHallTest, TheBagShowsItsItemsWithTipsAndADoubleClickUsesAnItem) {
  // The login reply's bag, then what a user-information reply would change.
  bag_->SetLevel(5);
  bag_->SetUserItem(301, 2);
  bag_->SetUserItem(302, 1);
  bag_->SetUserItem(305, 1);
  bag_->SetUserItem(310, 1);
  bag_->SetUserItem(311, 1);
  ASSERT_EQ(bag_->getUserBagItem()->size(), 6u);
  ASSERT_TRUE(bag_->ShowParcelDlg(true, 1));
  bag_->_SetPos(SPoint(0, 0));
  // The mouse over the gift pack above the player's level shows the level it needs.
  ui_->MouseMoved(qvtest::Mouse(BagCell(5).x, BagCell(5).y));
  EXPECT_EQ(link_.tipName, "高手礼包");
  EXPECT_EQ(link_.tipText, "您需要达到20级才能开启礼包,请加油哦!");
  EXPECT_EQ(bag_->GetCell(5).GetFrame(), 1);
  SavePicture("expand_bag");
  // A double click on the purse (type 4) uses it; a single click on a ticket does nothing.
  Click(BagCell(1).x, BagCell(1).y);
  DoubleClick(BagCell(3).x, BagCell(3).y);
  ASSERT_TRUE(link_.WaitFor("usePropResult"));
  // The close button hides the bag and stops the tool strip's bag animation.
  Click(223 + 11, 1 + 10);
  EXPECT_FALSE(bag_->_GetVisiable());
  EXPECT_EQ(link_.cartoons, std::vector<int>{0});
  const std::vector<Json::Value> used = Requests("useProp");
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0][0].asInt(), 305);
  EXPECT_TRUE(Faults().empty());
}

TEST_F(ExpandHallTest, TheMailWindowListsReadsCollectsDeletesAndSends) {
  ASSERT_TRUE(mail_->ShowEmailDlg(true, 1));
  mail_->_SetPos(SPoint(0, 0));
  ASSERT_TRUE(link_.WaitFor("mailListResult"));
  ASSERT_EQ(mail_->GetEmailCount(), 3);
  ASSERT_TRUE(mail_->GetRow(0)._GetVisiable());
  const int32_t first = mail_->GetRow(0).GetEmailID();
  EXPECT_EQ(first, 503);
  // The first row (an unread mail) opens the mail with its attachment.
  Click(9 + 60, 85 + 10);
  ASSERT_TRUE(link_.WaitFor("openMailResult"));
  EXPECT_TRUE(mail_->IsReadingShown());
  EXPECT_EQ(mail_->GetAttachment(0).GetItemID(), 301);
  EXPECT_TRUE(mail_->GetTakeButton().Visiable());
  EXPECT_EQ(mail_->GetCloseEmailCount(), 1u);
  SavePicture("expand_mail");
  // Take the attachments, then delete the mail from the question box.
  Click(187 + 24, 289 + 11);
  ASSERT_TRUE(link_.WaitFor("getPropMailOK"));
  EXPECT_TRUE(mail_->IsConfirmShown());
  Click(270 + 40, 190 + 14);
  ASSERT_TRUE(link_.WaitFor("deleteMailOK"));
  EXPECT_EQ(mail_->SeekEmailItem(static_cast<uint32_t>(first)), nullptr);
  // Compose: the tab, the input, the text, the send button.
  Click(109 + 45, 33 + 15);
  ASSERT_TRUE(mail_->IsComposePage());
  Click(32 + 100, 152 + 40);
  Type(u"Please reset my match ticket, thanks");
  Click(417 + 40, 321 + 12);
  ASSERT_TRUE(link_.WaitFor("sendMailOK"));
  EXPECT_FALSE(mail_->GetSendButton()._GetEnable());

  const std::vector<Json::Value> opened = Requests("openMail");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0][0].asInt(), first);
  ASSERT_EQ(Requests("getMailList").size(), 1u);
  ASSERT_EQ(Requests("getPropMail").size(), 1u);
  EXPECT_EQ(Requests("getPropMail")[0][0].asInt(), first);
  ASSERT_EQ(Requests("deleteMail").size(), 1u);
  const std::vector<Json::Value> sent = Requests("sendMail");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0].asString(), "wwww");
  EXPECT_EQ(sent[0][2].asString(), "Please reset my match ticket, thanks");
  EXPECT_EQ(sent[0][3][0][0].asInt(), 1);
  EXPECT_EQ(sent[0][4].asString(), "http:");
  EXPECT_TRUE(Faults().empty());
}

TEST_F(ExpandHallTest, TheExchangePagesBuysSellsAndWithdraws) {
  bag_->SetUserItem(301, 4);
  market_->SetVisiable(true, 1);
  market_->_SetPos(SPoint(0, 0));
  ASSERT_TRUE(link_.WaitFor("buyPanlInfo"));
  ASSERT_TRUE(link_.WaitFor("sellPanlInfo"));
  EXPECT_STREQ(market_->GetPageText().c_str(), "1/3页");
  ASSERT_EQ(market_->GetBuyPage().GetRow(0).GetOfferID(), 9001);
  SavePicture("expand_exchange");
  // Next page, then buy the first offer of that page (confirmed).
  Click(320 + 14, 352 + 11);
  ASSERT_TRUE(link_.WaitFor("buyPanlInfo", 2));
  EXPECT_STREQ(market_->GetPageText().c_str(), "2/3页");
  Click(8 + 4 + 499 + 30, 65 + 22 + 16 + 11);
  ASSERT_TRUE(link_.WaitFor("sendMsg"));
  // The sell page: pick the ticket, sell 3 at 150 each, withdraw the first own offer.
  Click(106 + 45, 32 + 15);
  ASSERT_TRUE(link_.WaitFor("sellPanlInfo", 2));
  // Cell 0 holds the login reply's item 1, cell 1 the tickets.
  Click(8 + 210 + 50 + 24, 65 + 175 + 24);
  ASSERT_EQ(market_->GetSellPage().GetSelectedID(), 301);
  market_->GetSellPage().GetCountInput().SetContent("3");
  market_->GetSellPage().GetPriceInput().SetContent("150");
  market_->GetSellPage().OnRecompute(NEngine::CEventArgs());
  EXPECT_STREQ(market_->GetSellPage().GetTotalText().c_str(), "450");
  Click(8 + 36 + 45, 65 + 207 + 13);
  ASSERT_TRUE(link_.WaitFor("sellPanlInfo", 3));
  Click(8 + 182 + 319 + 25, 65 + 22 + 2 + 11);
  ASSERT_TRUE(link_.WaitFor("sellPanlInfo", 4));

  const std::vector<Json::Value> searches = Requests("serchItem");
  ASSERT_EQ(searches.size(), 2u);
  EXPECT_EQ(searches[0][2].asInt(), 1);
  EXPECT_EQ(searches[1][2].asInt(), 2);
  EXPECT_EQ(searches[1][3].asInt(), -1);
  const std::vector<Json::Value> bought = Requests("buyItem");
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0][0].asInt(), 9001);
  const std::vector<Json::Value> sold = Requests("sellItem");
  ASSERT_EQ(sold.size(), 1u);
  EXPECT_EQ(sold[0][0].asInt(), 301);
  EXPECT_EQ(sold[0][1].asInt(), 3);
  EXPECT_EQ(sold[0][2].asInt(), 150);
  const std::vector<Json::Value> withdrawn = Requests("sellCancel");
  ASSERT_EQ(withdrawn.size(), 1u);
  EXPECT_EQ(withdrawn[0][0].asInt(), 9101);
  EXPECT_TRUE(Faults().empty());
}

}  // namespace
