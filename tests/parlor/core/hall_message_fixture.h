// A hall with every panel and global window its server-message handlers act on, its handlers
// bound to an unconnected hall connection, and the message boxes it shows recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "engine/net/expand_socket.h"
#include "engine/net/json_text.h"
#include "engine/widgets/number_image.h"
#include "expand/email_dlg.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "parlor/core/global_unit.h"
#include "parlor/core/hall_view_item.h"
#include "parlor/views/circus_datum.h"
#include "parlor/views/event_notify.h"
#include "parlor/views/inter_banner.h"
#include "parlor/views/level_award.h"
#include "parlor/views/mete_vision.h"
#include "parlor/views/over_item_view.h"
#include "parlor/views/rank_datum.h"
#include "parlor/views/system_tips.h"
#include "parlor/views/tool_item_view.h"
#include "parlor/views/user_regedit.h"
#include "platform/test/msgbox_hook.h"

namespace qvtest {

// One MessageBox call; a null caption or text is recorded as an empty string.
struct ShownBox {
  std::string caption;
  std::string text;
};

class HallMessageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Returning 1 (IDOK) for every box lets code that waits on a box carry on without a user.
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      boxes.push_back({caption ? caption : "", text ? text : ""});
      return 1;
    });
    notify.InitEventNotify();
    second.InitEventNotify();
    // Each window is initialised before its pointer goes into g_GlobalUnit, so handlers never
    // reach an uninitialised window.
    mail.InitEmailDlg(&g_GlobalUnit);
    bag.InitParcelDlg(&g_GlobalUnit);
    exchange.InitParcelDlg(&g_GlobalUnit);
    tools.InitToolItemView();
    award.InitLevelAward(&g_GlobalUnit);
    title.InitOverItemView();
    g_GlobalUnit.m_pEventNotify = &notify;
    g_GlobalUnit.m_pSecondNotify = &second;
    g_GlobalUnit.m_pEmailDlg = &mail;
    g_GlobalUnit.m_pParcelDlg = &bag;
    g_GlobalUnit.m_pMerchandise = &exchange;
    g_GlobalUnit.m_pToolItemView = &tools;
    g_GlobalUnit.m_pLevelAward = &award;
    g_GlobalUnit.m_pOverItemView = &title;
    // Every test starts from screen mode 1, view mode 8 and a default user. TearDown resets only
    // the view mode.
    g_GlobalUnit.m_cbScreenMode = 1;
    g_GlobalUnit.m_cbViewMode = 8;
    g_GlobalUnit.m_UserData = tagLoginUser();
    // These static counters outlive each fixture and are shared by every test in the process, so
    // they are zeroed here.
    CEmailDlg::m_SAllEmailCount = 0;
    CEmailDlg::m_Static_Is_Send = false;
    CParcelDlg::m_SAllParceCount = 0;

    list.InitCircusDatum();
    banner.InitInterBanner();
    strip.InitMeteVision();
    rank.InitRankDatum();
    tips.InitSystemTips();
    regedit.InitUserRegedit();
    // pSignCircus is not set here; a test that needs it loads it itself.
    tagHallMessageViews& views = hall.m_MessageViews;
    views.pCircusDatum = &list;
    views.pInterBanner = &banner;
    views.pMeteVision = &strip;
    views.pRankDatum = &rank;
    views.pSystemTips = &tips;
    views.pUserRegedit = &regedit;
    views.pMoneyNumber = &money;
    views.pLevelNumber = &level;
    views.pQVGoldNumber = &gold;
    // Binding comes last, after every view pointer is set, on a socket that is never connected
    // unless a test connects it.
    ASSERT_TRUE(hall.BindHallMessages(&socket));
  }

  void TearDown() override {
    // The windows are fixture members destroyed after this, so their global pointers are cleared
    // to keep the next test from reaching freed windows.
    g_GlobalUnit.m_pEventNotify = nullptr;
    g_GlobalUnit.m_pSecondNotify = nullptr;
    g_GlobalUnit.m_pEmailDlg = nullptr;
    g_GlobalUnit.m_pParcelDlg = nullptr;
    g_GlobalUnit.m_pMerchandise = nullptr;
    g_GlobalUnit.m_pToolItemView = nullptr;
    g_GlobalUnit.m_pLevelAward = nullptr;
    g_GlobalUnit.m_pOverItemView = nullptr;
    g_GlobalUnit.m_cbViewMode = 0;
    qvwin::test::ClearMessageBoxHandler();
  }

  // Fires the message (JSON text, GBK bytes) on the hall connection as if it had been received.
  NEngine::TResult Receive(const std::string& text) {
    Json::Value message;
    // A parse failure fails the test but still fires the message as far as it parsed.
    EXPECT_TRUE(NEngine::ParseJsonText(text.data(), text.size(), message)) << text;
    return ReceiveValue(message);
  }
  NEngine::TResult Receive(const char* text) { return Receive(std::string(text)); }
  NEngine::TResult ReceiveValue(const Json::Value& message) {
    // A message that is not an object, or has no string "func", fires under the empty name.
    const std::string func = message.isObject() && message["func"].isString() ? message["func"].asString() : "";
    return socket.FireEvent(func.c_str(), NEngine::SocketEvent(&socket, message));
  }
  // The text of the global message box, or empty when it is hidden.
  std::string Notice() const { return notify._GetVisiable() ? notify.GetNotifyText().c_str() : ""; }
  void HideNotice() { notify._SetVisiable(false); }

  std::vector<ShownBox> boxes;
  // socket is declared before hall, so it is destroyed after the hall whose handlers are bound to
  // it.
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
