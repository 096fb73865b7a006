/*
 * Shows the gadgets module's widgets on one 1024x768 board: a looping cartoon with hooked events,
 * three head images, three level badges, a scrolled list of twelve generated users and an economy
 * ticker. GadgetsBoard builds everything in its constructor and then plays its steps from its own
 * game timer, firing every 50 ms. It hovers over and clicks the cartoon, clicks a list row and
 * posts a scrolling notice. It then waits for the downloaded face, prints a report and opens the
 * ticker's popup; on the next fire it prints the popup and removes the board. UseFaceServer writes
 * the face download pattern into config.ini.
 */
#include "demo/gadgets_demo.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_support.h"
#include "engine/base/or_encrypt.h"
#include "engine/elements/container.h"
#include "engine/elements/ui_root.h"
#include "engine/render/render_system.h"
#include "engine/visuals/atomic_element.h"
#include "engine/visuals/text.h"
#include "engine/widgets/scroll_ctrl.h"
#include "gadgets/cartoon_event.h"
#include "gadgets/cartoon_manger.h"
#include "gadgets/economy_cahe.h"
#include "gadgets/gadgets_module.h"
#include "gadgets/head_image.h"
#include "gadgets/level.h"
#include "gadgets/rich_box.h"
#include "platform/windows.h"
#include "tests/gadgets/room_user.h"

namespace demo {
namespace {

using NEngine::CDxRenderSystem;
using NEngine::CDxText;
using NEngine::TResult;

const char* const kCartoonFolder = "QV\\cartoon\\demo";
// The cartoon frames are provided as 1.png through 6.png inside kCartoonFolder.
constexpr int kCartoonFrames = 6;
constexpr unsigned short kCartoonId = 1;
const char* const kPictures[] = {
    "QV\\userinfo\\faceFrame.png", "QV\\userinfo\\默认头像.png", "QV\\kind_2\\比赛大厅等级0.5.PNG",
    "QV\\kind_2\\游戏等级.png",    "QV\\Email\\邮件 tips.png",   "QV\\toy_box\\userinfo.png",
    "QV\\toy_box\\focus.png",       "QV\\toy_box\\unitebox.png",  "QV\\toy_box\\alter.png",
    "QV\\system\\cahe.png",         "QV\\system\\Messageopen.png", "QV\\system\\MessageClose.png",
    "QV\\system\\Messagetip.png",   "QV\\scroll_1\\Up.png",       "QV\\scroll_1\\Down.png",
    "QV\\scroll_1\\Btn.png",        "QV\\scroll_1\\Back.png",
};

constexpr float kCartoonX = 20, kTop = 40;
constexpr float kListX = 20, kListY = 150, kListWidth = 220, kListHeight = 160, kRowHeight = 20;
constexpr float kTickerX = 20, kTickerY = 640;
constexpr int kUsers = 12;
constexpr int32_t kFirstUid = 1001;
constexpr DWORD kStepMs = 50;
// Bounds the wait for the downloaded face: 60 fires at 50 ms each is about three seconds.
constexpr int kFaceWaitSteps = 60;

// Each entry gives the face spec, passed to LoadUrlResource and shown as the caption, and the
// column where that face sits.
struct FaceShown {
  const char* spec;
  float x;
};
const FaceShown kFaces[] = {{"i17", 130}, {"u1001", 200}, {"u..\\x", 270}};

void Caption(CDxText& text, const char* content, float x, float y, float width = 400) {
  text.SetText(content);
  text._SetPos(SPoint(x, y));
  text._SetSize(SSize(width, 16));
  text.SetColor(0xFF000000u);
}

// A generated room user.
class DemoUser : public qvtest::RoomUser {
 public:
  // User n gets uid 1001 + n and 1000 × (n + 1) as the constructor's third argument. The snprintf
  // calls cut the nickname and signature to their fields.
  explicit DemoUser(int n) : RoomUser(kFirstUid + n, "", 1000 * (n + 1)) {
    std::snprintf(data.szNickName, sizeof data.szNickName, "玩家%02d", n + 1);
    std::snprintf(data.szUnderWrite, sizeof data.szUnderWrite, "签名 %d", n + 1);
    data.wShowValue = static_cast<uint16_t>(10 + n);
    data.lWinCount = n;
    data.lLostCount = n % 3;
  }
};

// The block starts zeroed, so entries past the five columns set here stay empty.
tagColumnBlock UserColumns() {
  tagColumnBlock block{};
  const char* names[] = {"昵称", "金币", "签名", "数值", "胜率"};
  const WORD widths[] = {50, 50, 45, 25, 27};
  block.wCount = 5;
  for (int i = 0; i < 5; ++i) {
    block.entries[i].cbKind = kColumnText;
    block.entries[i].item.wWidth = widths[i];
    std::strncpy(block.entries[i].item.szName, names[i], sizeof block.entries[i].item.szName);
  }
  return block;
}

// One character per star slot: 'F' when the full star is visible, 'H' for the half star, '.' for
// neither. 'F' wins when both stars are visible.
std::string StarsOf(CLevel& level) {
  std::string out;
  for (int i = 0; i < CLevel::kStarSlots; ++i)
    out += level.GetFullStar(i)._GetVisiable() ? 'F' : level.GetHalfStar(i)._GetVisiable() ? 'H' : '.';
  return out;
}

class GadgetsBoard : public ScriptedScene, public NEngine::CGameTimer {
 public:
  GadgetsBoard(NEngine::CUIRoot* root, CDxRenderSystem* system, const char* screenshotPath)
      : root_(root), system_(system), path_(screenshotPath ? screenshotPath : ""), input_(system->GetWindowHandle()) {
    board_._SetSize(SSize(1024, 768));
    board_._SetEnableMouse(true);
    Caption(title_, "Gadgets 控件: 动画 Cartoon, 头像 Faces, 等级 Levels, 用户列表 User list, 公告 Ticker", 20, 12, 900);
    board_.AddChild(&title_);
    BuildCartoon();
    BuildFaces();
    BuildLevels();
    BuildUserList();
    BuildTicker();
    root_->AddGameLevel(&board_);
    // Timer 1 fires every 50 ms until the destructor kills it.
    SetGameTimer(1, kStepMs, CGameTimer::INFINITE_FIRES);
  }

