/*
 * Wraps one activity picture and its join button in a container, and turns the picture's own
 * finish and failure events into events carrying the item itself, so the strip can count answers
 * item by item. LoadData starts each request and clears the answered flag. OnPictureFinish sizes
 * the item and places the button. Failures, whether from the picture or from a request that could
 * not start, go through MissPicture.
 */
#include "parlor/views/strips/activity_data.h"

#include "parlor/app/global_unit.h"
#include "parlor/views/view_support.h"

namespace {

constexpr char kJoinPicture[] = "QV\\Common\\buttFreactibv.png";

}  // namespace

ActivityData::ActivityData() {
  AddChild(&m_Picture);
  AddChild(&m_btnJoin);
  _SetEnableMouse(true);
  m_Picture._SetEnableMouse(true);
  // Each handler fires again under the same event name from the item, with the item as the event's
  // object.
  m_Picture.HookEvent(NEngine::CHttpDownload::EVT_FINISH, NEngine::TCallBack(&ActivityData::OnPictureFinish, this));
  m_Picture.HookEvent(NEngine::CUrlImage::EVT_FAILED, NEngine::TCallBack(&ActivityData::OnPictureFailed, this));
}

ActivityData::~ActivityData() {
  // Unhooked before the children go, so the picture's handlers no longer lead into this item while
  // it is taken apart.
  m_Picture.UnHookEventAll();
  RemoveAllChild();
}

bool ActivityData::LoadData(const char* url, const char* localPath, int32_t gameType, int32_t matchId) {
  m_nGameType = gameType;
  m_nMatchId = matchId;
  m_bAnswered = false;
  const bool started = m_Picture.LoadUrlResource(url, localPath);
  lobby_view::InitButton(m_btnJoin, kJoinPicture, 4);
  if (!started && m_Picture.GetDownload().IsFinish()) MissPicture();
  return started;
}

void ActivityData::MissPicture() {
  m_bAnswered = true;
  FireEvent(NEngine::CUrlImage::EVT_FAILED, NEngine::CObjectEvent<ActivityData>(this));
}

NEngine::TResult ActivityData::OnPictureFinish(const NEngine::CEventArgs&) {
  const SSize size = m_Picture.GetResourceSize();
  m_Picture._SetSize(size);
  _SetSize(size);
  // Example: a 200-high picture puts the button at y 173 in screen mode 2 and at y 165 otherwise.
  const float fromBottom = g_GlobalUnit.m_cbScreenMode == 2 ? 27 : 35;
  m_btnJoin._SetPos(SPoint(45, size.height - fromBottom));
  m_bHasPicture = true;
  m_bAnswered = true;
  return FireEvent(NEngine::CHttpDownload::EVT_FINISH, NEngine::CObjectEvent<ActivityData>(this));
}

NEngine::TResult ActivityData::OnPictureFailed(const NEngine::CEventArgs&) {
  MissPicture();
  return NEngine::TR_HANDLED;
}
