/*
 * Runs a timed script over two Expand components on one board: a pet and prop shop, then a pet
 * control with a settings panel. StartPetsDemo checks the render system and pictures, then
 * PetsBoard builds the shop and starts a repeating game timer. DemoHall stands in for the hall and
 * NoBag for the player's bag. Each timer fire carries a running count, and OnGameTimer switches on
 * it. Clicks and moves go through InputScript at spots measured from each widget's absolute
 * rectangle, results are printed and two frames are saved. The pets are built only once the shop
 * steps are done.
 */
#include "demo/pets_demo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "demo/demo_support.h"
#include "engine/elements/container.h"
#include "engine/elements/ui_root.h"
#include "engine/render/render_system.h"
#include "engine/visuals/text.h"
#include "expand/expand_events.h"
#include "expand/market_dlg.h"
#include "expand/pets/attribute.h"
#include "expand/pets/pet_control.h"
#include "platform/windows.h"

namespace demo {
namespace {

using NEngine::TResult;

// The timer period: fire n comes about n × 100 ms after the board is built, so the first press on
// the pet (fire 12) lands near 1.2 s. Counts without a case, such as 7 to 11, just let a step
// pass.
constexpr DWORD kStepMs = 100;
const char* const kNames[] = {"小猫", "小狗", "小兔", "小熊", "小猪", "小鸡"};
// These pet IDs also index kNames, so pet 2 is named kNames[2]. They are the keys given to
// IntervenePet, ExtendEvent and ShowSetting.
constexpr uint16_t kOwnPet = 2, kOtherPet = 4;
const SPoint kOwnPetAt(120, 560), kOtherPetAt(820, 330);

// The hall's side of the shop: the program folder, a player with some gold, and what the shop
// asks of it.
class DemoHall : public IGlobalSink {
 public:
  // Zeroing the record first leaves every field the shop might read at zero, except the gold and
  // level set below.
  DemoHall() {
    std::memset(&user, 0, sizeof user);
    user.nMoney = 6000;
    user.nLevel = 8;
  }
  const char* GetRootPath() override { return ""; }
  // Counts each request so that step 6 can report how often confirming the buy asked for the
  // player.
  tagLoginUser* GetUserData() override {
    ++userRequests;
    return &user;
  }
  bool HideTip() override { return true; }
  // Keeps only the latest notice's text, which step 6 prints. A null text is stored as an empty
  // string, and step 6 then prints no notice.
  bool ShowMessageBox(const char* text, const char*, uint8_t, int32_t) override {
    lastBox = text ? text : "";
    return true;
  }
  void HideMessageBox(int32_t) override {}
  bool ShowTip(const char*, const char*, uint8_t) override { return true; }
  bool ShowItemTip(const char*, const char*, const char*, uint8_t) override { return true; }
  bool HideItemTip() override { return true; }
  void* GetItemTable() override { return nullptr; }
  void* GetUserBag() override { return nullptr; }
  void SetToolCartoon(int32_t, uint8_t) override {}
  bool OpenLogFile(const char*) override { return true; }
  void WriteLog(const char*, uint8_t) override {}
  bool IsProcessRunning(const char*) override { return false; }
  virtual ~DemoHall() = default;

  tagLoginUser user;
  int userRequests = 0;
  std::string lastBox;
};

class NoBag : public IParcelSink {
 public:
  void HideParcelDlg() override {}
};

class PetsBoard : public ScriptedScene, public NEngine::CGameTimer {
 public:
  // input_ is built from the engine window's handle, so its clicks go to that window. The timer
  // starts last, after the shop is on the board, so the first fire already has the shop to
  // measure.
  PetsBoard(NEngine::CUIRoot* root, NEngine::CDxRenderSystem* system, const char* shotFolder)
      : root_(root), system_(system), folder_(shotFolder ? shotFolder : ""), input_(system->GetWindowHandle()) {
    board_._SetSize(SSize(1024, 768));
    board_._SetEnableMouse(true);
    title_.SetText("Expand 商店与宠物: Pet and prop shop, pets");
    title_._SetPos(SPoint(20, 12));
    title_._SetSize(SSize(600, 16));
    title_.SetColor(0xFF000000u);
    board_.AddChild(&title_);
    root_->AddGameLevel(&board_);
    BuildShop();
    SetGameTimer(1, kStepMs, CGameTimer::INFINITE_FIRES);
  }

