// The pet and prop shop: twelve goods cells listing the pets or the props the host added, a tab
// for each kind, paging buttons, the page number, two close buttons and the buy box. A click on
// a filled cell opens the buy box for it; confirming asks the lobby for the player's record.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/safe_ptr_array.h"
#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "expand/expand_records.h"
#include "expand/global_sink.h"
#include "expand/goods_cell.h"
#include "expand/sink_interfaces.h"
#include "expand/trade_dlg.h"

class CMarketDlg : public NEngine::CDxContainer, public IMarketSink {
 public:
  enum : uint16_t { KIND_PET = 1, KIND_PROP = 2 };
  static constexpr int kCellCount = 12;
  static constexpr uint8_t kNoCell = 255;

  CMarketDlg();
  // Frees every pet record, item description and prop record the shop holds.
  ~CMarketDlg() override;
  // The shop owns its records and its elements' callbacks name it: copies are refused.
  CMarketDlg(const CMarketDlg&) = delete;
  CMarketDlg& operator=(const CMarketDlg&) = delete;

  // False when either sink is null; else builds the hidden shop at (269, 189), reads the item
  // descriptions of the sink's program folder and returns true.
  bool InitQVMarket(IGlobalSink* sink, IParcelSink* parcel);
  // Non-zero shows the shop with the page of the current kind; 0 hides it (and the buy box).
  bool ShowQVMarket(unsigned char show);
  // Kind 1 places the shop at (269, 189), kind 2 at (269, 100); other kinds change nothing.
  bool UpdateMarket(unsigned char kind);
  // Copies the n records into the shop's pet list; false for a null list or n of 0.
  bool AddPetOption(tagPetOption* list, unsigned short n);
  // Takes the record (from the shared heap; the shop frees it); false for null.
  bool AddPropOption(tagPropOption* prop);
  // The first pet with that id; null for none or 0xFFFF.
  tagPetOption* EnumPetOption(unsigned short id);
  // The first prop with that id; null when either argument is 0xFFFF or none has it.
  tagPropOption* EnumPropOption(unsigned short id, unsigned short other) override;
  ItemTable* Get_ItemTable() { return &m_mapItemTable; }

  // The cell under a screen point, kNoCell outside the grid.
  uint8_t ExamineItem(const SPoint& point);
  // Fills the cells from the first shown record of the kind (1 pets, 2 props); true.
  bool UpdateScene(unsigned short kind);

  uint16_t GetCurrentKind() const { return m_wCurrentKind; }
  uint16_t GetFirstShown(uint16_t kind) const { return kind == KIND_PROP ? m_wFirstProp : m_wFirstPet; }
  uint8_t GetCellsInUse() const { return m_cbCellsInUse; }
  uint8_t GetChosenCell() const { return m_cbChosen; }
  uint8_t GetHoveredCell() const { return m_cbHovered; }
  const GoodsCell& GetCell(int n) const { return m_Cells[n]; }
  int GetPetCount() const { return m_PetList.GetSize(); }
  const BaseString& GetPageText() const { return m_txtPage.GetText(); }
  NEngine::CButton& GetPetTab() { return m_btnPetTab; }
  NEngine::CButton& GetPropTab() { return m_btnPropTab; }
  NEngine::CButton& GetCloseButton() { return m_btnClose; }
  NEngine::CButton& GetCornerClose() { return m_btnCornerClose; }
  NEngine::CButton& GetPrevious() { return m_btnPrevious; }
  NEngine::CButton& GetNext() { return m_btnNext; }
  NEngine::CDxImage& GetGoodsArea() { return m_imgGoodsArea; }
  CTradeDlg& GetBuyBox() { return m_BuyBox; }

  // The element's own mouse-leave handler stays reachable beside the goods area's event handler
  // of the same name.
  using NEngine::CDxContainer::OnMouseLeave;

 protected:
  // Reads "%sdata\desc.enc" of the folder (the bag's XML item list) into the item table.
  bool LoadConfige(const char* root);
  bool UpdateLabel(unsigned short, unsigned short) { return false; }

  NEngine::TResult OnPrevious(const NEngine::CEventArgs& args);
  NEngine::TResult OnNextbest(const NEngine::CEventArgs& args);
  // The pet tab: shows the pets.
  NEngine::TResult OnStreetPet(const NEngine::CEventArgs& args);
  // The close buttons: back to the pets, hidden.
  NEngine::TResult OnBizclose(const NEngine::CEventArgs& args);
  // The prop tab: shows the props.
  NEngine::TResult OnProperty(const NEngine::CEventArgs& args);
  // A release over the goods opens the buy box for the cell; a move highlights the cell.
  NEngine::TResult OnMouseClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnMouseMove(const NEngine::CEventArgs& args);
  NEngine::TResult OnMouseLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnMerchEvent(const NEngine::CEventArgs& args);

 private:
  int CountOf(uint16_t kind) const;
  uint16_t& FirstOf(uint16_t kind) { return kind == KIND_PROP ? m_wFirstProp : m_wFirstPet; }
  void ShowKind(uint16_t kind);
  void UpdatePaging();
  void FillPetCell(GoodsCell& cell, const tagPetOption& pet);
  void FillPropCell(GoodsCell& cell, const tagPropOption& prop);
  void ClearHover();
  void FreeRecords();

  NEngine::CButton m_btnPetTab;
  NEngine::CButton m_btnPropTab;
  NEngine::CButton m_btnClose;
  NEngine::CButton m_btnCornerClose;
  NEngine::CButton m_btnPrevious;
  NEngine::CButton m_btnNext;
  CTradeDlg m_BuyBox;
  NEngine::CDxText m_txtPage;
  NEngine::CDxImage m_imgGoodsArea;
  NEngine::CDxImage m_imgBack;
  GoodsCell m_Cells[kCellCount];
  uint16_t m_wFirstPet;
  uint16_t m_wFirstProp;
  uint16_t m_wCurrentKind;
  uint8_t m_cbHovered;
  uint8_t m_cbCellsInUse;
  uint8_t m_cbChosen;
  IGlobalSink* m_pGlobalSink;
  IParcelSink* m_pParcelSink;
  CSafePtrArray<tagPetOption> m_PetList;
  ItemTable m_mapItemTable;
  std::vector<tagPropOption*> m_vecProps;
};
