/*
 * Runs the settings dialog. It has a basic page (boss key switch and name, two switches with level
 * sliders, two screen-mode checks) and a hot-key page (a five-row CCombineBox). Values come from
 * m_OptionStore's default block, or from its account block once an account's file is loaded
 * (m_cbUseAccountBlocks). Clicking the key field starts capture: the key listener reports keys
 * back through the IEconomySink calls while a caret timer blinks, and Modify commits what the
 * field shows. Closing stores the dialog's values, and m_HotKeyTable maps the list's key names to
 * commands for OnHotKey.
 */
#include "parlor/views/settings/economy_tool.h"

#include <cstdio>
#include <cstring>

#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "engine/render/dx_engine.h"
#include "expand/picture_loading.h"
#include "parlor/app/global_unit.h"
#include "parlor/app/hall_log.h"
#include "parlor/views/title/over_item_view.h"
#include "parlor/views/view_support.h"
#include "platform/win32/kernel/crt.h"

namespace {

constexpr float kWidth = 295;
constexpr float kHeight = 345;
constexpr float kNormalY = 220;  // screen mode 1
constexpr float kSmallY = 100;   // screen mode 2
constexpr float kLeft = 339;
constexpr DWORD kCaretInterval = 400;
constexpr DWORD kCaretFires = 65535;

constexpr const char kCheckPicture[] = "QV\\Common\\checkbox.png";

// A null folder falls back to hall_log::ProgramFolder().
BaseString FolderOrLobby(const char* programFolder) {
  return programFolder ? BaseString(programFolder) : hall_log::ProgramFolder();
}

// At most the field's bytes of a text the file gave, as a terminated string.
template <size_t N>
BaseString FieldText(const char (&field)[N]) {
  return BaseString(std::string_view(field, strnlen(field, N)));
}

void PlaceImage(NEngine::CDxContainer& parent, NEngine::CDxImage& image, const char* picture, float x, float y) {
  LoadPictureInto(image, picture);
  image._SetPos(SPoint(x, y));
  parent.AddChild(&image);
}

void PlaceButton(NEngine::CDxContainer& parent, NEngine::CButton& button, const char* picture, DWORD cells, float x,
                 float y) {
  lobby_view::InitButton(button, picture, cells);
  button._SetPos(SPoint(x, y));
  parent.AddChild(&button);
}

void PlaceText(NEngine::CDxContainer& parent, NEngine::CDxText& text, DWORD colour, float x, float y, float w, float h) {
  lobby_view::UseSongFont(text, 12, colour);
  text.SetAlignVertical(NEngine::ALIGN_VCENTER);
  text._SetPos(SPoint(x, y));
  text._SetSize(SSize(w, h));
  parent.AddChild(&text);
}

void PlaceCheck(NEngine::CDxContainer& parent, NEngine::CCheckBox& box, float y) {
  box.InitCheck(kCheckPicture, "", SSize(50, 16));
  box._SetPos(SPoint(233, y));
  parent.AddChild(&box);
}

void PlaceSlider(NEngine::CDxContainer& parent, NEngine::CSliderBar& slider, NEngine::ISliderSink* sink, float y) {
  lobby_view::PreloadPicture("QV\\Common\\slider.png");
  lobby_view::PreloadPicture("QV\\Common\\sliderbt.png");
  slider.InitSliderBar("QV\\Common\\slider.png", "QV\\Common\\sliderbt.png");
  slider._SetPos(SPoint(110, y));
  slider.SetSliderSink(sink);
  parent.AddChild(&slider);
}

// The global screen mode: 1 is normal and 2 is small, as ApplyScreenMode uses them.
uint8_t ScreenMode() { return g_GlobalUnit.m_cbScreenMode; }

}  // namespace

