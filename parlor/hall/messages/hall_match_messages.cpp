// The hall server's replies about matches, the player's figures, the server time and notices.
// Each handler reads the whole reply into records first, so a malformed value refuses it before
// the lobby changes; the guard around it (hall_message_guard.cpp) shows the handler's box.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/events/game_timer.h"
#include "engine/render/dx_engine.h"
#include "engine/resources/music.h"
#include "engine/widgets/number_image.h"
#include "engine/widgets/scroll_ctrl_ex.h"
#include "expand/email_dlg.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "gadgets/economy_cahe.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/hall/level_figures.h"
#include "parlor/hall/matches/circus_toy_sink.h"
#include "parlor/hall/messages/hall_message_reading.h"
#include "parlor/link/cycle_engine.h"
#include "parlor/link/login_reply.h"
#include "parlor/views/guest/user_regedit_tips.h"
#include "parlor/views/matches/circus_datum.h"
#include "parlor/views/matches/inter_banner.h"
#include "parlor/views/matches/mete_vision.h"
#include "parlor/views/matches/rank_datum.h"
#include "parlor/views/panels/event_notify.h"
#include "parlor/views/panels/system_tips.h"
#include "parlor/views/strips/level_award.h"
#include "parlor/views/strips/tool_item_view.h"
#include "parlor/views/title/go_back_view.h"
#include "parlor/views/title/over_item_view.h"
#include "platform/win32/kernel/processes/process_start.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/shell/shell.h"
#include "platform/win32/user/display/window_display.h"

using hall_reading::Args;
using hall_reading::List;
using hall_reading::ReadText;
using hall_reading::ReadWholeText;
using NEngine::SocketEvent;
using NEngine::TResult;

namespace {

// Turns the hall server's replies about match kinds, groups, sign-ups, game starts, the player's
// figures, the server time and notices into lobby state. Each CHallViewItem handler first parses
// its JSON arguments into local records (tagGroupInfo, tagSignInfo, tagEnterFor and the like),
// then updates the views in m_MessageViews, the shared g_GlobalUnit store and its own members. The
// helpers in the anonymous namespace read the group columns that several handlers share, so that
// layout lives in one place. Each pointer in m_MessageViews is checked before use, so a missing
// view only skips its own update.
constexpr uint8_t kMatchGroupViewMode = 32;
constexpr WORD kFiguresTimer = 24;
constexpr DWORD kFiguresInterval = 7000;
constexpr WORD kTipsTimer = 28;
// Interval of the repeating timer that OnSendMsg starts for system tips, given in the same units
// as kFiguresInterval.
constexpr DWORD kTipsInterval = 41;
// Capacity of the stack buffer that OnSendMsg reads every notice text into.
constexpr size_t kNoticeSize = 256;

// The columns of a group entry that a reply fills.
enum class GroupColumns { kFull, kWithoutPageFlag };

// Columns are read by fixed index in an order unrelated to their position. Column 22 is never
// read, and column 23 only with kFull. An index past the end of a short array reads as null, which
// asInt turns into 0, so a short entry yields zeros rather than a refusal. Only a non-array entry
// or an overlong route host refuses the reply.
tagGroupInfo ReadGroupEntry(const Json::Value& entry, GroupColumns columns) {
  if (!entry.isArray()) throw CHallReplyRefused("a group entry is not an array");
  tagGroupInfo group;
  group.nValueA = entry[16u].asInt();
  group.nFlag = entry[19u].asInt();
  group.nValueB = entry[15u].asInt();
  group.nSignCount = entry[4u].asInt();
  group.nValueC = entry[18u].asInt();
  group.nMinPlayers = entry[12u].asInt();
  group.nMaxPlayers = entry[13u].asInt();
  // The 16-bit and 8-bit fields keep only the low bits of the number, e.g. 70000 becomes 70000 -
  // 65536 = 4464.
  group.wRoutePort = static_cast<uint16_t>(entry[2u].asInt());
  group.wState = static_cast<uint16_t>(entry[11u].asInt());
  group.wEnterKind = static_cast<uint16_t>(entry[8u].asInt());
  group.wValueD = static_cast<uint16_t>(entry[5u].asInt());
  group.wDuration = static_cast<uint16_t>(entry[6u].asInt());
  group.cbValueE = static_cast<uint8_t>(entry[9u].asInt());
  group.cbRoomKind = static_cast<uint8_t>(entry[7u].asInt());
  group.nMatchID = entry[0u].asInt();
  ReadWholeText(group.szRouteHost, entry[1u], "the route host is too long");
  ReadText(group.szMatchName, entry[10u]);
  ReadText(group.szDescribe, entry[3u]);
  ReadText(group.szDescribe2, entry[14u]);
  ReadText(group.szText3, entry[17u]);
  ReadText(group.szRowText1, entry[20u]);
  ReadText(group.szRowText2, entry[21u]);
  // Partial updates (kWithoutPageFlag) leave nPageFlag as the record was default-built.
  if (columns == GroupColumns::kFull) group.nPageFlag = entry[23u].asInt();
  return group;
}

// Every entry of a list reply gets the reply's kind id, since the entries themselves carry none.
std::vector<tagGroupInfo> ReadGroupEntries(const Json::Value& list, uint16_t kindId) {
  std::vector<tagGroupInfo> groups;
  for (const Json::Value& entry : List(list)) {
    groups.push_back(ReadGroupEntry(entry, GroupColumns::kFull));
    groups.back().wKindID = kindId;
  }
  return groups;
}

// The kind id of a member name: a decimal number, else the reply is refused.
int32_t KindIdOfName(const std::string& name) {
  char* end = nullptr;
  // strtoll skips leading whitespace and accepts a sign, so " 12" gives 12 and "-5" gives -5.
  // "12a" stops at 'a' and is refused, as is "". "99999999999" parses but lies outside int32 and
  // is refused.
  const long long id = std::strtoll(name.c_str(), &end, 10);
  if (name.empty() || *end != '\0' || id < INT32_MIN || id > INT32_MAX) throw CHallReplyRefused("a kind id is not a number");
  return static_cast<int32_t>(id);
}

// (n to the power 1.9) x 100 rounded up, in single precision, as an integer; 0 for n = 0.
int32_t ExperienceOfLevel(int32_t level) {
  if (level == 0) return 0;
  // Worked values: level 1 gives 100; level 2 gives 2^1.9 = 3.732, so 373.2, rounded up to 374;
  // level 3 gives 8.064, so 806.4, rounded up to 807.
  return static_cast<int32_t>(std::ceil(std::pow(static_cast<float>(level), 1.9f) * 100.0f));
}

// Sizes the scroll area to the bottom of the last card plus a 10-pixel margin, so it must run
// after the cards are filled.
void ShowCardsHeight(const tagHallMessageViews& views) {
  if (!views.pCircusScroll || !views.pCircusDatum) return;
  views.pCircusScroll->SetClientSize(SSize(0, views.pCircusDatum->GetCardsBottom() + 10), false, SPoint(0, 0));
}

}  // namespace