  ~GadgetsBoard() override {
    // The timer is killed first, so no fire can reach a board that is being taken apart.
    KillGameTimer(1);
    root_->GetGameLevel()->RemoveChild(&board_);
    listClip_.RemoveAllChild();
    board_.RemoveAllChild();
  }

  bool Finished() const override { return finished_; }

  // The fire count selects the step: fires 1 to 4 are scripted input, and later fires wait, report
  // and finish.
  bool OnGameTimer(WORD, DWORD, DWORD fires, DWORD) override {
    // After finishing, further fires do nothing until the watcher destroys the board.
    if (finished_) return true;
    const float hitX = kCartoonX + 10, hitY = kTop + 10;
    switch (fires) {
      case 1:
        input_.Move(static_cast<int>(hitX), static_cast<int>(hitY));
        return true;
      case 2:
        input_.Click(static_cast<int>(hitX), static_cast<int>(hitY));
        return true;
      case 3:  // the third row of the list
        // The click point is x 80 and y = 150 + 21 + 40 + 5 = 216, which falls inside the third
        // row.
        input_.Click(static_cast<int>(kListX + 60), static_cast<int>(kListY + 21 + 2 * kRowHeight + 5));
        return true;
      case 4:
        input_.Move(600, 700);
        // The notice is posted at fire 4, so by the report it has been scrolling for at least
        // eight fires.
        cahe_.ViseEconomyCahe("系统公告: 今晚八点比赛开始 System notice: the match starts at eight", ECONOMY_SCROLL);
        return true;
      default:
        break;
    }
    // Waits for the face server's face, a few steps at least so that the notice scrolls.
    const bool faceDone = faces_[1].GetUrlImage().GetDownload().IsFinish();
    // The report comes no earlier than fire 12, and waits for the face until fire 60. If the face
    // finishes at fire 8, the report runs at fire 12; if it never finishes, the report runs at
    // fire 60.
    if (fires < 12 || (!faceDone && fires < kFaceWaitSteps)) return true;
    if (!reported_) {
      Report();
      reported_ = true;
      // The popup, opened by its button, lists every notice given.
      input_.Click(static_cast<int>(kTickerX + 390), static_cast<int>(kTickerY + 8));
      return true;
    }
    std::printf("gadgets: the ticker's open button shows the popup %s with %d notices listed\n",
                cahe_.GetPopup()._GetVisiable() ? "above the strip" : "nowhere",
                cahe_.GetPopup().GetList().GetLineCount());
    // With the board off the root and finished_ set, the loop's watcher can start the next scene.
    root_->GetGameLevel()->RemoveChild(&board_);
    finished_ = true;
    return true;
  }

  // Builds a comma-separated list of "event-name cartoon-id" entries for the report.
  TResult OnCartoonEvent(const CCartoonEvent& e) {
    if (!cartoonEvents_.empty()) cartoonEvents_ += ", ";
    cartoonEvents_ += std::string(e.GetEventName().c_str()) + " " + std::to_string(e.m_wCartoonID);
    return NEngine::TR_HANDLED;
  }

