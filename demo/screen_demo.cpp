/*
 * Builds a screen from a JSON description and drives it with a timed input script. StartScreenDemo
 * checks the render system and provides every picture. It then loads the description, which must
 * hold the kClass class. ScreenBoard places the described members, adds a room list opened by the
 * "more" button and a game tree with a tooltip, and queues the script. The script clicks through
 * the list and the tree, rests on a row for the tooltip and saves two frames. Its last step takes
 * the board off the game level; Finished reports when the script has run out.
 */
#include "demo/screen_demo.h"

#include <cstdio>
#include <string>
#include <vector>

#include "demo/demo_support.h"
#include "engine/elements/container.h"
#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/render/render_system.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/index_image.h"
#include "engine/widgets/list_ctrl.h"
#include "engine/widgets/nine_cut_image.h"
#include "engine/widgets/number_image.h"
#include "engine/widgets/tip_control.h"
#include "engine/widgets/tree_ctrl.h"
#include "engine/widgets/ui_info_v2.h"

namespace demo {
namespace {

using NEngine::CDxRenderSystem;
using NEngine::CUIClassInfo;
using NEngine::CUIInfoV2;
using NEngine::SInfoV2Base;
using NEngine::TCallBack;
using NEngine::TResult;

const char* const kClass = "DemoScreen";
const char* const kDescribedPictures[] = {"QV\\exitwnd\\ground.png", "QV\\Common\\btn_ok.png",
                                          "QV\\Common\\btn_five.png", "QV\\Common\\number.png",
                                          "QV\\userinfo\\Gold.png",  "QV\\Common\\issue.png",
                                          "QV\\Common\\panel.png"};
const char* const kListFrame = "QV\\Common\\list_frame.png";
const char* const kListHighlight = "QV\\Common\\list_sel.png";
const char* const kTipFrame = "QV\\Common\\tip_frame.png";
const char* const kToggle = "QV\\tree\\toggle.png";
const char* const kIcons = "QV\\tree\\icon.png";
const char* const kBars = "QV\\tree\\bars.png";
const char* const kRows = "QV\\tree\\rows.png";

constexpr float kListWidth = 160, kListRow = 18;
// The list frame picture's transparent margin and its one-pixel border: rows and the highlight
// start inside them.
constexpr float kListInset = 2;
constexpr float kTreeX = 400, kTreeY = 260, kTreeWidth = 200, kTreeHeight = 200, kTreeRow = 20;
constexpr DWORD kStepMs = 20;
// The plain tooltip waits 800 ms of the loop's clock before it shows.
constexpr int kTipWaitSteps = 900 / static_cast<int>(kStepMs);

const char* const kRooms[] = {"新手房 Beginners", "高手房 Masters", "比赛房 Matches", "好友房 Friends"};

struct Kind {
  const char* name;
  std::vector<const char*> games;
};
const Kind kKinds[] = {{"棋牌游戏 Card games", {"斗地主 Landlord", "升级 Upgrade", "麻将 Mahjong"}},
                       {"休闲游戏 Casual games", {"五子棋 Gomoku", "象棋 Chess"}}};

class ScreenBoard : public ScriptedScene {
 public:
  // Describe runs before BuildList, which hooks more_. BuildScript comes after the board is on the
  // root and reads more_'s place. The script then starts at 20 ms per step.
  ScreenBoard(NEngine::CUIRoot* root, CDxRenderSystem* system, const CUIInfoV2& info, const char* shots)
      : root_(root), system_(system), shots_(shots ? shots : ""), script_(system->GetWindowHandle()) {
    board_._SetSize(SSize(640, 480));
    board_._SetEnableMouse(true);
    Describe(info.GetClassInfoA(kClass), info);
    BuildList();
    BuildTree();
    root_->AddGameLevel(&board_);
    BuildScript();
    script_.Start(kStepMs);
  }

