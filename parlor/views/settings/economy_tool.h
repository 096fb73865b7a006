// The settings dialog: a basic page (the boss key, switches, levels and the window mode) and a
// hot-key page (five lobby commands on function keys), stored per account in the option file.
// While it is closed it keeps the hot keys and the boss key working: its key listener hears every
// key of the lobby window and sends a hot key's command to the title bar, and the boss key is
// registered with the engine for the whole desktop.
#pragma once

#include <cstdint>

#include "engine/base/safe_ptr_array.h"
#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/check_box.h"
#include "engine/widgets/slider_bar.h"
#include "parlor/hall/option_store.h"
#include "parlor/views/settings/combine_box.h"
#include "parlor/views/settings/economy_sink.h"
#include "parlor/views/settings/key_economy.h"
#include "parlor/views/title/mission_sink.h"

class CEconomyTool : public NEngine::CDxContainer,
                     public NEngine::CGameTimer,
                     public IEconomySink,
                     public NEngine::ISliderSink {
 public:
  enum : uint8_t { PAGE_HOT_KEYS = 0, PAGE_BASIC = 1 };
  static constexpr WORD kCaretTimer = 15;

  // programFolder: where "log\\option<account>.udb" lives, with its trailing backslash; null
  // for the lobby's own folder.
  explicit CEconomyTool(const char* programFolder = nullptr);
  // Stops the caret and frees the hot-key table.
  ~CEconomyTool() override;
  // The controls, the key listener and the table refer to each other: no copies.
  CEconomyTool(const CEconomyTool&) = delete;
  CEconomyTool& operator=(const CEconomyTool&) = delete;

  // Builds the hidden dialog showing the defaults and registers the key listener with the
  // engine; the mission sink is given before.
  void InitEconomyTool();
  // 2 hides the dialog; any other value shows the current page, 1 also centres it.
  bool ShowEconomyTool(uint8_t type);
  // The window-mode boxes and the dialog's place for screen mode 1 or 2.
  void ApplyScreenMode(uint8_t mode);
  // The account's option file (null: the defaults) into the controls and the hot keys; unless
  // noApply, the boss key is put in force as stored and registered. False when the file cannot
  // be read (nothing changes then), with noApply, or when the registration fails.
  bool ApplyOption(const char* account, bool noApply);
  // What the controls show into the blocks and the account's file (nothing written for an empty
  // account); the hot keys follow.
  bool StoreOption(const char* account);

  // Control handlers.
  NEngine::TResult OnBasisTab(const NEngine::CEventArgs& args);
  NEngine::TResult OnHotKeyTab(const NEngine::CEventArgs& args);
  NEngine::TResult OnModify(const NEngine::CEventArgs& args);
  NEngine::TResult OnDefault(const NEngine::CEventArgs& args);
  NEngine::TResult OnKeyFieldClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnCheck(const NEngine::CEventArgs& args);
  NEngine::TResult OnClose(const NEngine::CEventArgs& args);

  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;
  bool SetKeyText(const char* text) override;
  bool OnKeyState(const tagKeyState& state) override;
  bool OnHotKey(const tagKeyCapture& capture) override;
  bool OnKeyCaptured(const tagKeyCapture& capture, uint8_t phase) override;
  bool OnSliderChange(NEngine::CSliderBar* slider) override;

  // The title bar's sink, set before InitEconomyTool.
  IMissionSink* m_pMissionSink = nullptr;

  // What the dialog shows and holds, for its callers and tests.
  bool IsWindowModeChecked() const { return m_chkMode2.GetCheck() != 0; }
  uint8_t GetPage() const { return m_cbPage; }
  bool IsEditing() const { return m_bEditing; }
  uint16_t GetBossModifiers() const { return m_wBossModifiers; }
  uint16_t GetBossKey() const { return m_wBossKey; }
  const char* GetKeyFieldText() const { return m_txtKeyField.GetText().c_str(); }
  const char* GetBossText() const { return m_txtBoss.GetText().c_str(); }
  CKeyEconomy& GetKeyListener() { return m_KeyListener; }
  CCombineBox& GetHotKeyList() { return m_HotKeyList; }
  COptionStore& GetOptionStore() { return m_OptionStore; }
  NEngine::CCheckBox& GetBossSwitch() { return m_chkBoss; }
  NEngine::CCheckBox& GetSwitch(int index) { return index == 1 ? m_chkSwitch1 : index == 2 ? m_chkSwitch2 : m_chkSwitch3; }
  NEngine::CCheckBox& GetModeBox(int index) { return index == 1 ? m_chkMode1 : m_chkMode2; }
  NEngine::CSliderBar& GetLevel(int index) { return index == 1 ? m_sldLevel1 : index == 2 ? m_sldLevel2 : m_sldLevel3; }
  NEngine::CDxText& GetKeyField() { return m_txtKeyField; }
  NEngine::CDxImage& GetCaret() { return m_imgCaret; }
  NEngine::CButton& GetModifyButton() { return m_btnModify; }
  // The command the hot-key table gives a key name; 0 for none.
  uint16_t HotKeyCommand(const char* keyName) const;

 private:
  struct HotKeyEntry {
    uint16_t command;
    char keyName[28];
  };

  const tagHotKeyOption& HotKeyBlockInUse() const;
  const tagBasisOption& BasisBlockInUse() const;
  // The combination's name for the page shown: modifiers count only on the basic page.
  bool BuildKeyName(const tagKeyCapture& capture, char (&name)[28]) const;
  void RebuildHotKeyTable(uint8_t which);
  void StopEdit();
  void MoveCaretToTextEnd();
  void LayOutPage();
  // Switches, levels and window mode of a basis block into the controls.
  void ShowBasis(const tagBasisOption& basis);
  void ShowHotKeyRows(const tagHotKeyOption& hotKey);
  // The title bar's screen-mode switch, once, when the block's window mode is not the screen's.
  void FollowWindowMode(const tagBasisOption& basis);
  static bool RegisterBossKey(uint16_t modifiers, uint16_t key);
  static void EnableBossKey(bool enable);

  uint8_t m_cbUseAccountBlocks;
  bool m_bEditing;
  uint8_t m_cbPage;
  uint16_t m_wBossModifiers;
  uint16_t m_wBossKey;
  NEngine::CDxImage m_imgPanel;
  NEngine::CDxText m_txtVersion;
  NEngine::CButton m_btnBasicTab;
  NEngine::CButton m_btnHotKeyTab;
  NEngine::CButton m_btnTitleClose;
  NEngine::CButton m_btnModify;
  NEngine::CButton m_btnDefault;
  NEngine::CButton m_btnBottomClose;
  NEngine::CDxImage m_imgFence;
  NEngine::CDxImage m_imgPagePicture;
  NEngine::CDxText m_txtBoss;
  NEngine::CDxText m_txtKeyField;
  NEngine::CDxImage m_imgCaret;
  NEngine::CCheckBox m_chkBoss;
  NEngine::CCheckBox m_chkSwitch1;
  NEngine::CCheckBox m_chkSwitch2;
  NEngine::CCheckBox m_chkSwitch3;
  NEngine::CCheckBox m_chkMode1;
  NEngine::CCheckBox m_chkMode2;
  NEngine::CSliderBar m_sldLevel1;
  NEngine::CSliderBar m_sldLevel2;
  NEngine::CSliderBar m_sldLevel3;
  COptionStore m_OptionStore;
  CKeyEconomy m_KeyListener;
  CCombineBox m_HotKeyList;
  tagKeyCapture m_LastCapture;
  CSafePtrArray<HotKeyEntry> m_HotKeyTable;
};
