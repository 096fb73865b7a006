// The pet system's owner: reads data\pet.hdd, keeps the player's pets, holds the own pet and the
// views of up to seven other players' pets, plays their sounds from the pet folder's "hall.aud",
// picks what they say, points each view's bubble by its seat and fires "ControlEvt" when
// another player's pet is clicked. View number 0xFFFF is the own pet, 0 to 6 the other views.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/base_string.h"
#include "engine/base/safe_ptr_array.h"
#include "engine/elements/container.h"
#include "engine/elements/ui_root.h"
#include "expand/expand_records.h"
#include "expand/pets/extend_pet.h"
#include "expand/pets/normal_pet.h"
#include "expand/pets/pet_data_file.h"
#include "expand/pets/pet_sound.h"
#include "expand/pets/pet_speech.h"
#include "platform/win32/kernel/types.h"

enum enPetAction { PET_ACTION_NONE = 0 };
enum enTagSpeech { TAG_SPEECH_NONE = 0 };

class CPetControl : public NEngine::CDxContainer {
 public:
  static constexpr uint16_t kOwnPet = 0xFFFF;
  static constexpr int kViews = 7;
  static constexpr uint16_t kComeInAnimation = 14;

  CPetControl();
  ~CPetControl() override;
  CPetControl(const CPetControl&) = delete;
  CPetControl& operator=(const CPetControl&) = delete;

  // The scene root the views and the own pet's release go to; the engine's when none is given.
  void UseSceneRoot(NEngine::CUIRoot* root) { m_pRoot = root; }
  // Registers the pet folder's pictures and sounds and reads "%sdata\pet.hdd"; false when the
  // folder is empty or the file cannot be read or is refused.
  bool LoadConfigure(const char* folder, HWND window);
  bool InitConfigure(const char* folder, HWND window, bool);
  bool SoundDominate(int on);
  bool ViseTableTag(unsigned short seat, unsigned short count);
  bool IsContainPet(unsigned short id);
  unsigned short GetPetSerial() { return static_cast<unsigned short>(m_OwnPet.GetPetNumber()); }
  bool IntervenePet(tagPetOption* pet, const char* name, int show);
  bool OnLoadFinish();
  bool LoadToUserPet(unsigned short view, unsigned short pet, unsigned short seat);
  bool ShowCartoon(unsigned short view, bool show);
  bool ViseCartoon(unsigned short view, const SPoint& point);
  bool PlayCartoon(unsigned short view, unsigned short sequence);
  bool PlayCartoon(unsigned short view, unsigned short number, bool single, bool still);
  bool PlayCartoon(unsigned short, enPetAction) { return true; }
  bool TalkCartoon(unsigned short view, unsigned int entry);
  bool TalkCartoon(unsigned short, enTagSpeech) { return true; }
  bool ShowTagBrand(unsigned short view, bool show);
  bool ViseTagBrand(unsigned short view, bool style);
  bool ViseTagTitle(unsigned short view, const char* title);
  bool ViseTagPoint(unsigned short view, const SPoint& point);

  // A view's hit area clicked: "ControlEvt" with its seat and a speech entry of kind 5.
  NEngine::TResult OnMouseEvent(const NEngine::CEventArgs& args);
  // "SettingEvt" of the settings panel: the own pet becomes the pet chosen.
  NEngine::TResult OnAlterEvent(const NEngine::CEventArgs& args);
  // "ExtendRand" of the own pet: it says something of the kind asked.
  NEngine::TResult OnExtendAgcy(const NEngine::CEventArgs& args);

  CExtendPet& GetOwnPet() { return m_OwnPet; }
  CNormalPet& GetView(int n) { return m_Views[n]; }
  const PetDataFile& GetData() const { return *m_pFile; }
  const CPetSpeech& GetSpeech() const { return m_Speech; }
  const CPetSound& GetSound() const { return m_Sound; }
  uint16_t ReckonTrend(uint16_t seat) const;

 private:
  // The view of a number, null for numbers other than 0 to 6 and the own pet's.
  CNormalPet* ViewOf(unsigned short view);
  // Says text on the view with the anchor of the pet's display record.
  void SayOn(CNormalPet& view, uint16_t pet, const char* text);
  void FreePets();

  int32_t m_nSoundOn;
  CPetSound m_Sound;
  BaseString m_strFolder;
  CExtendPet m_OwnPet;
  CSafePtrArray<tagPetOption> m_PetList;
  uint16_t m_wOwnSeat;
  uint16_t m_wSeatCount;
  CPetSpeech m_Speech;
  std::unique_ptr<PetDataFile> m_pFile;
  CNormalPet m_Views[kViews];
  NEngine::CUIRoot* m_pRoot;
  bool m_bBuilt;
};