  ~ScreenBoard() override {
    root_->GetGameLevel()->RemoveChild(&board_);
    board_.RemoveAllChild();
  }

  bool Finished() const override { return script_.Finished(); }

 private:
  // The described members, each placed and dressed from its record; numbers go to their grid's
  // start and the nine-part panel takes its size, which the description leaves to the caller.
  void Describe(const CUIClassInfo& screen, const CUIInfoV2& info) {
    int built = 0;
    // place adds the element to the board and counts it only when its record exists and init
    // succeeds. Otherwise it prints the name and leaves the element off the board. Each call
    // passes its own init lambda, so an element can take extra steps after InitElementBase.
    auto place = [&](NEngine::CDxElement& element, const char* name, auto init) {
      NEngine::UIRecordPtr record = screen.GetMember(name);
      if (!record || !init(*record)) {
        std::printf("screen: member %s not built\n", name);
        return;
      }
      board_.AddChild(&element);
      ++built;
    };
    place(ground_, "ground", [&](const SInfoV2Base& r) { return info.InitElementBase(ground_, r); });
    place(panel_, "frame", [&](const SInfoV2Base& r) {
      if (!info.InitElementBase(panel_, r)) return false;
      panel_._SetSize(r.m_Size);
      return true;
    });
    place(title_, "title", [&](const SInfoV2Base& r) { return info.InitElementBase(title_, r); });
    place(goldLabel_, "goldLabel", [&](const SInfoV2Base& r) { return info.InitElementBase(goldLabel_, r); });
    place(scoreLabel_, "scoreLabel", [&](const SInfoV2Base& r) { return info.InitElementBase(scoreLabel_, r); });
    place(panelText_, "frameText", [&](const SInfoV2Base& r) { return info.InitElementBase(panelText_, r); });
    place(gold_, "gold", [&](const SInfoV2Base& r) {
      if (!info.InitElementBase(gold_, r)) return false;
      gold_._SetPos(r.m_GridBegin);
      gold_.ShowNumber(1234567);
      return true;
    });
    place(score_, "score", [&](const SInfoV2Base& r) {
      if (!info.InitElementBase(score_, r)) return false;
      score_._SetPos(r.m_GridBegin);
      score_.ShowNumber(2048);
      return true;
    });
    place(ok_, "ok", [&](const SInfoV2Base& r) { return info.InitElementBase(ok_, r); });
    place(more_, "more", [&](const SInfoV2Base& r) { return info.InitElementBase(more_, r); });
    place(issue_, "issue", [&](const SInfoV2Base& r) { return info.InitElementBase(issue_, r); });
    place(anchor_, "anchor", [&](const SInfoV2Base& r) { return info.InitElementBase(anchor_, r); });
    // built is below the described count when records are missing, fail to initialize, or are not
    // among the twelve names asked for here.
    std::printf("screen: %d members of %s built from the description (%zu described)\n", built, kClass,
                screen.GetMemberCount());
  }

  void BuildList() {
    // The list is built at the origin and kept hidden; OnMore moves it beside the button when it
    // opens.
    list_.CreateList(SRect(0, 0, kListWidth, 100), kListFrame, kListHighlight, kListRow);
    list_.NExcursion(kListInset, kListInset);  // before the rows, which take their x from it
    for (const char* room : kRooms) list_.InsertItem(room, 0xFF202020u);
    list_.HookEvent(NEngine::ListEvent::LIST_CLICK, TCallBack(&ScreenBoard::OnRoomChosen, this));
    list_.Visiable(false);
    board_.AddChild(&list_);
    more_.HookEvent(NEngine::EVT_LCLICK, TCallBack(&ScreenBoard::OnMore, this));
  }