 private:
  void BuildCartoon() {
    cartoonView_._SetSize(SSize(100, 100));
    cartoonView_._SetEnableMouse(true);
    board_.AddChild(&cartoonView_);
    // The manager draws its cartoons into cartoonView_.
    cartoons_.Init(&cartoonView_, SRect());
    // A total of minus the frame count plays for ever (-6 / 6 = -1).
    cartoons_.AddCartoon(kCartoonFolder, kCartoonId, SRect(kCartoonX, kTop, 0, 0), kCartoonFrames, 120, -kCartoonFrames);
    // The event area is 48x48 at the cartoon's position, so the scripted hit point at (30, 50)
    // lies inside it.
    cartoons_.SetEvtRect(kCartoonId, SRect(kCartoonX, kTop, 48, 48));
    cartoons_.SetEnable(kCartoonId, true);
    for (const BaseString* name : {&CCartoonEvent::EVENT_CARTOON_MOSIN, &CCartoonEvent::EVENT_CARTOON_LCLICK})
      cartoons_.HookEvent(*name, NEngine::TCallBack(&GadgetsBoard::OnCartoonEvent, this));
    cartoons_.ShowCartoon(kCartoonId, -1, -1);
    Caption(cartoonCaption_, "动画 Cartoon", kCartoonX, kTop + 56, 100);
    board_.AddChild(&cartoonCaption_);
  }

  void BuildFaces() {
    for (int i = 0; i < 3; ++i) {
      faces_[i]._SetPos(SPoint(kFaces[i].x, kTop));
      board_.AddChild(&faces_[i]);
      faces_[i].Init(false);
      // The load result is kept; the report uses it for the third face.
      faceResults_[i] = faces_[i].LoadUrlResource(kFaces[i].spec);
      Caption(faceCaptions_[i], kFaces[i].spec, kFaces[i].x + 10, kTop + 56, 60);
      board_.AddChild(&faceCaptions_[i]);
    }
    faces_[0].MouseMoveFace();  // the hover frame
  }

  void BuildLevels() {
    const int levels[] = {1, 35, 80};
    for (int i = 0; i < 3; ++i) {
      levels_[i]._SetPos(SPoint(360, kTop + 30.0f * i));
      board_.AddChild(&levels_[i]);
      levels_[i].Init(false);
      // The three badges show levels 1, 35 and 80, which the report prints as star strings.
      levels_[i].SetLevel(levels[i]);
      char text[32];
      std::snprintf(text, sizeof text, "等级 %d", levels[i]);
      Caption(levelCaptions_[i], text, 460, kTop + 30.0f * i + 2, 80);
      board_.AddChild(&levelCaptions_[i]);
    }
  }

  void BuildUserList() {
    Caption(listCaption_, "用户列表 User list", kListX, kListY - 20);
    board_.AddChild(&listCaption_);
    // The list hangs its rows below its frame; its owner shows only the box.
    listClip_._SetPos(SPoint(kListX, kListY));
    // The clip is 16 px wider than the list to hold the bar. Scissoring cuts off the rows that the
    // list hangs below its frame.
    listClip_._SetSize(SSize(kListWidth + 16, kListHeight));
    listClip_.SetScissorRect(true);
    listClip_._SetEnableMouse(true);
    board_.AddChild(&listClip_);
    // Initialize is called twice: first with the frame and row height, then again with the
    // columns.
    list_.Initialize(SRect(0, 0, kListWidth, kListHeight), kRowHeight, nullptr);
    tagColumnBlock columns = UserColumns();
    list_.Initialize(&columns);
    listClip_.AddChild(&list_);
    // The bar sits right of the list at x 220, 16 px wide and as tall as the list.
    bar_.ScrollCreate("QV\\scroll_1", SRect(kListWidth, 0, 16, kListHeight), 2);
    listClip_.AddChild(&bar_);
    list_.SetScrollVer(&bar_);
    for (int i = 0; i < kUsers; ++i) {
      // The list keeps raw pointers; users_ owns the users themselves.
      users_.push_back(std::make_unique<DemoUser>(i));
      list_.InsertItem(users_.back().get());
    }
    // This changes the user with uid 1003, which the report reads back from column 1 of row 2.
    list_.ModifyItem(static_cast<uint32_t>(kFirstUid + 2), 88888);
  }

  void BuildTicker() {
    Caption(tickerCaption_, "经济公告 Economy ticker", kTickerX, kTickerY - 20);
    board_.AddChild(&tickerCaption_);
    // The strip's owner draws its dark ground; the ticker's own picture only gives its size.
    tickerGround_.SetBrush(1, 0, 0xFF203048u);
    // A 420x40 rectangle in the colour given to SetBrush.
    tickerGround_.DrawRect(SRect(0, 0, 420, 40));
    tickerGround_._SetPos(SPoint(kTickerX, kTickerY));
    board_.AddChild(&tickerGround_);
    cahe_._SetPos(SPoint(kTickerX, kTickerY));
    board_.AddChild(&cahe_);
    cahe_.InitEconomyCahe(false);
  }

