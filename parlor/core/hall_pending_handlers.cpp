// Handlers the hall's build hooks for topics that are not built yet: the match-kind strip's
// selection and filling, the face picture's click, the match list's close and sign-up check, and
// the exchange button. Each leaves its event unhandled (the kind sink reports success) until its
// topic fills it in.
#include "parlor/core/circus_event.h"
#include "parlor/core/hall_view_item.h"

bool CHallViewItem::InsertCircusKind(tagCircusKind*) { return true; }

NEngine::TResult CHallViewItem::OnKindSelect(const NEngine::CEventArgs&) { return NEngine::TR_UNHANDLED; }

NEngine::TResult CHallViewItem::OnFaceClick(const NEngine::CEventArgs&) { return NEngine::TR_UNHANDLED; }

NEngine::TResult CHallViewItem::OnCloseCircus(const CircusEvent&) { return NEngine::TR_UNHANDLED; }

NEngine::TResult CHallViewItem::OnSignCircusCheck(const NEngine::CEventArgs&) { return NEngine::TR_UNHANDLED; }

NEngine::TResult CHallViewItem::OnOpenExchangePage(const NEngine::CEventArgs&) { return NEngine::TR_UNHANDLED; }