  void BuildTree() {
    // The tip is initialized before InitCreate hands it to the tree.
    tip_.InitTipControl(kTipFrame);
    tree_.TreeCreate(kToggle, kBars, kRows, SRect(kTreeX, kTreeY, kTreeWidth, kTreeHeight), kTreeRow);
    tree_.InitCreate(&tip_);
    tree_.UpdateCtrl(static_cast<NEngine::CTreeItem*>(nullptr));
    tree_.UpdateRoot(0, 0);
    // Keys run on through both kinds: the first kind is 1 and its games 2–4, the second kind is 5
    // and its games 6 and 7.
    unsigned key = 1;
    for (const Kind& kind : kKinds) {
      NEngine::CTreeItem* parent = tree_.InsertItem(nullptr, kind.name, kIcons, key++, 1, 0, 2);
      if (parent) {
        // Kinds use icon 0, and each kind's games number their icons from 1 again.
        parent->SetIconIndex(0);
        parent->SetTextColor(0xFF101010u);
      }
      int icon = 1;
      for (const char* game : kind.games) {
        NEngine::CTreeItem* row = tree_.InsertItem(parent, game, kIcons, key++, 2, 2, 2);
        // A row that fails to insert is skipped, and the icon index advances only for inserted
        // rows.
        if (!row) continue;
        row->SetIconIndex(static_cast<unsigned char>(icon++));
        row->SetTextColor(0xFF202060u);
      }
    }
    // Every kind collapsed, the kinds shown.
    tree_.ReduceExcl(nullptr);
    tree_.HookEvent(NEngine::TreeEvent::ITEM_CLICK, TCallBack(&ScreenBoard::OnItemClick, this));
    board_.AddChild(&tree_);
    // Above everything else on the screen.
    board_.AddChild(&tip_);
  }

  TResult OnMore(const NEngine::CEventArgs&) {
    // Positions the list from the button's current place each time it opens.
    list_.UpdateList(SPoint(more_._GetX(), more_._GetY()), kListWidth);
    list_.Visiable(true);
    std::printf("screen: the \"more\" button opened the list of %d rooms above it at (%d, %d, %d, %d)\n",
                list_.GetItemCount(), static_cast<int>(list_._GetX()), static_cast<int>(list_._GetY()),
                static_cast<int>(list_._GetWidth()), static_cast<int>(list_._GetHeight()));
    return NEngine::TR_HANDLED;
  }

  TResult OnRoomChosen(const NEngine::ListEvent& e) {
    // A null content prints as an empty name. The list closes after any choice.
    const char* room = list_.GetContent(e.m_wRow);
    std::printf("screen: LIST_CLICK row %u \"%s\"\n", static_cast<unsigned>(e.m_wRow), ForConsole(room ? room : "").c_str());
    list_.Visiable(false);
    return NEngine::TR_HANDLED;
  }

  TResult OnItemClick(const NEngine::TreeEvent& e) {
    NEngine::CTreeItem* item = e.m_pObject;
    // A null item prints empty text and key 0.
    std::printf("screen: ITEM_CLICK \"%s\" (key %u)\n", ForConsole(item ? item->GetItemText() : "").c_str(),
                item ? static_cast<unsigned>(item->GetItemKey()) : 0u);
    return NEngine::TR_HANDLED;
  }

  // The middle of a row of the list (shown) or the tree (from the tree's top), in client pixels.
  int ListRowY(int row) const {
    // Rows are measured from the first row's y inside the list, which includes kListInset; with no
    // rows the offset is 0. For example, row 1 with the list at y 200 and an offset of 2 gives 200
    // + 2 + 1.5 × 18 = 229.
    const float inset = list_.GetItemCount() > 0 ? list_.GetItemAt(0)->_GetY() : 0;
    return static_cast<int>(list_._GetY() + inset + (row + 0.5f) * kListRow);
  }
  // Row 0 is at 260 + 0.5 × 20 = 270, row 2 at 310 and row 3 at 330. TreeTextX is 460.
  static int TreeRowY(int row) { return static_cast<int>(kTreeY + (row + 0.5f) * kTreeRow); }
  // Over a row's text, past its toggle and icon.
  static int TreeTextX() { return static_cast<int>(kTreeX + 60); }

