// What the hall server's message handlers act on besides the global service object: the hall's
// panels, its sound and timers, the match hall's local link and the hall connection. The hall
// fills it while it lays itself out and connects; an entry left null is passed over, so a
// message that comes before its panel exists changes only the stores.
#pragma once

namespace NEngine {
class CExpandSocket;
class CGameTimer;
class CMusicManager;
class CNumberImage;
class CScrollCtrlEx;
}  // namespace NEngine
class CCircusDatum;
class CMeteVision;
class CInterBanner;
class CRankDatum;
class CSystemTips;
class CUserRegedit;
class CUserRegeditTips;
class CEconomyCahe;
class CCycleEngine;
class ISignCircus;

struct tagHallMessageViews {
  NEngine::CExpandSocket* pHallSocket = nullptr;   // "大厅连接"
  CCircusDatum* pCircusDatum = nullptr;            // the match list
  NEngine::CScrollCtrlEx* pCircusScroll = nullptr;  // the scroll view around it
  CMeteVision* pMeteVision = nullptr;              // the match-kind strip
  CInterBanner* pInterBanner = nullptr;
  CRankDatum* pRankDatum = nullptr;
  CSystemTips* pSystemTips = nullptr;
  CUserRegedit* pUserRegedit = nullptr;
  CUserRegeditTips* pUserRegeditTips = nullptr;  // the hall's registration hint panel
  CEconomyCahe* pTicker = nullptr;  // the tool strip's ticker
  NEngine::CNumberImage* pMoneyNumber = nullptr;
  NEngine::CNumberImage* pLevelNumber = nullptr;
  NEngine::CNumberImage* pQVGoldNumber = nullptr;
  NEngine::CMusicManager* pMusic = nullptr;  // sound 0 item use, 1 new mail
  NEngine::CGameTimer* pTimers = nullptr;    // the hall's timers 24 and 28
  CCycleEngine* pCycleEngine = nullptr;      // the match halls' local link
  ISignCircus* pSignCircus = nullptr;        // the sign-up component, for its digest
};