  // Kills the timer before taking the board off the game level, so no fire runs against a board
  // being torn down.
  ~PetsBoard() override {
    KillGameTimer(1);
    root_->GetGameLevel()->RemoveChild(&board_);
    board_.RemoveAllChild();
  }

  bool Finished() const override { return finished_; }

  // fires is the running count of timer 1's fires, and it picks the step. Once finished_ is set
  // nothing more happens, though the timer keeps firing until the destructor kills it.
  bool OnGameTimer(WORD, DWORD, DWORD fires, DWORD) override {
    if (finished_) return true;
    // The rectangle is read on every fire, so each click follows the shop wherever it now stands.
    const SRect& shop = shop_._GetAbsRect();
    switch (fires) {
      case 1:  // the next page: pets 13 and 14
        input_.Click(static_cast<int>(shop.left + 251 + 10), static_cast<int>(shop.top + 311 + 8));
        break;
      case 2:
        input_.Move(static_cast<int>(shop.left + 13 + 154 + 40), static_cast<int>(shop.top + 61 + 20));
        break;
      case 3:  // the second pet of the page
        input_.Click(static_cast<int>(shop.left + 13 + 154 + 40), static_cast<int>(shop.top + 61 + 20));
        break;
      case 4:
        ReportShop();
        break;
      case 5: {  // confirm
        NEngine::CButton& confirm = shop_.GetBuyBox().GetConfirm();
        const SRect& at = confirm._GetAbsRect();
        input_.Click(static_cast<int>(at.left + 10), static_cast<int>(at.top + 8));
        break;
      }
      case 6:
        // hall_.userRequests counts the GetUserData calls made by the confirm at step 5. The
        // temporary notice string lives to the end of the full expression, so its c_str stays
        // valid while printf runs.
        std::printf("pets: confirming the buy asked the hall for the player's record %d time(s)%s\n", hall_.userRequests,
                    hall_.lastBox.empty() ? "" : (", notice \"" + ForConsole(hall_.lastBox) + "\"").c_str());
        // Called with 0, where BuildShop passed 1, before the pets go on the board.
        shop_.ShowQVMarket(0);
        // If the pet data cannot be read, the scene ends here and steps 12 onward never run.
        if (!BuildPets()) finished_ = true;
        break;
      case 12: {  // press the own pet: its command buttons; then tease
        const SRect& hit = pets_.GetOwnPet().GetHitArea()._GetAbsRect();
        input_.Click(static_cast<int>(hit.left + 20), static_cast<int>(hit.top + 20));
        break;
      }
      case 13:
        std::printf("pets: pressing the pet shows its command buttons: %s\n",
                    pets_.GetOwnPet().GetControl()._GetVisiable() ? "yes" : "no");
        ClickButton(CBtnControl::BTN_TEASE);
        break;
      case 14:
        std::printf("pets: teasing plays animation %d and the pet says \"%s\"\n", pets_.GetOwnPet().GetCurrent(),
                    Said(pets_.GetOwnPet()).c_str());
        break;
      case 22: {
        // What the pet's second mood timer fires when it comes (hours into a session).
        ExtendEvent mood(kOwnPet, 3);
        // Fires the event at once instead of waiting for the pet's own timer. The event names the
        // own pet, so it is the own pet's bubble that is read next.
        pets_.GetOwnPet().FireEvent(ExtendEvent::ExtendRand, mood);
        std::printf("pets: its second mood comes: \"%s\"\n", Said(pets_.GetOwnPet()).c_str());
        break;
      }
      case 23:
        pets_.TalkCartoon(0, 9);
        std::printf("pets: another player's pet at seat 2 points its bubble by style 0x%02x and says \"%s\"\n",
                    pets_.GetView(0).GetBubble().GetStyle(), Said(pets_.GetView(0)).c_str());
        // Opens the settings panel for the own pet; step 24 clicks in it.
        settings_.ShowSetting(true, kOwnPet);
        break;
      case 24: {  // the settings panel: the last head, then apply
        const SRect& strip = settings_.GetStrip()._GetAbsRect();
        // Clicks 36 * 4 + 10 = 154 pixels in from the strip's left edge and 10 down.
        input_.Click(static_cast<int>(strip.left + 36 * 4 + 10), static_cast<int>(strip.top + 10));
        break;
      }
      case 25: {
        // Read just before the shot, so the printed rectangle matches the saved frame.
        const SRect& bubble = pets_.GetOwnPet().GetBubble()._GetAbsRect();
        std::printf("pets: the mood bubble stands at (%d, %d) size %dx%d\n", static_cast<int>(bubble.left),
                    static_cast<int>(bubble.top), static_cast<int>(bubble.right - bubble.left),
                    static_cast<int>(bubble.bottom - bubble.top));
        Shot("pets_mood.png", "pets");
        break;
      }
      case 26: {
        const SRect& apply = settings_.GetApply()._GetAbsRect();
        input_.Click(static_cast<int>(apply.left + 10), static_cast<int>(apply.top + 8));
        break;
      }
      case 27:
        std::printf("pets: the settings panel chose pet %d; the player's pet is now pet %d and says \"%s\"\n",
                    chosen_, pets_.GetPetSerial(), Said(pets_.GetOwnPet()).c_str());
        // The board leaves the game level as soon as the last report is printed.
        root_->GetGameLevel()->RemoveChild(&board_);
        finished_ = true;
        break;
      default:
        break;
    }
    return true;
  }

