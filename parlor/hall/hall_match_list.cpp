// The hall's part in the match list's events: a withdrawn match is closed in every match hall on
// the local link, and a sign-up goes ahead only for a match the match store holds.
#include <json/value.h>

#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/hall/matches/circus_event.h"

NEngine::TResult CHallViewItem::OnCloseCircus(const CircusEvent& event) {
  Json::Value matchId(Json::arrayValue);
  matchId.append(Json::Int64(event.m_llMatchID));
  m_CycleEngine.CallJsonFunc("CloseCircus", matchId);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CHallViewItem::OnSignCircusCheck(const NEngine::CEventArgs& args) {
  const auto* event = dynamic_cast<const CircusEvent*>(&args);
  if (!event || !g_GlobalUnit.m_CircusStore.FindGroup(event->m_nMatchID)) return NEngine::TR_UNHANDLED;
  return NEngine::TR_HANDLED;
}