CEconomyTool::CEconomyTool(const char* programFolder)
    : m_cbUseAccountBlocks(0),
      m_bEditing(false),
      m_cbPage(PAGE_BASIC),
      m_wBossModifiers(0),
      m_wBossKey(0),
      m_OptionStore(FolderOrLobby(programFolder).c_str()) {
  // Zeroing leaves keyState at KEY_STATE_CLEARED, which OnKeyCaptured treats as "not let go".
  std::memset(&m_LastCapture, 0, sizeof m_LastCapture);
}

CEconomyTool::~CEconomyTool() {
  // The listener is removed only while an engine exists. The table entries are heap-owned here and
  // deleted one by one.
  KillGameTimer(kCaretTimer);
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->RemoveKeyboardListener(&m_KeyListener);
  for (int i = 0; i < m_HotKeyTable.GetSize(); ++i) delete m_HotKeyTable.GetAt(i);
  m_HotKeyTable.RemoveAll();
}

void CEconomyTool::InitEconomyTool() {
  PlaceImage(*this, m_imgPanel, "QV\\economy\\panel.png", 0, 0);
  PlaceText(*this, m_txtVersion, 0xC8000000, 8, 7, 200, 14);
  m_txtVersion.SetText("ver:1.4.22");
  PlaceButton(*this, m_btnBasicTab, "QV\\economy\\basis.png", 4, 9, 32);
  PlaceButton(*this, m_btnHotKeyTab, "QV\\economy\\hotkey.png", 4, 90, 32);
  PlaceButton(*this, m_btnTitleClose, "QV\\system\\close.png", 3, 235, 1);
  PlaceButton(*this, m_btnModify, "QV\\economy\\modify.png", 3, 236, 286);
  PlaceButton(*this, m_btnDefault, "QV\\economy\\default.png", 3, 6, 317);
  PlaceButton(*this, m_btnBottomClose, "QV\\module\\close.png", 4, 236, 317);
  PlaceImage(*this, m_imgFence, "QV\\economy\\fence.png", 7, 56);
  PlaceImage(*this, m_imgPagePicture, "QV\\economy\\text.png", 40, 62);
  PlaceText(*this, m_txtBoss, 0xFF0A0A0A, 90, 79, 120, 22);
  PlaceText(*this, m_txtKeyField, 0xFFC8C8C8, 101, 289, 122, 20);
  m_txtKeyField._SetEnableMouse(true);
  PlaceImage(*this, m_imgCaret, "QV\\Common\\CTBlack.png", 101, 293);
  m_imgCaret._SetSize(SSize(1, 12));
  m_imgCaret._SetVisiable(false);
  lobby_view::PreloadPicture(kCheckPicture);
  PlaceCheck(*this, m_chkBoss, 77);
  PlaceCheck(*this, m_chkSwitch1, 117);
  PlaceCheck(*this, m_chkSwitch2, 157);
  PlaceCheck(*this, m_chkSwitch3, 197);
  PlaceCheck(*this, m_chkMode1, 200);
  PlaceCheck(*this, m_chkMode2, 220);
  PlaceSlider(*this, m_sldLevel1, this, 115);
  PlaceSlider(*this, m_sldLevel2, this, 155);
  PlaceSlider(*this, m_sldLevel3, this, 195);
  // The third switch and slider are built and loaded but always kept hidden, and LayOutPage never
  // shows them. Their values still pass through ApplyOption and StoreOption.
  m_chkSwitch3.SetVisible(false);
  m_sldLevel3._SetVisiable(false);
  AddChild(&m_HotKeyList);

  const auto hook = [this](NEngine::CDxElement& element, NEngine::TResult (CEconomyTool::*handler)(const NEngine::CEventArgs&)) {
    element.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(handler, this));
  };
  hook(m_btnTitleClose, &CEconomyTool::OnClose);
  hook(m_btnBottomClose, &CEconomyTool::OnClose);
  hook(m_btnBasicTab, &CEconomyTool::OnBasisTab);
  hook(m_btnHotKeyTab, &CEconomyTool::OnHotKeyTab);
  hook(m_btnModify, &CEconomyTool::OnModify);
  hook(m_btnDefault, &CEconomyTool::OnDefault);
  hook(m_txtKeyField, &CEconomyTool::OnKeyFieldClick);
  for (NEngine::CCheckBox* box : {&m_chkBoss, &m_chkSwitch1, &m_chkSwitch2, &m_chkSwitch3, &m_chkMode1, &m_chkMode2}) {
    hook(*box, &CEconomyTool::OnCheck);
  }

  // Five rows of 18 take 90 of the list's 156-unit height.
  m_HotKeyList.InitCombineBox(9, 76, 262, 156);
  for (int row = 0; row < 5; ++row) m_HotKeyList.AddRow();
  m_HotKeyList.SetSink(this);
  m_KeyListener.SetSink(this);

  // This loads the default blocks without changing the screen mode or registering the boss key,
  // because noApply returns before both.
  ApplyOption(nullptr, true);
  // Both sinks are set before the listener joins the engine, so no key reaches a listener that has
  // no sink.
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->AddKeyboardListener(&m_KeyListener);

  _SetVisiable(false);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetPos(SPoint(kLeft, kNormalY));
  _SetSize(SSize(kWidth, kHeight));
  // StopEdit leaves the dialog with no capture, a hidden caret and no caret timer.
  StopEdit();
}