  // BuildPets hooks this only to SettingEvt, which is what makes the cast to SettingEvent hold. It
  // records the chosen pet for step 27, then hands the event to the pet control and returns its
  // result.
  TResult OnSetting(const NEngine::CEventArgs& args) {
    chosen_ = static_cast<const SettingEvent&>(args).m_wPet;
    return pets_.OnAlterEvent(args);
  }

 private:
  // Empty when the bubble is hidden, so a print shows "" rather than text left over from an
  // earlier line.
  static std::string Said(CNormalPet& view) {
    return view.GetBubble()._GetVisiable() ? ForConsole(view.GetBubble().GetText().GetText().c_str()) : "";
  }

  // n is a CBtnControl button index. The click lands 10 px right of and 8 px below the button's
  // top-left corner.
  void ClickButton(int n) {
    const SRect& at = pets_.GetOwnPet().GetControl().GetButton(n)._GetAbsRect();
    input_.Click(static_cast<int>(at.left + 10), static_cast<int>(at.top + 8));
  }

  // Renders a frame first so the file holds what the last steps changed. The path is the shot
  // folder, a backslash, then the name.
  void Shot(const char* name, const char* label) {
    system_->RenderFrame(nullptr);
    SaveScreenshot(system_, label, (folder_ + "\\" + name).c_str());
  }

  // Offer n gets pet and icon n % 6, price 1000 + 500n, and kNames[n % 6] followed by n / 6 + 1.
  // For example, offer 13 is pet 1, named with number 3, at 7500 gold, which is above the 6000 the
  // player holds.
  void BuildShop() {
    board_.AddChild(&shop_);
    shop_.InitQVMarket(&hall_, &bag_);
    tagPetOption offers[14] = {};
    for (int n = 0; n < 14; ++n) {
      offers[n].wPetID = static_cast<uint16_t>(n % 6);
      offers[n].wIconIndex = static_cast<uint16_t>(n % 6);
      offers[n].wPrice = static_cast<uint16_t>(1000 + 500 * n);
      std::snprintf(offers[n].szName, sizeof offers[n].szName, "%s%d号", kNames[n % 6], n / 6 + 1);
    }
    shop_.AddPetOption(offers, 14);
    shop_.ShowQVMarket(1);
    std::printf("pets: the shop lists %d pets on page %s, %d cells filled\n", shop_.GetPetCount(),
                shop_.GetPageText().c_str(), shop_.GetCellsInUse());
  }

