// The pet settings panel: a strip of the available pets' heads (five at a time, scrolled by the
// left and right buttons), a highlight under the mouse, the chosen pet's portrait, and apply,
// which fires "SettingEvt" with the chosen pet.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"
#include "expand/pets/image_extend.h"
#include "platform/win32/kernel/types.h"

class CAttribute : public NEngine::CDxContainer {
 public:
  static constexpr int kPets = 6;
  static constexpr int kShownItems = 5;

  CAttribute();
  ~CAttribute() override;
  CAttribute(const CAttribute&) = delete;
  CAttribute& operator=(const CAttribute&) = delete;

  // Builds the hidden panel; the window is the one it is centred in. True.
  bool InitSetting(HWND window);
  // Selects the pet when it is below 6 and available; shown, the panel is centred and apply
  // enabled. True.
  bool ShowSetting(bool show, unsigned short pet);
  // False for a pet above 5; else stores the flag and name and lays the heads out again.
  bool ViseAvially(unsigned short pet, const char* name, bool available);
  // False for a pet above 5 or an empty name.
  bool ViseSuccess(unsigned short pet, const char* name);

  int16_t GetSelected() const { return m_nSelected; }
  CImageExtend& GetItem(int n) { return m_Items[n]; }
  NEngine::CDxImage& GetStrip() { return m_imgStrip; }
  NEngine::CDxImage& GetHighlight() { return m_imgActive; }
  NEngine::CDxImage& GetPortrait() { return m_imgPortrait; }
  NEngine::CButton& GetLeft() { return m_btnLeft; }
  NEngine::CButton& GetRight() { return m_btnRight; }
  NEngine::CButton& GetApply() { return m_btnApply; }
  NEngine::CButton& GetClose() { return m_btnClose; }
  const char* GetName(int pet) const { return m_szName[pet]; }

 protected:
  NEngine::TResult OnMouseShift(const NEngine::CEventArgs& args);
  NEngine::TResult OnMouseClick(const NEngine::CEventArgs& args);
  // Left shows the first five heads, right the last five.
  void OnCrossEvent(bool left);
  NEngine::TResult OnCrossLeft(const NEngine::CEventArgs&) {
    OnCrossEvent(true);
    return NEngine::TR_HANDLED;
  }
  NEngine::TResult OnCrossRight(const NEngine::CEventArgs&) {
    OnCrossEvent(false);
    return NEngine::TR_HANDLED;
  }
  NEngine::TResult OnApplyAlter(const NEngine::CEventArgs& args);
  NEngine::TResult OnCloseEvent(const NEngine::CEventArgs& args);

 private:
  // The head item under a client x, or -1.
  int ItemAt(float x);
  void Select(int16_t pet);
  void PlaceItems(int first);

  NEngine::CDxImage m_imgGround;
  NEngine::CDxImage m_imgContent;
  NEngine::CDxImage m_imgPortrait;
  NEngine::CDxImage m_imgStrip;
  NEngine::CDxImage m_imgActive;
  CImageExtend m_Items[kPets];
  NEngine::CButton m_btnLeft;
  NEngine::CButton m_btnRight;
  NEngine::CButton m_btnApply;
  NEngine::CButton m_btnClose;
  HWND m_hWnd;
  int16_t m_nSelected;
  int32_t m_nAvailable[kPets];
  char m_szName[kPets][64];
};
