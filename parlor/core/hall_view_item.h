// The hall view (first version): the container every hall panel goes into, the operations the
// start-up chain and the global service object call, and the hall's exit window.
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/text.h"
#include "expand/global_sink.h"
#include "parlor/core/file_update.h"
#include "parlor/views/exit_extend.h"

class CAttemper;

class CHallViewItem : public NEngine::CDxContainer {
 public:
  // Creates the dispatcher, which knows the hall from then on.
  CHallViewItem();
  ~CHallViewItem() override;
  CHallViewItem(const CHallViewItem&) = delete;
  CHallViewItem& operator=(const CHallViewItem&) = delete;

  virtual bool InitHallView(uint8_t screenMode);
  virtual void ApplyScreenMode(uint8_t screenMode);
  // step 1 enters `mode`, 2 leaves it.
  virtual void ChangeViewMode(uint8_t mode, uint8_t step);
  // The server protocol and the Login channel; nothing is bound yet, true.
  virtual bool BindServerProtocol(const char* loginCaption);
  // The local link for the match hall; not opened yet, true.
  virtual bool StartLocalLink();
  // The nickname, the level and the experience figures of the tool strip.
  void UpdateLevelText(const tagLoginUser& user);

  CExitExtend& GetExitExtend() { return m_ExitExtend; }
  const BaseString& GetNickText() const { return m_txtNickName.GetText(); }
  uint8_t GetViewStep() const { return m_cbLastStep; }
  uint8_t GetViewModeShown() const { return m_cbLastMode; }

  // The account record received from Login (98 bytes), cleared once the figures are shown.
  unsigned char m_cbAccountRecord[98];

 private:
  CAttemper* m_pAttemper;
  CExitExtend m_ExitExtend;
  NEngine::CDxText m_txtNickName;
  NEngine::CDxText m_txtLevel;
  uint8_t m_cbLastMode = 0;
  uint8_t m_cbLastStep = 0;

  // Game modules (hall_file_update.cpp): the updater of missing and outdated game modules.
 public:
  CFileUpdate& GetFileUpdate() { return m_FileUpdate; }
  // Builds the updater, puts it in the UI root's top level and gives it the games list; the
  // hall's set-up calls it once.
  void InitModuleUpdater(const CGamesXml* gamesList);

 private:
  CFileUpdate m_FileUpdate;
};