  void ReportShop() {
    std::printf("pets: the next button shows page %s with %d cells; the buy box asks \"%s\"\n",
                shop_.GetPageText().c_str(), shop_.GetCellsInUse(),
                ForConsole(shop_.GetBuyBox().GetMessage().c_str()).c_str());
    Shot("pets_shop.png", "pets");
  }

  bool BuildPets() {
    board_.AddChild(&pets_);
    pets_.UseSceneRoot(root_);
    // A false return stops here: pets_ stays on the board, but nothing after it is added.
    if (!pets_.InitConfigure(".\\", system_->GetWindowHandle(), true)) {
      std::printf("pets: data\\pet.hdd could not be read, no pets shown\n");
      return false;
    }
    pets_.SoundDominate(1);
    std::printf("pets: %d sounds of the pet folder's hall.aud listed\n", pets_.GetSound().GetSoundCount());
    for (uint16_t pet : {kOwnPet, kOtherPet}) {
      tagPetOption owned{};
      owned.wPetID = pet;
      // Both pets get a record, but only the own pet's call passes true.
      pets_.IntervenePet(&owned, kNames[pet], pet == kOwnPet);
    }
    pets_.ViseCartoon(CPetControl::kOwnPet, kOwnPetAt);
    // Comes after the own pet's record and place are set; its result says whether the pet was
    // shown.
    const bool came = pets_.OnLoadFinish();
    std::printf("pets: the player's pet %d comes in (%s) playing animation %d and says \"%s\"\n", pets_.GetPetSerial(),
                came ? "shown" : "not shown", pets_.GetOwnPet().GetCurrent(), Said(pets_.GetOwnPet()).c_str());
    // Seat 0 is set up in full: tag, pet record, place and title, then a tag point 120 px below
    // its still picture, then it is shown.
    pets_.ViseTableTag(0, 4);
    pets_.LoadToUserPet(0, kOtherPet, 2);
    pets_.ViseCartoon(0, kOtherPetAt);
    pets_.ViseTagTitle(0, "玩家二");
    pets_.ViseTagPoint(0, SPoint(pets_.GetView(0).GetStill()._GetX(), pets_.GetView(0).GetStill()._GetY() + 120));
    pets_.ShowCartoon(0, true);
    board_.AddChild(&settings_);
    settings_.InitSetting(system_->GetWindowHandle());
    // All six names are offered as available.
    for (uint16_t pet = 0; pet < 6; ++pet) settings_.ViseAvially(pet, kNames[pet], true);
    settings_.HookEvent(SettingEvent::SettingEvt, NEngine::TCallBack(&PetsBoard::OnSetting, this));
    return true;
  }

  NEngine::CUIRoot* root_;
  NEngine::CDxRenderSystem* system_;
  std::string folder_;
  InputScript input_;
  NEngine::CDxContainer board_;
  NEngine::CDxText title_;
  // hall_ and bag_ are declared before shop_, so shop_ is destroyed first and never outlives the
  // hall and bag it was given.
  DemoHall hall_;
  NoBag bag_;
  CMarketDlg shop_;
  CPetControl pets_;
  CAttribute settings_;
  // Stays -1 until the settings panel reports a choice.
  int chosen_ = -1;
  bool finished_ = false;
};

}  // namespace

// &= keeps calling ProvidePicture for every name after one fails, where && would stop at the
// first. A missing render system or picture gives null.
std::unique_ptr<ScriptedScene> StartPetsDemo(NEngine::CUIRoot* root, const char* shotFolder) {
  NEngine::CDxRenderSystem* system = EngineRenderSystem("pets", root);
  if (!system) return nullptr;
  bool complete = true;
  for (const char* name : {"QV\\module\\bizbk.png", "QV\\module\\tmp.png", "QV\\icon_ex\\pet.png"})
    complete &= ProvidePicture(system, "pets", name);
  if (!complete) {
    std::printf("pets: pictures missing, nothing shown\n");
    return nullptr;
  }
  return std::make_unique<PetsBoard>(root, system, shotFolder);
}

}  // namespace demo
