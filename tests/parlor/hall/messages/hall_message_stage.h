// A hall with every panel and global window its server-message handlers act on, wired into the
// global service object, and its handlers bound to an unconnected hall connection: the stage of
// the hall message tests, the hall message fuzzer and benchmark.
#pragma once

#include <json/value.h>

#include "engine/net/expand_socket.h"
#include "engine/widgets/number_image.h"
#include "expand/email_dlg.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/views/guest/user_regedit.h"
#include "parlor/views/matches/circus_datum.h"
#include "parlor/views/matches/inter_banner.h"
#include "parlor/views/matches/mete_vision.h"
#include "parlor/views/matches/rank_datum.h"
#include "parlor/views/panels/event_notify.h"
#include "parlor/views/panels/system_tips.h"
#include "parlor/views/strips/level_award.h"
#include "parlor/views/strips/tool_item_view.h"
#include "parlor/views/title/over_item_view.h"

namespace qvtest {

struct HallMessageStage {
  HallMessageStage() {
    notify.InitEventNotify();
    second.InitEventNotify();
    mail.InitEmailDlg(&g_GlobalUnit);
    bag.InitParcelDlg(&g_GlobalUnit);
    exchange.InitParcelDlg(&g_GlobalUnit);
    tools.InitToolItemView();
    award.InitLevelAward(&g_GlobalUnit);
    title.InitOverItemView();
    LendWindows(true);
    list.InitCircusDatum(&hall);
    banner.InitInterBanner();
    strip.InitMeteVision();
    rank.InitRankDatum();
    tips.InitSystemTips();
    regedit.InitUserRegedit();
    tagHallMessageViews& views = hall.m_MessageViews;
    views.pCircusDatum = &list;
    views.pInterBanner = &banner;
    views.pMeteVision = &strip;
    views.pRankDatum = &rank;
    views.pSystemTips = &tips;
    views.pUserRegedit = &regedit;
    views.pUserRegeditTips = &hall.m_UserRegeditTips;
    views.pTicker = &tools.GetTicker();
    views.pMoneyNumber = &money;
    views.pLevelNumber = &level;
    views.pQVGoldNumber = &gold;
    hall.BindHallMessages(&socket);
  }
  // The global object must not free these windows at exit.
  ~HallMessageStage() { LendWindows(false); }
  HallMessageStage(const HallMessageStage&) = delete;
  HallMessageStage& operator=(const HallMessageStage&) = delete;

  // Fires a received message on the hall connection, as the connection does.
  NEngine::TResult Receive(const Json::Value& message) {
    const Json::Value& func = message.isObject() ? message["func"] : Json::Value::nullSingleton();
    return socket.FireEvent(func.isString() ? func.asString().c_str() : "", NEngine::SocketEvent(&socket, message));
  }

  // Puts the global windows into the global object, or takes them back out.
  void LendWindows(bool lend) {
    g_GlobalUnit.m_pEventNotify = lend ? &notify : nullptr;
    g_GlobalUnit.m_pSecondNotify = lend ? &second : nullptr;
    g_GlobalUnit.m_pEmailDlg = lend ? &mail : nullptr;
    g_GlobalUnit.m_pParcelDlg = lend ? &bag : nullptr;
    g_GlobalUnit.m_pMerchandise = lend ? &exchange : nullptr;
    g_GlobalUnit.m_pToolItemView = lend ? &tools : nullptr;
    g_GlobalUnit.m_pLevelAward = lend ? &award : nullptr;
    g_GlobalUnit.m_pOverItemView = lend ? &title : nullptr;
  }

  NEngine::CExpandSocket socket{"大厅连接"};
  CHallViewItem hall;
  CCircusDatum list;
  CInterBanner banner;
  CMeteVision strip;
  CRankDatum rank;
  CSystemTips tips;
  CUserRegedit regedit;
  NEngine::CNumberImage money, level, gold;
  CEventNotify notify, second;
  CEmailDlg mail;
  CParcelDlg bag;
  CMerchandise exchange;
  CToolItemView tools;
  CLevelAward award;
  COverItemView title;
};

}  // namespace qvtest
