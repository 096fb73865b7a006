// One activity of the activity strip: its picture, downloaded from the activity folder, and its
// join button. Each picture asked for is answered by one event naming the item (an object event):
// "Finish" once the picture is shown, "Failed" when it cannot be had (its download failed or did
// not start). A picture once shown stays when a later one fails.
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
  // and sets up the join button; false when the download does not start, which then fails at once
  // unless an earlier download of the item still runs (that one answers).
  bool LoadData(const char* url, const char* localPath, int32_t gameType, int32_t matchId);
  // A picture that cannot even be asked for (its address or path does not fit): fails at once.
  void MissPicture();
  // The picture is shown: the item takes its size, the join button goes near its bottom.
  NEngine::TResult OnPictureFinish(const NEngine::CEventArgs& args);
  NEngine::TResult OnPictureFailed(const NEngine::CEventArgs& args);

  // Some picture of the item has been shown.
  bool HasPicture() const { return m_bHasPicture; }
  // The last picture asked for has been answered, shown or failed.
  bool IsAnswered() const { return m_bAnswered; }
  int32_t GetGameType() const { return m_nGameType; }
  int32_t GetMatchId() const { return m_nMatchId; }
  NEngine::CUrlImage& GetPicture() { return m_Picture; }
  NEngine::CButton& GetJoinButton() { return m_btnJoin; }

 private:
  int32_t m_nGameType = 0;
  int32_t m_nMatchId = 0;
  bool m_bHasPicture = false;
  bool m_bAnswered = false;
  NEngine::CButton m_btnJoin;
  NEngine::CUrlImage m_Picture;
};