bool CEconomyTool::ShowEconomyTool(uint8_t type) {
  if (type == 2) {
    _SetVisiable(false);
    m_KeyListener.SetCapturing(false);
    m_HotKeyList.ShowCombineBox(2);
    StopEdit();
    return true;
  }
  _SetVisiable(true);
  LayOutPage();
  // Type 1 also re-centres the dialog, passing 110 to CenterInRender. Every show refreshes the
  // mode checks from the current global screen mode.
  if (type == 1) lobby_view::CenterInRender(*this, 110);
  m_chkMode1.SetCheck(ScreenMode() == 1 ? 1 : 0);
  m_chkMode2.SetCheck(ScreenMode() == 2 ? 1 : 0);
  return true;
}

void CEconomyTool::LayOutPage() {
  const bool basic = m_cbPage == PAGE_BASIC;
  for (NEngine::CCheckBox* box : {&m_chkBoss, &m_chkSwitch1, &m_chkSwitch2, &m_chkMode1, &m_chkMode2}) box->SetVisible(basic);
  m_chkSwitch3.SetVisible(false);
  m_imgPagePicture._SetVisiable(basic);
  m_txtBoss._SetVisiable(basic);
  m_sldLevel1._SetVisiable(basic);
  m_sldLevel2._SetVisiable(basic);
  m_sldLevel3._SetVisiable(false);
  m_imgFence._SetVisiable(!basic);
  m_btnHotKeyTab.SetEnable(basic);
  m_btnBasicTab.SetEnable(!basic);
  // The listener and BuildKeyName are both told which page is shown.
  m_KeyListener.SetBossMode(basic);
  if (basic) {
    m_txtKeyField.SetText(m_txtBoss.GetText());
    m_HotKeyList.ShowCombineBox(2);
  } else {
    // The hot-key page always reopens on row 0, and showing the list pushes that row's key into
    // the key field through SetKeyText.
    m_HotKeyList.SetSelected(0);
    m_HotKeyList.ShowCombineBox(1);
  }
}

void CEconomyTool::ApplyScreenMode(uint8_t mode) {
  if (mode != 1 && mode != 2) return;
  m_chkMode1.SetCheck(mode == 1 ? 1 : 0);
  m_chkMode2.SetCheck(mode == 2 ? 1 : 0);
  _SetPos(SPoint(kLeft, mode == 1 ? kNormalY : kSmallY));
}

// Nonzero only after ApplyOption has loaded an account's file.
const tagHotKeyOption& CEconomyTool::HotKeyBlockInUse() const {
  return m_cbUseAccountBlocks ? m_OptionStore.CurrentHotKey() : m_OptionStore.DefaultHotKey();
}

