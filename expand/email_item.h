// The mail window's list rows and the tip over a row's icons, with the events a row fires to
// the window ("EventEmailSelect", "EventTypeMove", "EventTypeLeave").
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/nine_cut_image.h"
#include "expand/expand_records.h"

class CEmailItem;

class FlexEventTtenEmail : public NEngine::CEventArgs {
 public:
  explicit FlexEventTtenEmail(CEmailItem* row = nullptr) : m_pItem(row) { m_strTypeName = "FlexEventTtenEmail"; }
  static const BaseString EventEmailSelect;  // "EventEmailSelect"
  CEmailItem* m_pItem;
};

class EventEmailTypeMove : public NEngine::CEventArgs {
 public:
  enum { PART_ENVELOPE = 1, PART_BADGE = 2 };
  EventEmailTypeMove(CEmailItem* row = nullptr, int32_t part = 0) : m_pItem(row), m_nPart(part) {
    m_strTypeName = "EventEmailTypeMove";
  }
  static const BaseString EventTypeMove;  // "EventTypeMove"
  CEmailItem* m_pItem;
  int32_t m_nPart;
};

class EventEmailTypeLeave : public NEngine::CEventArgs {
 public:
  explicit EventEmailTypeLeave(CEmailItem* row = nullptr) : m_pItem(row) { m_strTypeName = "EventEmailTypeLeave"; }
  static const BaseString EventTypeLeave;  // "EventTypeLeave"
  static const BaseString DeleteEventSelectEmail;  // "DeleteEventSelectEmail"; nothing fires it
  CEmailItem* m_pItem;
};

// One visible row of the mail list: envelope, kind badge, hover and selected strips, title.
class CEmailItem : public NEngine::CDxContainer {
 public:
  static constexpr DWORD kTitleColour = 0xff90ff00;
  static constexpr DWORD kReadColour = 0xffe3e3e3;

  CEmailItem();
  ~CEmailItem() override;
  // Its children's callbacks name this row: copies are refused.
  CEmailItem(const CEmailItem&) = delete;
  CEmailItem& operator=(const CEmailItem&) = delete;

  void BuildItem();
  void FillItem(int32_t mailId, int32_t readState, const char* title, int32_t kind, bool selected);
  void ClearItem();
  // Shows or hides the selected strip.
  void ShowSelected(bool selected);

  int32_t GetEmailID() const { return m_nEmailID; }
  int32_t GetState() const { return m_nState; }
  int32_t GetKind() const { return m_nKind; }
  bool IsSelected() const { return m_bSelect; }
  // Height of one strip frame (a third of the strip), truncated; 0 before the picture loads.
  float GetRowHeight();
  float GetRowWidth();
  NEngine::CDxText& GetTitle() { return m_txtTitle; }
  NEngine::CDxImage& GetEnvelope() { return m_imgEnvelope; }
  NEngine::CDxImage& GetBadge() { return m_imgBadge; }
  NEngine::CDxImage& GetHoverStrip() { return m_imgHover; }
  NEngine::CDxImage& GetSelectedStrip() { return m_imgSelected; }

 protected:
  NEngine::TResult OnHoverMove(const NEngine::CEventArgs& args);
  NEngine::TResult OnHoverLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnSelect(const NEngine::CEventArgs& args);
  NEngine::TResult OnBadgeMove(const NEngine::CEventArgs& args);
  NEngine::TResult OnEnvelopeMove(const NEngine::CEventArgs& args);
  NEngine::TResult OnIconLeave(const NEngine::CEventArgs& args);

 private:
  void ShowStripFrame(NEngine::CDxImage& strip, int frame);
  void ShowIconCell(NEngine::CDxImage& icon, int column, int row);

  NEngine::CDxImage m_imgEnvelope;
  NEngine::CDxImage m_imgBadge;
  NEngine::CDxImage m_imgHover;
  NEngine::CDxImage m_imgSelected;
  NEngine::CDxText m_txtTitle;
  int32_t m_nKind;
  int32_t m_nState;
  int32_t m_nEmailID;
  BaseString m_strTitle;
  bool m_bSelect;
  tagStrEmailBuffer m_Content;
};

// The tip over a row's icons: whether the mail was read, or what kind of mail it is.
class CEmailTypeTitle : public NEngine::CDxContainer {
 public:
  CEmailTypeTitle();
  ~CEmailTypeTitle() override;
  CEmailTypeTitle(const CEmailTypeTitle&) = delete;
  CEmailTypeTitle& operator=(const CEmailTypeTitle&) = delete;

  void BuildTitle();
  // 0 unread, 1 read; other values leave the text.
  void ShowReadState(int32_t state);
  // 0 official, 1 exchange, 2 customer service; -1 does nothing.
  void ShowKind(int32_t kind);

  const BaseString& GetText() const { return m_txtTitle.GetText(); }
  NEngine::CNineCutImage& GetBackground() { return m_imgBack; }
  NEngine::CDxImage& GetIcon() { return m_imgIcon; }

 private:
  NEngine::CNineCutImage m_imgBack;
  NEngine::CDxText m_txtTitle;
  NEngine::CDxImage m_imgIcon;
  int32_t m_nKind;
};
