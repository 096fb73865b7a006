// One activity of the activity strip: its picture, downloaded from the activity folder, and its
// join button; it fires "Finish" (an object event naming itself) once the picture is shown.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/widgets/button.h"
#include "engine/widgets/url_image.h"

class ActivityData : public NEngine::CDxContainer {
 public:
  ActivityData();
  ~ActivityData() override;
  ActivityData(const ActivityData&) = delete;
  ActivityData& operator=(const ActivityData&) = delete;

  // Keeps the match kind and the match, starts the picture's download from url into localPath
  // and sets up the join button; false when the download does not start.
  bool LoadData(const char* url, const char* localPath, int32_t gameType, int32_t matchId);
  // The picture is shown: the item takes its size, the join button goes near its bottom.
  NEngine::TResult OnPictureFinish(const NEngine::CEventArgs& args);

  int32_t GetGameType() const { return m_nGameType; }
  int32_t GetMatchId() const { return m_nMatchId; }
  NEngine::CUrlImage& GetPicture() { return m_Picture; }
  NEngine::CButton& GetJoinButton() { return m_btnJoin; }

 private:
  int32_t m_nGameType = 0;
  int32_t m_nMatchId = 0;
  NEngine::CButton m_btnJoin;
  NEngine::CUrlImage m_Picture;
};