const tagBasisOption& CEconomyTool::BasisBlockInUse() const {
  return m_cbUseAccountBlocks ? m_OptionStore.CurrentBasis() : m_OptionStore.DefaultBasis();
}

void CEconomyTool::ShowBasis(const tagBasisOption& basis) {
  m_chkBoss.SetCheck(basis.bossKeyOn != 0 ? 1 : 0);
  // The Off fields are inverted: 0 means the switch is on, so its box is checked.
  m_chkSwitch1.SetCheck(basis.firstOff == 0 ? 1 : 0);
  m_chkSwitch2.SetCheck(basis.secondOff == 0 ? 1 : 0);
  m_sldLevel1.SetValue(basis.firstLevel);
  m_sldLevel2.SetValue(basis.secondLevel);
  // windowMode 0 stands for screen mode 1 and windowMode 1 for screen mode 2.
  m_chkMode1.SetCheck(basis.windowMode == 0 ? 1 : 0);
  m_chkMode2.SetCheck(basis.windowMode == 1 ? 1 : 0);
}

void CEconomyTool::ShowHotKeyRows(const tagHotKeyOption& hotKey) {
  for (uint8_t row = 0; row < 5; ++row) {
    m_HotKeyList.SetRowText(row, 0, FieldText(hotKey.labels[row]).c_str());
    m_HotKeyList.SetRowText(row, 1, FieldText(hotKey.keyNames[row]).c_str());
  }
}

void CEconomyTool::FollowWindowMode(const tagBasisOption& basis) {
  // With windowMode 1 (small) while the screen is in mode 1, windowMode + 1 = 2 differs and the
  // sink gets CMD_SCREEN_SIZE. Without a sink nothing happens.
  if (basis.windowMode + 1 != ScreenMode() && m_pMissionSink) {
    m_pMissionSink->OnMissionCommand(COverItemView::CMD_SCREEN_SIZE);
  }
}

bool CEconomyTool::ApplyOption(const char* account, bool noApply) {
  // A null or empty account loads the default file.
  const bool withAccount = account && account[0];
  // On a load failure nothing on the dialog changes and false is returned.
  if (!m_OptionStore.LoadOptionFile(withAccount ? account : nullptr)) return false;
  m_cbUseAccountBlocks = withAccount ? 1 : 0;
  const tagBasisOption& basis = BasisBlockInUse();
  m_wBossModifiers = basis.bossModifiers;
  m_wBossKey = basis.bossKey;
  m_txtBoss.SetText(FieldText(basis.bossName));
  m_txtKeyField.SetText(FieldText(basis.bossName));
  ShowBasis(basis);
  m_chkSwitch3.SetCheck(basis.thirdOff == 0 ? 1 : 0);
  m_sldLevel3.SetValue(basis.thirdLevel);
  ShowHotKeyRows(HotKeyBlockInUse());
  // The table is built from the list rows filled just above, so it matches what the list shows.
  RebuildHotKeyTable(m_cbUseAccountBlocks);
  // The defaults shown at start-up leave the screen mode the lobby chose for the desktop: only an
  // account's own window mode switches it.
  if (noApply) return false;
  FollowWindowMode(basis);
  EnableBossKey(basis.bossKeyOn != 0);
  // With noApply false, the result is whether the boss key registered.
  return RegisterBossKey(basis.bossModifiers, basis.bossKey);
}

