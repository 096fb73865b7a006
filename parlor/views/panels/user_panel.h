// The player card: a small framed panel with a room user's face, nickname, wealth, level, win
// rate, escape rate and record, shown at the pointer for a clicked user row and hidden by the next
// button release outside it.
#pragma once

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "gadgets/user_status.h"
#include "platform/win32/kernel/types.h"

class CUserPanel : public NEngine::CDxContainer {
 public:
  // The frame's pieces, cut from one picture with 3-pixel borders.
  enum Piece { kTop, kBottom, kLeft, kRight, kCentre, kTopLeft, kBottomLeft, kTopRight, kBottomRight, kPieces };

  CUserPanel() = default;
  // Stops listening to the scene root's button releases.
  ~CUserPanel() override;
  CUserPanel(const CUserPanel&) = delete;
  CUserPanel& operator=(const CUserPanel&) = delete;

  // Builds the card, hidden, sized by the rectangle's third and fourth values (width, height).
  void InitUserPanel(const RECT& rect);
  // Shows the user's record on the card at the pointer; false for no record or when the pointer
  // cannot be read.
  bool ShowUserCard(const tagUserData* user);
  // A button release of the scene: outside the card it hides the card.
  NEngine::TResult OnButtonUp(const NEngine::CEventArgs& args);

  NEngine::CDxImage& GetPiece(Piece piece) { return m_Frame[piece]; }
  NEngine::CDxImage& GetFace() { return m_imgFace; }
  const BaseString& GetNickName() const { return m_txtNickName.GetText(); }
  const BaseString& GetWealth() const { return m_txtWealth.GetText(); }
  const BaseString& GetLevel() const { return m_txtLevel.GetText(); }
  const BaseString& GetWinRate() const { return m_txtWinRate.GetText(); }
  const BaseString& GetFleeRate() const { return m_txtFleeRate.GetText(); }
  const BaseString& GetRecord() const { return m_txtRecord.GetText(); }

 private:
  // Cuts the frame picture into its pieces and lays them around a card of width x height.
  void LayOutFrame(float width, float height);

  NEngine::CDxImage m_Frame[kPieces];
  NEngine::CDxImage m_imgBack;
  NEngine::CDxImage m_imgFace;
  NEngine::CDxText m_txtNickName;
  NEngine::CDxText m_txtWealth;
  NEngine::CDxText m_txtLevel;
  NEngine::CDxText m_txtWinRate;
  NEngine::CDxText m_txtFleeRate;
  NEngine::CDxText m_txtRecord;
  NEngine::CDxContainer* m_pHookedRoot = nullptr;
};

// The share of part in total as a whole per cent (0 to 100); 0 when total is not above 0.
int WholePercent(int64_t part, int64_t total);