// A notice that arrives while another is visible is dropped, not queued.
void CHallViewItem::ShowHallNotice(const char* text, bool error) {
  CEventNotify* notify = g_GlobalUnit.m_pEventNotify;
  if (!notify || notify->_GetVisiable()) return;
  // The mode is the screen mode with bit 2 for an error or bit 1 otherwise, e.g. screen mode 4
  // with an error gives 6.
  notify->ShowNotify(text, static_cast<uint8_t>(g_GlobalUnit.m_cbScreenMode | (error ? 2 : 1)), -1);
}

TResult CHallViewItem::OnCircusKindList(const SocketEvent& event) {
  std::vector<tagCircusKind> kinds;
  for (const Json::Value& entry : List(Args(event)[0u])) {
    if (!entry.isArray()) throw CHallReplyRefused("a kind entry is not an array");
    tagCircusKind kind;
    kind.wKindID = static_cast<uint16_t>(entry[0u].asInt());
    kind.wKindValue = static_cast<uint16_t>(entry[1u].asInt());
    ReadText(kind.szModuleName, entry[2u]);
    ReadText(kind.szCaption, entry[3u]);
    kind.nValue = entry[4u].asInt();
    kinds.push_back(kind);
  }
  // The strip is emptied before the store is touched, so it never shows a mix of old and new
  // kinds.
  if (CMeteVision* strip = m_MessageViews.pMeteVision) {
    strip->RecycleKindItem(nullptr);
    strip->SetPictureSize(114, 144);
    strip->SetListMode(VisionEvent::KIND_MATCH);
    strip->RemoveAllKinds();
  }
  CCircusStore& store = g_GlobalUnit.m_CircusStore;
  for (const tagCircusKind& kind : kinds) {
    tagCircusKind* stored = store.FindKind(kind.wKindID);
    // A kind already stored is overwritten in place by its id; only a new id takes a fresh slot.
    if (!stored) stored = store.NewKind();
    // When the store has no free slot, this kind and all later ones are neither stored nor passed
    // to the sink.
    if (!stored) break;
    *stored = kind;
    if (store.m_pCircusSink) store.m_pCircusSink->InsertCircusKind(stored);
  }
  // Re-laid out once all kinds are in, with the per-kind experience from the last figures reply.
  if (CMeteVision* strip = m_MessageViews.pMeteVision) {
    strip->ArrangeKinds(true);
    strip->ArrangeKinds(false);
    strip->SetKindLevels(m_KindExper);
  }
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnGroupListResult(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  const uint16_t kindId = static_cast<uint16_t>(args[0u].asInt());
  const std::vector<tagGroupInfo> groups = ReadGroupEntries(args[1u], kindId);
  // An empty group list leaves the view mode and the cards as they were.
  if (groups.empty()) {
    ShowHallNotice("　　　场列表为空", true);
    return NEngine::TR_UNHANDLED;
  }
  // The banner image is found by substituting the kind id into the path pattern.
  if (m_MessageViews.pInterBanner) m_MessageViews.pInterBanner->SetBannerText(kindId, "QV\\roof_2\\arena_%d.png");
  CCircusDatum* list = m_MessageViews.pCircusDatum;
  for (const tagGroupInfo& group : groups) {
    if (list) list->AddGroupItem(&group);
    // A group already stored keeps its record.
    g_GlobalUnit.m_CircusStore.AddGroup(&group);
  }
  if (list) {
    list->ApplySignStates();
    for (uint8_t roomKind : {1, 2, 4}) list->CardOfKind(roomKind)->ResetExpandImages();
  }
  // The current mode is left before mode 32 is entered. OnGroupListUpdate ignores updates until
  // this mode is set.
  g_GlobalUnit.ChangeViewMode(g_GlobalUnit.m_cbViewMode, false);
  g_GlobalUnit.ChangeViewMode(kMatchGroupViewMode, true);
  ShowCardsHeight(m_MessageViews);
  return NEngine::TR_HANDLED;
}

// Updates that arrive while another view is shown are ignored, and the store is not changed
// either.
TResult CHallViewItem::OnGroupListUpdate(const SocketEvent& event) {
  if (g_GlobalUnit.m_cbViewMode != kMatchGroupViewMode) return NEngine::TR_UNHANDLED;
  const Json::Value& args = Args(event);
  const Json::Value& entry = args[1u];
  // Action 2 removes the group by the match id in column 0; any other action adds or updates it.
  if (args[2u].asInt() == 2) {
    if (!entry.isArray()) throw CHallReplyRefused("a group entry is not an array");
    const int32_t matchId = entry[0u].asInt();
    if (m_MessageViews.pCircusDatum) m_MessageViews.pCircusDatum->RemoveGroupItem(matchId);
    return NEngine::TR_HANDLED;
  }
  // Unlike the list and match-info replies, this one sets no kind id on the record.
  const tagGroupInfo group = ReadGroupEntry(entry, GroupColumns::kWithoutPageFlag);
  if (m_MessageViews.pCircusDatum) m_MessageViews.pCircusDatum->UpdateGroupList(&group);
  g_GlobalUnit.m_CircusStore.AddGroup(&group);
  return NEngine::TR_HANDLED;
}

// Refreshes only the listed fields of groups already on the cards. The store is not changed, and
// column 5 of each short entry is skipped.
TResult CHallViewItem::OnGroupListFresh(const SocketEvent& event) {
  std::vector<tagGroupInfo> fresh;
  for (const Json::Value& entry : List(Args(event)[1u])) {
    if (!entry.isArray()) throw CHallReplyRefused("a short entry is not an array");
    tagGroupInfo group;
    group.nMatchID = entry[0u].asInt();
    ReadText(group.szDescribe, entry[1u]);
    group.nSignCount = entry[2u].asInt();
    group.nValueB = entry[3u].asInt();
    group.wState = static_cast<uint16_t>(entry[4u].asInt());
    group.nPageFlag = entry[6u].asInt();
    fresh.push_back(group);
  }
  CCircusDatum* list = m_MessageViews.pCircusDatum;
  if (!list) return NEngine::TR_HANDLED;
  for (const tagGroupInfo& group : fresh) list->UpdateGroupItem(group.nMatchID, &group);
  list->ApplySignStates();
  // The cards are resized only if they have a bottom edge, i.e. some card is laid out.
  if (list->GetCardsBottom() > 0) ShowCardsHeight(m_MessageViews);
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnResultMatchInfo(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  const uint16_t kindId = static_cast<uint16_t>(args[0u].asInt());
  const Json::Value& entry = args[1u];
  // empty() holds for null as well as for an empty array or object, so a missing entry also shows
  // the failure notice.
  if (entry.empty()) {
    ShowHallNotice("　　　请求比赛信息失败！", true);
    return NEngine::TR_UNHANDLED;
  }
  tagGroupInfo group = ReadGroupEntry(entry, GroupColumns::kWithoutPageFlag);
  group.wKindID = kindId;
  if (m_MessageViews.pCircusDatum) m_MessageViews.pCircusDatum->AddGroupItem(&group);
  g_GlobalUnit.m_CircusStore.AddGroup(&group);
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnGlobalDicResult(const SocketEvent& event) {
  const Json::Value& dictionary = Args(event)[0u]["enterForDic"];
  // A reply with no enterForDic yields no conditions and resets m_EnterForScratch to a default
  // record.
  if (!dictionary.isNull() && !dictionary.isObject()) throw CHallReplyRefused("enterForDic is not an object");
  std::vector<tagEnterFor> conditions;
  // One record is reused for every member, so fields not set below carry over from the member
  // before.
  tagEnterFor scratch = tagEnterFor();
  for (const std::string& name : dictionary.getMemberNames()) {
    const Json::Value& member = dictionary[name];
    if (!member.isObject()) throw CHallReplyRefused("a condition is not an object");
    member["enterForID"].asInt();
    member["name"].asString();
    const int32_t type = member["type"].asInt();
    scratch.cbMust = member["isMust"].asInt() == 1 ? 1 : 0;
    scratch.nConditionID = KindIdOfName(name);
    // A type outside 1 to 9 keeps the previous condition's.
    if (type >= 1 && type <= 9) scratch.wType = static_cast<uint16_t>(type);
    const int32_t item = member["propID"].asInt();
    // Only type 4 conditions keep an item id, e.g. type 4 with propID 1001 gives 1001; every other
    // type gives 0.
    scratch.wItemID = static_cast<uint16_t>(scratch.wType == 4 ? item : 0);
    scratch.wAmount = static_cast<uint16_t>(member["volume"].asInt());
    ReadText(scratch.szContent, member["Content"]);
    // A group of conditions names its members ("id,count|id,count").
    ReadText(scratch.szDisplay, member["Group"]);
    conditions.push_back(scratch);
  }
  // Keeps the last condition parsed, or a default record when there are none.
  m_EnterForScratch = conditions.empty() ? tagEnterFor() : conditions.back();
  CCircusDatum* list = m_MessageViews.pCircusDatum;
  if (!list) return NEngine::TR_HANDLED;
  for (const tagEnterFor& condition : conditions) {
    // Conditions are copied until the list has no free record; the rest are dropped.
    tagEnterFor* copy = list->NewEnterFor();
    if (!copy) break;
    *copy = condition;
  }
  return NEngine::TR_HANDLED;
}

// Each sign-up is shown and its match's details are requested from the server one call per entry.
TResult CHallViewItem::OnSignUpList(const SocketEvent& event) {
  std::vector<tagSignInfo> signs;
  for (const Json::Value& entry : List(Args(event)[0u])) {
    if (!entry.isArray()) throw CHallReplyRefused("a sign-up entry is not an array");
    tagSignInfo sign;
    sign.nMatchID = entry[0u].asInt();
    sign.llItemSerial = entry[1u].asInt64();
    // A non-zero flag gives state 7 with value 3; zero gives state 6 with value 0.
    sign.cbState = entry[2u].asInt() != 0 ? 7 : 6;
    sign.cbReserved = 0;
    sign.nValue = sign.cbState == 7 ? 3 : 0;
    signs.push_back(sign);
  }
  for (const tagSignInfo& sign : signs) {
    if (m_MessageViews.pHallSocket) m_MessageViews.pHallSocket->Call("%s%d%", "getMatchInfo", sign.nMatchID);
    if (m_MessageViews.pCircusDatum) static_cast<IItemDepict*>(m_MessageViews.pCircusDatum)->AddSignInfo(&sign);
  }
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnEnterForInfo(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  const int32_t resultType = args[0u].asInt();
  tagSignInfo sign;
  sign.nMatchID = args[1u].asInt();
  sign.llItemSerial = args[2u].asInt64();
  CCircusDatum* list = m_MessageViews.pCircusDatum;
  if (!list) return NEngine::TR_HANDLED;
  // Room kinds are tried in the order 1, 2, 4; the first card that knows the match takes the state
  // and the rest are skipped.
  for (uint8_t roomKind : {1, 2, 4}) {
    if (list->CardOfKind(roomKind)->SetFieldState(sign.nMatchID, static_cast<uint8_t>(resultType))) break;
  }
  IItemDepict* depict = list;
  // The card state is already set above, so an unknown result type still changes the card but adds
  // no sign info.
  switch (resultType) {
    case 1:
      sign.cbState = 6;
      break;
    case 0: {
      const tagGroupInfo* group = g_GlobalUnit.m_CircusStore.FindGroup(sign.nMatchID);
      // A stored group in state 4 leaves the sign's default state. Otherwise its state is cut to
      // the low byte, e.g. 0x0105 gives 5.
      if (group && group->wState != 4) sign.cbState = static_cast<uint8_t>(group->wState & 0xFF);
      if (depict->GetSignFlag(sign.nMatchID) == 2) sign.nValue = 2;
      break;
    }
    case 2:
      sign.cbState = 4;
      sign.nValue = 2;
      break;
    default:
      return NEngine::TR_HANDLED;
  }
  depict->AddSignInfo(&sign);
  return NEngine::TR_HANDLED;
}

// The server's start request is confirmed every time it arrives, but the match is started only on
// its first arrival.
TResult CHallViewItem::OnStartGame(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  tagStartGame start;
  start.nMatchID = args[0u].asInt();
  start.llItemSerial = args[1u].asInt64();
  start.nValue = args[2u].asInt();
  ReadWholeText(start.szHost, args[3u], "the game-server host is too long");
  start.nPort = args[4u].asInt();
  ReadWholeText(start.szToken, args[5u], "the login token is too long");
  start.nKindID = args[6u].asInt();
  NEngine::CExpandSocket* hall = m_MessageViews.pHallSocket;
  if (hall) hall->Call("%s%d%", "startGameConfirm", start.nMatchID);
  // The match hall starts once per match while the lobby runs.
  const int32_t matchId = start.nMatchID;  // a copy: the record is byte-packed
  // Inserting first makes a repeated start for the same match id return here, before the message
  // box is hidden or the circus is started.
  if (!m_mapStartedMatch.emplace(matchId, 1).second) return NEngine::TR_HANDLED;
  g_GlobalUnit.HideMessageBox(start.nMatchID);
  if (m_MessageViews.pCircusDatum) m_MessageViews.pCircusDatum->StartGameCircus(&start);
  return NEngine::TR_HANDLED;
}

// All four arguments are parsed before any figure changes, so a bad experience or item entry
// leaves money untouched too.
TResult CHallViewItem::OnUpdataUserInfo(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  const int32_t money = args[0u].asInt();
  std::vector<std::pair<int32_t, int32_t>> experience;
  for (const Json::Value& object : List(args[1u])) {
    if (!object.isObject()) throw CHallReplyRefused("an experience entry is not an object");
    for (const std::string& name : object.getMemberNames()) experience.emplace_back(KindIdOfName(name), object[name].asInt());
  }
  std::vector<std::pair<int32_t, int32_t>> items;
  for (const Json::Value& item : List(args[2u])) {
    if (!item.isArray()) throw CHallReplyRefused("an item entry is not an array");
    items.emplace_back(item[0u].asInt(), item[1u].asInt());
  }
  const int32_t secondCurrency = args[3u].asInt();

  tagLoginUser& user = g_GlobalUnit.m_UserData;
  // -1 means the money is unchanged.
  if (money != -1) {
    user.nMoney = money;
    if (m_MessageViews.pMoneyNumber) m_MessageViews.pMoneyNumber->ShowNumber(money);
    if (g_GlobalUnit.m_pMerchandise) g_GlobalUnit.m_pMerchandise->SetGold(money);
    // A guest whose money is non-zero is shown the prize tips on every such reply.
    if (user.cbGuest && money != 0 && m_MessageViews.pUserRegeditTips) m_MessageViews.pUserRegeditTips->ShowPrizeTips();
  }
  // The experience block runs only when the reply lists experience, so level and experience stay
  // as they were otherwise.
  if (!List(args[1u]).empty()) {
    // A negative value adds its magnitude and a positive one replaces the value; zero leaves it.
    // E.g. stored 300 with -50 gives 350, and with 120 gives 120.
    for (const auto& entry : experience) {
      if (entry.second < 0) m_KindExper[entry.first] += std::abs(entry.second);
      else if (entry.second > 0) m_KindExper[entry.first] = entry.second;
    }
    // The level is derived from the sum over every kind ever received, not just the kinds in this
    // reply.
    double total = 0;
    for (const auto& entry : m_KindExper) total += entry.second;
    user.dTotalExper = total;
    user.nLevel = CLoginReply::LevelFromExperience(total);
    if (g_GlobalUnit.m_pParcelDlg) g_GlobalUnit.m_pParcelDlg->SetLevel(user.nLevel);
    if (g_GlobalUnit.m_pLevelAward) g_GlobalUnit.m_pLevelAward->SetLevel(user.nLevel);
    if (m_MessageViews.pMeteVision) m_MessageViews.pMeteVision->SetKindLevels(m_KindExper);
    if (m_MessageViews.pRankDatum && user.nLevel + 1 != -1) {
      m_MessageViews.pRankDatum->m_nRankValue = user.nLevel + 1;
      m_MessageViews.pRankDatum->ShowRank();  // cleared, then the new rank
    }
    // nNextExper is the span of the current level and nExper the progress into it. E.g. total 500
    // at level 2 gives next 807, current 374, so nNextExper 433 and nExper 126.
    const int32_t next = user.nLevel + 1 == 0 ? 0 : ExperienceOfLevel(user.nLevel + 1);
    const int32_t current = ExperienceOfLevel(user.nLevel);
    user.nNextExper = next - current;
    user.nExper = static_cast<int32_t>(total - current);
    if (g_GlobalUnit.m_pToolItemView) g_GlobalUnit.m_pToolItemView->SetExperience(user.nExper, user.nNextExper);
  }
  // Shown on every reply, so the level number is refreshed even when no experience came.
  if (m_MessageViews.pLevelNumber) m_MessageViews.pLevelNumber->ShowNumber(user.nLevel);
  if (CParcelDlg* bag = g_GlobalUnit.m_pParcelDlg) {
    for (const auto& item : items) {
      bag->SetUserItem(item.first, item.second);
      if (g_GlobalUnit.m_pMerchandise) g_GlobalUnit.m_pMerchandise->ReadBagData();
    }
    const int32_t count = static_cast<int32_t>(items.size());
    // The bag cartoon plays only when the item count grows past the count remembered from the
    // previous reply.
    if (count > CParcelDlg::m_SAllParceCount && g_GlobalUnit.m_pToolItemView) {
      g_GlobalUnit.m_pToolItemView->GetGroup(CToolItemView::GROUP_BAG).ShowOnlyCartoon(3);  // "rescue"
    }
    // The count is remembered only while the parcel dialog exists; without it, items are neither
    // applied nor counted.
    CParcelDlg::m_SAllParceCount = count;
  }
  // A negative value leaves the second currency unchanged.
  if (secondCurrency >= 0) {
    user.nQVGold = secondCurrency;
    if (m_MessageViews.pQVGoldNumber) m_MessageViews.pQVGoldNumber->ShowNumber(secondCurrency);
  }
  // Every figures reply re-arms the repeating figures timer.
  if (m_MessageViews.pTimers) m_MessageViews.pTimers->SetGameTimer(kFiguresTimer, kFiguresInterval, NEngine::CGameTimer::INFINITE_FIRES);
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnTimeFresh(const SocketEvent& event) {
  const Json::Value& time = Args(event)[0u];
  if (!time.isArray()) throw CHallReplyRefused("the time is not an array");
  int32_t parts[6];
  // A time array shorter than six reads its missing parts as 0.
  for (Json::ArrayIndex i = 0; i < 6; ++i) parts[i] = time[i].asInt();
  // Parts 3 to 5 go to slots 0, 1 and 3, and parts 0 to 2 to slots 4 to 6; slot 2 is never written
  // here.
  m_wServerTime[0] = static_cast<uint16_t>(parts[3]);
  m_wServerTime[1] = static_cast<uint16_t>(parts[4]);
  m_wServerTime[3] = static_cast<uint16_t>(parts[5]);
  m_wServerTime[4] = static_cast<uint16_t>(parts[0]);
  m_wServerTime[5] = static_cast<uint16_t>(parts[1]);
  m_wServerTime[6] = static_cast<uint16_t>(parts[2]);
  // The tick count is recorded together with the server time it belongs to.
  m_dwServerTimeTick = GetTickCount();
  if (g_GlobalUnit.m_pOverItemView) g_GlobalUnit.m_pOverItemView->SetTimeFresh(parts[0], parts[1], parts[2]);
  return NEngine::TR_HANDLED;
}

TResult CHallViewItem::OnSendMsg(const SocketEvent& event) {
  const Json::Value& args = Args(event);
  // The whole argument list is forwarded before the type is read, so every type, known or not,
  // reaches the cycle engine.
  if (m_MessageViews.pCycleEngine) m_MessageViews.pCycleEngine->CallJsonFunc("sendMsg", args);
  const int32_t type = args[0u].asInt();
  const Json::Value& payload = args[1u];
  char text[kNoticeSize];
  switch (type) {
    case 1:
      ReadText(text, payload);
      ShowHallNotice(text, false);
      break;
    case 2:
      ReadText(text, payload);
      if (CSystemTips* tips = m_MessageViews.pSystemTips) {
        tips->_SetVisiable(true);
        tips->GetText().SetColor(CSystemTips::kTextColour);
        tips->_SetPos(SPoint(219, 320));
        tips->ShowTips(text);
      }
      // The tips timer is armed even when the tips view is missing.
      if (m_MessageViews.pTimers) m_MessageViews.pTimers->SetGameTimer(kTipsTimer, kTipsInterval, NEngine::CGameTimer::INFINITE_FIRES);
      if (m_MessageViews.pTicker) m_MessageViews.pTicker->ViseEconomyCahe(text, ECONOMY_STILL);
      break;
    case 3: {
      const int32_t id = payload[0u].asInt();
      ReadText(text, payload[1u]);
      g_GlobalUnit.ShowMessageBox(text, "提示", 1, id);
      break;
    }
    case 4:
    case 6: {
      // For type 6, a false first payload value makes the merchandise view call replace before the
      // box is shown.
      if (type == 6 && !payload[0u].asBool() && g_GlobalUnit.m_pMerchandise) g_GlobalUnit.m_pMerchandise->replace();
      ReadText(text, payload[1u]);
      g_GlobalUnit.ShowMessageBox(text, "提示", 1, -1);
      break;
    }
    case 5: {
      const int32_t mails = payload[0u].asInt();
      const int32_t unread = payload[1u].asInt();
      // The total is stored even when no mail is unread; the unread badge changes only for a
      // positive count.
      CEmailDlg::m_SAllEmailCount = mails;
      if (unread > 0 && g_GlobalUnit.m_pToolItemView) g_GlobalUnit.m_pToolItemView->SetEmailCount(unread, 1);
      CEmailDlg::m_Static_Is_Send = true;
      break;
    }
    // Ends the session: the box is shown, the socket closed, the view backed out and the player
    // marked offline before the engine shuts down and the login program starts.
    case 10:
      ReadText(text, payload);
      g_GlobalUnit.ShowMessageBox(text, "提示", 1, -1);
      if (m_MessageViews.pHallSocket) m_MessageViews.pHallSocket->CloseSocket();
      GoBackView();
      m_cbOnline = 0;
      if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->ShutdownEnginePtr();
      // Login knows by this exact command line that the player was logged in elsewhere.
      StartLoginProgram("login.exe 147", NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE);
      break;
    default:
      break;
  }
  return NEngine::TR_HANDLED;
}

// Tells the server the group list is left; it sends no arguments.
TResult CHallViewItem::OnListExit(const NEngine::CEventArgs&) {
  if (m_MessageViews.pHallSocket) m_MessageViews.pHallSocket->Call("%s%", "groupListExit");
  return NEngine::TR_HANDLED;
}

// The window is shown and then restored, so a minimised lobby comes back to its normal size.
void CHallViewItem::RestoreLobby() {
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) {
    engine->ShowWindow(SW_SHOW);
    engine->ShowWindow(SW_RESTORE);
  }
  if (m_MessageViews.pTimers) {
    m_MessageViews.pTimers->KillGameTimer(19);
    m_MessageViews.pTimers->KillGameTimer(20);
  }
}