bool CEconomyTool::StoreOption(const char* account) {
  // Starting from the block in use keeps any field the dialog does not edit.
  tagBasisOption basis = BasisBlockInUse();
  basis.bossKeyOn = m_chkBoss.GetCheck() ? 1 : 0;
  basis.firstOff = m_chkSwitch1.GetCheck() ? 0 : 1;
  basis.secondOff = m_chkSwitch2.GetCheck() ? 0 : 1;
  basis.thirdOff = m_chkSwitch3.GetCheck() ? 0 : 1;
  std::memset(basis.bossName, 0, sizeof basis.bossName);
  std::snprintf(basis.bossName, sizeof basis.bossName, "%s", m_txtBoss.GetText().c_str());
  basis.firstLevel = m_sldLevel1.GetValue();
  basis.secondLevel = m_sldLevel2.GetValue();
  basis.thirdLevel = m_sldLevel3.GetValue();
  basis.bossModifiers = m_wBossModifiers;
  basis.bossKey = m_wBossKey;
  // The stored window mode follows the current screen mode, not the mode checks.
  basis.windowMode = ScreenMode() == 2 ? 1 : 0;

  tagHotKeyOption hotKey;
  std::memset(&hotKey, 0, sizeof hotKey);
  for (uint8_t row = 0; row < 5; ++row) {
    // Commands always come from the default block; only the labels and key names come from the
    // list.
    hotKey.commands[row] = m_OptionStore.DefaultHotKey().commands[row];
    m_HotKeyList.GetRow(row, hotKey.labels[row], hotKey.keyNames[row]);
  }
  m_OptionStore.CopyHotKeyOption(&hotKey);
  m_OptionStore.CopyBasisOption(&basis);
  // Without an account the copies stay only in the store and no file is written.
  if (account && account[0]) m_OptionStore.SaveOptionFile(account);
  RebuildHotKeyTable(m_cbUseAccountBlocks);
  return true;
}

// which selects the block whose commands are used: nonzero the account block, zero the default.
void CEconomyTool::RebuildHotKeyTable(uint8_t which) {
  const tagHotKeyOption& block = which ? m_OptionStore.CurrentHotKey() : m_OptionStore.DefaultHotKey();
  for (uint8_t row = 0; row < 5; ++row) {
    HotKeyEntry* entry = nullptr;
    // Entries are found by command, so repeated rebuilds update them in place instead of adding
    // more. The key name comes from the list row, not from the block.
    for (int i = 0; i < m_HotKeyTable.GetSize() && !entry; ++i) {
      if (m_HotKeyTable.GetAt(i)->command == block.commands[row]) entry = m_HotKeyTable.GetAt(i);
    }
    if (!entry) {
      entry = new HotKeyEntry{};
      m_HotKeyTable.Add(entry);
    }
    entry->command = block.commands[row];
    std::memset(entry->keyName, 0, sizeof entry->keyName);
    m_HotKeyList.GetKeyText(row, entry->keyName);
  }
}

uint16_t CEconomyTool::HotKeyCommand(const char* keyName) const {
  for (int i = 0; i < m_HotKeyTable.GetSize(); ++i) {
    const HotKeyEntry* entry = m_HotKeyTable.GetAt(i);
    // The first entry whose name matches without regard to case wins. A null name, or no match,
    // gives 0, which means no command.
    if (keyName && _stricmp(entry->keyName, keyName) == 0) return entry->command;
  }
  return 0;
}

bool CEconomyTool::BuildKeyName(const tagKeyCapture& capture, char (&name)[28]) const {
  return CKeyEconomy::BuildKeyName(capture, m_cbPage == PAGE_BASIC, name);
}

void CEconomyTool::StopEdit() {
  m_imgCaret._SetVisiable(false);
  m_bEditing = false;
  m_KeyListener.SetCapturing(false);
  KillGameTimer(kCaretTimer);
}

void CEconomyTool::MoveCaretToTextEnd() {
  // The caret goes one unit past the field's x plus its width and keeps its own height.
  m_imgCaret._SetPos(SPoint(m_txtKeyField._GetX() + m_txtKeyField.GetWidth() + 1, m_imgCaret._GetY()));
}

bool CEconomyTool::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  // Each timer tick flips the caret, so it blinks every kCaretInterval (400 ms).
  if (id == kCaretTimer) m_imgCaret._SetVisiable(!m_imgCaret._GetVisiable());
  return true;
}

