// The item cell: a 48 x 48 item picture with a count, a tooltip and click events. The bag, the
// mail window's attachments, the exchange's pages and the lobby's level-award box are built of
// it. The picture is a strip of three frames: at rest, under the mouse, and a third one.
#pragma once

#include <cstdint>

#include "engine/base/base_string.h"
#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/widgets/number_image.h"
#include "expand/global_sink.h"

class CItemLeal : public NEngine::CDxContainer {
 public:
  enum emItemView { ITEM_VIEW_HOVER = 0, ITEM_VIEW_THIRD = 1, ITEM_VIEW_REST = 2 };
  static constexpr uint16_t kEmpty = 0xFFFF;
  static constexpr int kFrameSize = 48;

  CItemLeal();
  ~CItemLeal() override;
  // The picture's callbacks name this cell: a copy would answer for the original.
  CItemLeal(const CItemLeal&) = delete;
  CItemLeal& operator=(const CItemLeal&) = delete;

  // False for a null sink.
  bool InitItemLeal(bool flag, IGlobalSink* sink);
  // False, changing nothing, when the kind or the item id is 0xFFFF.
  bool LoadItemLeal(uint16_t imageIndex, uint16_t itemId, uint16_t kind);
  // The cell's kind chooses the tip texts: 1 "%d金币", 2 and 3 the description and the extra
  // text (2 also shows the amount), 4 "双击领取%d金币".
  void SetTips(const char* name, const char* describe, int32_t amount, const char* extra, uint8_t colour);
  bool RestItemLeal();
  bool VisePosition(float x, float y);
  void SetImgWidthAndHeight(int width, int height);
  void SetShowCount(bool show) { m_bShowCount = show; }
  bool ShowItemLeal(bool show);
  bool GetVisiable() { return m_imgItem._GetVisiable(); }
  float GetLealX() { return m_imgItem._GetX(); }
  float GetLealY() { return m_imgItem._GetY(); }
  bool ViseItemLeal(uint16_t) { return true; }

  uint16_t GetItemID() const { return m_wItemID; }
  uint16_t GetKind() const { return m_wKind; }
  int32_t GetAmount() const { return m_nAmount; }
  uint8_t GetTipColour() const { return m_cbColour; }
  const char* GetName() const { return m_szName; }
  const BaseString& GetTipTitle() const { return m_strTipTitle; }
  const BaseString& GetTipText() const { return m_strTipText; }
  NEngine::CDxImage& GetPicture() { return m_imgItem; }
  NEngine::CNumberImage& GetCountDisplay() { return m_numCount; }
  int GetFrame() const { return m_nFrame; }

 protected:
  void ChangeItmeView(emItemView view);
  NEngine::TResult OnMouseMotion(const NEngine::CEventArgs& args);
  NEngine::TResult OnMouseDepart(const NEngine::CEventArgs& args);
  NEngine::TResult OnMouseUp(const NEngine::CEventArgs& args);
  NEngine::TResult OnMouseLUnder(const NEngine::CEventArgs& args);
  NEngine::TResult OnMouseLCLICK(const NEngine::CEventArgs& args);

 private:
  void ShowFrame(int frame);
  void FireItem(uint8_t click);

  bool m_bFlag;
  NEngine::CDxImage m_imgItem;
  IGlobalSink* m_pGlobalSink;
  BaseString m_strTipTitle;
  BaseString m_strTipText;
  char m_szName[33];
  bool m_bShowCount;
  int32_t m_nWidth;
  int32_t m_nHeight;
  NEngine::CNumberImage m_numCount;
  uint8_t m_cbColour;
  uint16_t m_wItemID;
  int32_t m_nAmount;
  uint16_t m_wKind;
  int m_nFrame;
};