  void BuildScript() {
    // listX is fixed now, 40 px in from more_'s x. The first step reads more_'s rectangle only
    // when it runs.
    const int listX = static_cast<int>(more_._GetX() + 40);
    script_.Add([this] {
      script_.Click(static_cast<int>(more_._GetX() + more_._GetWidth() / 2),
                    static_cast<int>(more_._GetY() + more_._GetHeight() / 2));
    });
    script_.Add([this, listX] { script_.Move(listX, ListRowY(1)); });
    script_.Add([this] { Shoot("ui-list.png"); });
    // Clicking row 1 picks kRooms[1]; OnRoomChosen is hooked to LIST_CLICK.
    script_.Add([this, listX] { script_.Click(listX, ListRowY(1)); });
    // The first kind opens; its second game is chosen; the pointer then rests on the third.
    script_.Add([this] { script_.Click(TreeTextX(), TreeRowY(0)); });
    // With the first kind open, rows 1 to 3 are its games, so row 2 is the second.
    script_.Add([this] { script_.Click(TreeTextX(), TreeRowY(2)); });
    script_.Add([this] { script_.Move(TreeTextX() + 4, TreeRowY(3)); });
    // The waited steps let the tip's timer run before the tip is checked.
    script_.Wait(kTipWaitSteps);
    script_.Add([this] {
      std::printf("screen: the tooltip %s after resting on the row\n", tip_.GetVisiable() ? "shows" : "does not show");
      Shoot("ui-tree.png");
      script_.Move(5, 470);
      // Last step: after the shot, the pointer moves to (5, 470) and the board leaves the game
      // level.
      root_->GetGameLevel()->RemoveChild(&board_);
    });
  }

  void Shoot(const char* file) {
    system_->RenderFrame(nullptr);
    // With no shot folder, the path is empty and is passed to SaveScreenshot as it is.
    const std::string path = shots_.empty() ? std::string() : shots_ + "\\" + file;
    SaveScreenshot(system_, "screen", path.c_str());
  }

  NEngine::CUIRoot* root_;
  CDxRenderSystem* system_;
  std::string shots_;
  NEngine::CDxContainer board_;
  NEngine::CDxImage ground_;
  NEngine::CNineCutImage panel_;
  NEngine::CDxText title_, goldLabel_, scoreLabel_, panelText_;
  NEngine::CNumberImage gold_, score_;
  NEngine::CButton ok_, more_;
  NEngine::CIndexImage issue_;
  // A described spot with nothing to show.
  NEngine::CDxContainer anchor_;
  NEngine::CListCtrl list_;
  NEngine::CTipControl tip_;
  NEngine::CTreeCtrl tree_;
  InputScript script_;
};

}  // namespace

std::unique_ptr<ScriptedScene> StartScreenDemo(NEngine::CUIRoot* root, const char* description, const char* shots) {
  CDxRenderSystem* system = EngineRenderSystem("screen", root);
  if (!system) return nullptr;
  bool complete = true;
  // &= keeps calling ProvidePicture for every name after a failure.
  for (const char* name : kDescribedPictures) complete &= ProvidePicture(system, "screen", name);
  for (const char* name : {kListFrame, kListHighlight, kTipFrame, kToggle, kIcons, kBars, kRows})
    complete &= ProvidePicture(system, "screen", name);
  if (!complete) {
    std::printf("screen: pictures missing, nothing shown\n");
    return nullptr;
  }
  CUIInfoV2 info;
  // info is local. ScreenBoard reads it only in its constructor, so it does not need to outlive
  // this call.
  if (!info.LoadSrcJson(description) || !info.GetClassInfoA(kClass).IsValid()) {
    std::printf("screen: the description %s was refused or has no %s\n", description, kClass);
    return nullptr;
  }
  return std::make_unique<ScreenBoard>(root, system, info, shots);
}

}  // namespace demo