bool CEconomyTool::SetKeyText(const char* text) {
  if (!text) return false;
  m_txtKeyField.SetText(text);
  return true;
}

bool CEconomyTool::OnKeyState(const tagKeyState& state) {
  // Only a state with the letter held down sets the boss key; any other state changes nothing and
  // still returns true.
  if (state.keyState != KEY_STATE_DOWN) return true;
  const bool ctrl = state.ctrlState == KEY_STATE_DOWN;
  const bool shift = state.shiftState == KEY_STATE_DOWN;
  const bool alt = state.altState == KEY_STATE_DOWN;
  m_wBossKey = state.keyCode;
  // A letter alone is taken with Ctrl and Alt, so the boss key is never a plain letter.
  m_wBossModifiers = (ctrl || shift || alt) ? static_cast<uint16_t>((ctrl ? 2 : 0) | (shift ? 1 : 0) | (alt ? 4 : 0)) : 6;
  return true;
}

bool CEconomyTool::OnHotKey(const tagKeyCapture& capture) {
  if (!m_pMissionSink) return false;
  char name[28];
  // A capture that yields no name, or a name with no command, is not a hot key and returns false.
  if (!BuildKeyName(capture, name)) return false;
  const uint16_t command = HotKeyCommand(name);
  if (command == 0) return false;
  // Once the key maps to a command the result is true, whether or not the sink was ready to run
  // it.
  if (m_pMissionSink->IsReady()) m_pMissionSink->OnMission(command);
  return true;
}

bool CEconomyTool::OnKeyCaptured(const tagKeyCapture& capture, uint8_t phase) {
  if (!m_bEditing) return true;
  // A let-go of the key while the last capture is not itself a let-go is skipped. The field then
  // keeps the combination it already shows.
  if (phase == KEY_STATE_UP && m_LastCapture.keyState != KEY_STATE_UP && capture.keyState == KEY_STATE_UP) return true;
  // "Back", compared without regard to case, empties the field to "无" and forgets the last
  // capture.
  if (_strnicmp(capture.keyName, "Back", sizeof capture.keyName) == 0) {
    m_txtKeyField.SetText(CCombineBox::kNoKey);
    std::memset(&m_LastCapture, 0, sizeof m_LastCapture);
  } else {
    char name[28];
    if (BuildKeyName(capture, name)) {
      m_txtKeyField.SetText(name);
      m_LastCapture = capture;
    } else if (m_LastCapture.keyState != KEY_STATE_UP) {
      BuildKeyName(m_LastCapture, name);
      m_txtKeyField.SetText(name);
    } else {
      m_txtKeyField.SetText(CCombineBox::kNoKey);
    }
  }
  MoveCaretToTextEnd();
  return true;
}

bool CEconomyTool::OnSliderChange(NEngine::CSliderBar* slider) {
  if (!slider) return false;
  // Moving either slider ends any key editing in progress.
  if (m_bEditing) StopEdit();
  return true;
}