  void Report() {
    std::printf("gadgets: cartoon %u reported %s\n", kCartoonId, cartoonEvents_.c_str());
    // Face 1 is the one loaded from the face server, and its visibility is what the report prints.
    NEngine::CUrlImage& downloaded = faces_[1].GetUrlImage();
    std::printf("gadgets: face i17 shows sheet cell %d; face u1001 %s; face u..\\x %s\n",
                faces_[0].GetFaceSheet().GetIndexId(),
                downloaded._GetVisiable() ? "downloaded from the face server and shown at 50x50" : "not downloaded",
                faceResults_[2] ? "taken" : "refused, the unknown face shows");
    std::printf("gadgets: level badges 1, 35, 80 show %s, %s, %s\n", StarsOf(levels_[0]).c_str(),
                StarsOf(levels_[1]).c_str(), StarsOf(levels_[2]).c_str());
    BaseString money, nick;
    // Row 2 is the third user, zero-based, and node 1 is the second column.
    list_.GetRow(2)->QueryItemNode(1, money);
    std::printf("gadgets: user list of %d users; ModifyItem(%d, 88888) shows \"%s\"; the click selects row %s\n",
                list_.GetRowCount(), kFirstUid + 2, money.c_str(), list_.GetFocus()._GetVisiable() ? "3" : "none");
    // A still notice stands in place of the scrolling one at once.
    cahe_.ViseEconomyCahe("欢迎来到 QV 游戏大厅 Welcome to the QV lobby", ECONOMY_STILL);
    std::printf("gadgets: the ticker shows \"%s\" at (%g, %g) with %d notices queued\n",
                ForConsole(cahe_.GetTickerLine().GetMessageText().c_str()).c_str(), cahe_.GetTickerLine()._GetX(),
                cahe_.GetTickerLine()._GetY(), cahe_.GetQueueCount());
    system_->RenderFrame(nullptr);
    SaveScreenshot(system_, "gadgets", path_.c_str());
  }

  NEngine::CUIRoot* root_;
  CDxRenderSystem* system_;
  std::string path_;
  InputScript input_;
  NEngine::CDxContainer board_;
  CDxText title_, cartoonCaption_, faceCaptions_[3], levelCaptions_[3], listCaption_, tickerCaption_;
  NEngine::CDxContainer cartoonView_;
  CCartoonManger cartoons_;
  std::string cartoonEvents_;
  CHeadImage faces_[3];
  bool faceResults_[3] = {};
  CLevel levels_[3];
  NEngine::CDxContainer listClip_;
  CRichBox list_;
  NEngine::CScrollCtrl bar_;
  std::vector<std::unique_ptr<DemoUser>> users_;
  NEngine::CDxAtomicElement tickerGround_;
  CEconomyCahe cahe_;
  bool reported_ = false;
  bool finished_ = false;
};

}  // namespace

// Fills the port into a URL pattern whose remaining %s (escaped as %% in the format) is left for
// the face name. The pattern is scrambled with OREncryptData and written under
// hall_config/web_DownFace in the module folder's config.ini, and the result of the write is
// printed.
void UseFaceServer(unsigned short port) {
  char pattern[96];
  std::snprintf(pattern, sizeof pattern, "http://127.0.0.1:%u/Common/UserFace/%%s.jpg", port);
  BaseString scrambled;
  COREncrypt::OREncryptData(BaseString(pattern), scrambled);
  std::string config = std::string(NGadgets::GetModuleFolder().c_str()) + "config.ini";
  bool written = WritePrivateProfileStringA("hall_config", "web_DownFace", scrambled.c_str(), config.c_str());
  std::printf("gadgets: faces from the face server on port %u%s\n", port, written ? "" : " (config.ini not written)");
}

std::unique_ptr<ScriptedScene> StartGadgetsDemo(NEngine::CUIRoot* root, const char* screenshotPath) {
  CDxRenderSystem* system = EngineRenderSystem("gadgets", root);
  if (!system) return nullptr;
  bool complete = true;
  // &= tries every picture, including each cartoon frame, so each missing one is reported.
  for (const char* name : kPictures) complete &= ProvidePicture(system, "gadgets", name);
  for (int n = 1; n <= kCartoonFrames; ++n)
    complete &= ProvidePicture(system, "gadgets", std::string(kCartoonFolder) + "\\" + std::to_string(n) + ".png");
  if (!complete) {
    std::printf("gadgets: pictures missing, nothing shown\n");
    return nullptr;
  }
  return std::make_unique<GadgetsBoard>(root, system, screenshotPath);
}

}  // namespace demo