NEngine::TResult CEconomyTool::OnBasisTab(const NEngine::CEventArgs&) {
  m_cbPage = PAGE_BASIC;
  m_btnHotKeyTab.SetEnable(true);
  m_btnBasicTab.SetEnable(false);
  m_txtKeyField.SetText(m_txtBoss.GetText());
  StopEdit();
  // Showing with type 1 lays the page out again and re-centres the dialog.
  ShowEconomyTool(1);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEconomyTool::OnHotKeyTab(const NEngine::CEventArgs&) {
  m_cbPage = PAGE_HOT_KEYS;
  m_btnBasicTab.SetEnable(true);
  m_btnHotKeyTab.SetEnable(false);
  StopEdit();
  ShowEconomyTool(1);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEconomyTool::OnModify(const NEngine::CEventArgs&) {
  if (m_cbPage == PAGE_BASIC) {
    // On the basic page the boss text takes the field. The store is updated and the key
    // re-registered only when the captured combination differs from the block in use.
    m_txtBoss.SetText(m_txtKeyField.GetText());
    const tagBasisOption& basis = BasisBlockInUse();
    if (basis.bossModifiers != m_wBossModifiers || basis.bossKey != m_wBossKey) {
      m_OptionStore.SetBossKey(m_cbUseAccountBlocks != 0, m_wBossModifiers, m_wBossKey);
      RegisterBossKey(m_wBossModifiers, m_wBossKey);
    }
  } else {
    // On the hot-key page the field's key goes to the selected row, and any other row holding that
    // key gives it up. With no selected row, SetRowText changes nothing.
    m_HotKeyList.SetRowText(CCombineBox::kNoRow, 1, m_txtKeyField.GetText().c_str());
  }
  StopEdit();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEconomyTool::OnDefault(const NEngine::CEventArgs&) {
  // Reloads the default file; its result is not checked. The dialog then shows the default blocks
  // on both pages.
  m_OptionStore.LoadOptionFile(nullptr);
  const tagBasisOption& basis = m_OptionStore.DefaultBasis();
  m_txtBoss.SetText(FieldText(basis.bossName));
  ShowBasis(basis);
  ShowHotKeyRows(m_OptionStore.DefaultHotKey());
  if (m_cbPage == PAGE_BASIC) {
    m_txtKeyField.SetText(FieldText(basis.bossName));
  } else {
    m_HotKeyList.SetSelected(0);
    m_HotKeyList.ShowCombineBox(1);
  }
  FollowWindowMode(basis);
  RegisterBossKey(basis.bossModifiers, basis.bossKey);
  StopEdit();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEconomyTool::OnKeyFieldClick(const NEngine::CEventArgs&) {
  // Only the first click starts capture and the caret timer; later clicks just move the caret to
  // the text's end.
  if (!m_bEditing) {
    m_bEditing = true;
    m_KeyListener.SetCapturing(true);
    m_imgCaret._SetVisiable(true);
    SetGameTimer(kCaretTimer, kCaretInterval, kCaretFires);
  }
  MoveCaretToTextEnd();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEconomyTool::OnCheck(const NEngine::CEventArgs& args) {
  // The click event is taken as an object event whose m_pObject is the check box that was clicked.
  const auto* box = static_cast<const NEngine::CObjectEvent<NEngine::CDxElement>&>(args).m_pObject;
  if (box == &m_chkBoss) {
    EnableBossKey(m_chkBoss.GetCheck() != 0);
  } else if ((box == &m_chkMode1 && m_chkMode1.GetCheck() && ScreenMode() == 2) ||
             (box == &m_chkMode2 && m_chkMode2.GetCheck() && ScreenMode() == 1)) {
    if (m_pMissionSink) m_pMissionSink->OnMissionCommand(COverItemView::CMD_SCREEN_SIZE);
  }
  StopEdit();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEconomyTool::OnClose(const NEngine::CEventArgs&) {
  _SetVisiable(false);
  m_KeyListener.SetCapturing(false);
  m_HotKeyList.ShowCombineBox(2);
  StopEdit();
  // The values are stored under the logged-in account and written to a file only when that account
  // name is not empty.
  StoreOption(g_GlobalUnit.m_UserData.szAccount);
  return NEngine::TR_HANDLED;
}

bool CEconomyTool::RegisterBossKey(uint16_t modifiers, uint16_t key) {
  NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr();
  // Modifiers go in the high byte and the key in the low byte: Ctrl+Alt (6) with key code 0x46
  // packs to 0x0646. Higher bits of either value are dropped.
  return engine && engine->RegisterHotKey(static_cast<unsigned short>(((modifiers & 0xFF) << 8) | (key & 0xFF)));
}

void CEconomyTool::EnableBossKey(bool enable) {
  // Without an engine the switch is silently dropped.
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->OmitKeyEnable(enable);
}
