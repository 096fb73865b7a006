/*
 * Carries out the pet controller's calls. It reads the pet folder and data file on each
 * InitConfigure, builds the views only once, and routes numbered view commands through ViewOf to
 * the own pet (0xFFFF) or to one of the seven views. Pets given to IntervenePet are kept as byte
 * copies from CSimpleMemoryManager and are released only in FreePets. Every speech goes through
 * SayOn, which places the bubble from the pet's display record. Bubble styles come from the seats
 * stored by ViseTableTag. LoadConfigure must succeed before anything is built, and the data it
 * reads backs every later lookup.
 */
#include "expand/pets/pet_control.h"

#include <cstdio>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "engine/render/dx_engine.h"
#include "expand/expand_events.h"

// Sound starts off. m_Sound reads m_nSoundOn through the pointer given here, so SoundDominate
// switches it later. Both seat fields start at 0xFFFF, for which ReckonTrend gives style 0 until
// ViseTableTag is called.
CPetControl::CPetControl()
    : m_nSoundOn(0),
      m_Sound(&m_nSoundOn),
      m_wOwnSeat(0xFFFF),
      m_wSeatCount(0xFFFF),
      m_pFile(std::make_unique<PetDataFile>()),
      m_pRoot(nullptr),
      m_bBuilt(false) {}

CPetControl::~CPetControl() {
  // Sounds stop before the views go. Each view and the own pet are then taken out of whatever
  // parent holds them, so no parent keeps a pointer to a member of this object.
  m_Sound.StopAll();
  for (CNormalPet& view : m_Views) {
    if (NEngine::CDxContainer* parent = view._GetParent()) parent->RemoveChild(&view);
  }
  // The own pet takes its command buttons from that parent as it goes.
  if (NEngine::CDxContainer* parent = m_OwnPet._GetParent()) parent->RemoveChild(&m_OwnPet);
  // FreePets releases the copies made by IntervenePet. RemoveAllChild then clears this container's
  // own children.
  FreePets();
  RemoveAllChild();
}

void CPetControl::FreePets() {
  for (int i = 0; i < m_PetList.GetSize(); ++i) CSimpleMemoryManager::Free(m_PetList[i]);
  m_PetList.RemoveAll();
}

bool CPetControl::LoadConfigure(const char* folder, HWND) {
  if (!folder || !*folder) return false;
  char petFolder[1024], path[1100];
  // folder is used as a prefix with no separator added, so it should end in one: "game\" gives
  // "game\data\pet". A prefix too long for 1024 bytes is refused, and path has room for each
  // suffix added below.
  if (std::snprintf(petFolder, sizeof petFolder, "%sdata\\pet", folder) >= static_cast<int>(sizeof petFolder))
    return false;
  std::snprintf(path, sizeof path, "%s\\hall.aud", petFolder);
  m_strFolder = path;
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) {
    // Loaded at once: the views take their pictures' sizes as they are built.
    std::snprintf(path, sizeof path, "%s\\hall", petFolder);
    // Both packs are registered only when an engine exists. AddSounds lists the sounds either way,
    // and plays happen later only if all 132 were listed.
    engine->LoadResource(path, NEngine::RES_SOUND_PACK, false);
    engine->LoadResource(petFolder, NEngine::RES_IMAGE_PACK, false);
  }
  m_Sound.AddSounds();
  std::snprintf(path, sizeof path, "%s.hdd", petFolder);
  // On a refused file nothing below runs, so the views and the speech counts keep what an earlier
  // successful call gave them.
  if (!pet_data::ReadFile(path, m_pFile.get())) return false;
  m_OwnPet.SetSequences(m_pFile->sequences, m_pFile->effects);
  m_OwnPet.SetTouches(m_pFile->wTouch);
  for (CNormalPet& view : m_Views) view.SetSequences(m_pFile->sequences, m_pFile->effects);
  // The counts by kind bound every later random speech pick for every pet.
  m_Speech.CountKinds(*m_pFile);
  return true;
}

bool CPetControl::InitConfigure(const char* folder, HWND window, bool) {
  // The data file is read again on every call, but m_bBuilt lets the views be built only once.
  if (!LoadConfigure(folder, window)) return false;
  if (m_bBuilt) return true;
  if (!m_pRoot) {
    // Without a root set by UseSceneRoot, the engine's root is taken if it is a CUIRoot. A null
    // root skips the agency level, but the views are still built.
    NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr();
    m_pRoot = engine ? dynamic_cast<NEngine::CUIRoot*>(engine->GetRoot()) : nullptr;
  }
  // The own pet goes into this control's parent, beside the control, and only if a parent exists
  // at this moment.
  if (NEngine::CDxContainer* parent = _GetParent()) parent->AddChild(&m_OwnPet);
  for (CNormalPet& view : m_Views) {
    view.InitNormalPet(&m_Sound);
    view._SetEnableMouse(true);
    // Views start hidden; LoadPet shows one when LoadToUserPet gives it a pet.
    view._SetVisiable(false);
    if (m_pRoot) m_pRoot->AddAgcyLevel(&view);
    // Every view reports clicks: the search below covers all seven.
    view.GetHitArea()._SetEnableMouse(true);
    view.GetHitArea().HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CPetControl::OnMouseEvent, this));
  }
  m_OwnPet.InitExtendPet(&m_Sound, m_pRoot);
  m_OwnPet.HookEvent(ExtendEvent::ExtendRand, NEngine::TCallBack(&CPetControl::OnExtendAgcy, this));
  _SetEnable(true);
  _SetEnableMouse(true);
  m_bBuilt = true;
  return true;
}

bool CPetControl::SoundDominate(int on) {
  m_nSoundOn = on;
  if (on == 0) m_Sound.StopAll();
  return true;
}

bool CPetControl::ViseTableTag(unsigned short seat, unsigned short count) {
  m_wOwnSeat = seat;
  m_wSeatCount = count;
  return true;
}

bool CPetControl::IsContainPet(unsigned short id) {
  for (int i = 0; i < m_PetList.GetSize(); ++i) {
    if (m_PetList[i]->wPetID == id) return true;
  }
  return false;
}

bool CPetControl::IntervenePet(tagPetOption* pet, const char*, int show) {
  // Only ids 0 to 5 are taken, each at most once. The copy is the raw bytes of tagPetOption and is
  // freed by FreePets.
  if (!pet || pet->wPetID >= PetDataFile::kPets || IsContainPet(pet->wPetID)) return false;
  auto* copy = static_cast<tagPetOption*>(CSimpleMemoryManager::Malloc(sizeof(tagPetOption)));
  if (!copy) return false;
  std::memcpy(copy, pet, sizeof *copy);
  m_PetList.Add(copy);
  if (show) {
    const uint16_t id = pet->wPetID;
    m_OwnPet.GivePet(id, m_pFile->display[id].fValue, m_pFile->frames[id]);
    // The own pet takes the pet but stays hidden until OnLoadFinish shows it.
    m_OwnPet._SetVisiable(false);
  }
  return true;
}

void CPetControl::SayOn(CNormalPet& view, uint16_t pet, const char* text) {
  if (!text || pet >= PetDataFile::kPets) return;
  const float* value = m_pFile->display[pet].fValue;
  NEngine::CDxImage& still = view.GetStill();
  // Values 8 and 9 offset the bubble from the still picture's position, and 10 and 11 pass
  // through. For example, a still at (100, 50) with values 20 and -30 anchors at (120, 20).
  view.SayText(text, SRect(still._GetX() + value[8], still._GetY() + value[9], value[10], value[11]));
}

bool CPetControl::OnLoadFinish() {
  // GetPetSerial casts the own pet's signed number, so any negative number becomes a large value
  // (-1 gives 0xFFFF) and fails the range check.
  const uint16_t pet = GetPetSerial();
  if (pet >= PetDataFile::kPets) return false;
  m_OwnPet._SetVisiable(true);
  // Animation 14 is the coming-in animation; entry 32 of the pet's table is its greeting.
  m_OwnPet.PlaySingle(kComeInAnimation, false);
  SayOn(m_OwnPet, pet, m_pFile->speeches[pet][PetDataFile::kGreeting].szText);
  return true;
}

uint16_t CPetControl::ReckonTrend(uint16_t seat) const {
  return CPetSpeech::ReckonTrend(*m_pFile, seat, m_wOwnSeat, m_wSeatCount);
}

bool CPetControl::LoadToUserPet(unsigned short view, unsigned short pet, unsigned short seat) {
  // Only views 0 to 6 are accepted; the own pet takes its pets through GivePet instead.
  if (pet >= PetDataFile::kPets || view >= kViews) return false;
  CNormalPet& shown = m_Views[view];
  if (!shown.LoadPet(pet, m_pFile->frames[pet], m_pFile->display[pet].fValue)) return false;
  shown.SetSeat(seat);
  // The seat is stored first so that a click on this view reports it. The bubble style depends on
  // this seat relative to the own seat.
  shown.GetBubble().SetStyle(ReckonTrend(seat));
  shown.PlaySingle(kComeInAnimation, false);
  return true;
}

CNormalPet* CPetControl::ViewOf(unsigned short view) {
  if (view == kOwnPet) return &m_OwnPet;
  return view < kViews ? &m_Views[view] : nullptr;
}

bool CPetControl::ShowCartoon(unsigned short view, bool show) {
  if (CNormalPet* shown = ViewOf(view)) shown->_SetVisiable(show);
  return true;
}

bool CPetControl::ViseCartoon(unsigned short view, const SPoint& point) {
  if (CNormalPet* shown = ViewOf(view)) shown->MoveTo(point);
  return true;
}

bool CPetControl::PlayCartoon(unsigned short view, unsigned short sequence) {
  CNormalPet* shown = ViewOf(view);
  // Sequences are numbered 1 to 16 here. Both the own pet and views 0 to 6 are reachable, and any
  // other view number gives false.
  if (!shown || sequence < 1 || sequence > PetDataFile::kSequences) return false;
  return shown->PlaySequence(sequence, false);
}

bool CPetControl::PlayCartoon(unsigned short view, unsigned short number, bool single, bool still) {
  // No range checks happen here: PlaySingle and PlaySequence refuse bad numbers themselves. The
  // call returns true whatever they did, and also when no view matches.
  if (CNormalPet* shown = ViewOf(view)) {
    if (single) {
      shown->PlaySingle(number, still);
    } else {
      shown->PlaySequence(number, still);
    }
  }
  return true;
}

bool CPetControl::TalkCartoon(unsigned short view, unsigned int entry) {
  // The text comes from the own pet's speech table, whichever view says it, and no chance roll is
  // made. An unknown view still returns true once the entry and the pet are in range.
  const uint16_t pet = GetPetSerial();
  if (entry >= PetDataFile::kSpeeches || pet >= PetDataFile::kPets) return false;
  CNormalPet* shown = ViewOf(view);
  if (!shown) return true;
  SayOn(*shown, pet, m_pFile->speeches[pet][entry].szText);
  return true;
}

bool CPetControl::ShowTagBrand(unsigned short view, bool show) {
  // The brand calls accept only views 0 to 6; the own pet cannot be addressed by them.
  if (view >= kViews) return false;
  m_Views[view].GetBrand()._SetVisiable(show);
  m_Views[view].GetBrandTitle()._SetVisiable(show);
  return true;
}

bool CPetControl::ViseTagBrand(unsigned short view, bool style) {
  if (view >= kViews) return false;
  m_Views[view].SetBrandStyle(style ? 1 : 0);
  return true;
}

bool CPetControl::ViseTagTitle(unsigned short view, const char* title) {
  if (view >= kViews) return false;
  m_Views[view].SetBrandTitle(title);
  return true;
}

bool CPetControl::ViseTagPoint(unsigned short view, const SPoint& point) {
  if (view >= kViews) return false;
  m_Views[view].PlaceBrand(point);
  return true;
}

NEngine::TResult CPetControl::OnMouseEvent(const NEngine::CEventArgs& args) {
  const auto* mouse = dynamic_cast<const NEngine::SMouseEvent*>(&args);
  // Anything other than a mouse event is consumed without effect.
  if (!mouse) return NEngine::TR_HANDLED;
  for (CNormalPet& view : m_Views) {
    if (mouse->m_pObject != &view.GetHitArea()) continue;
    // A view without a pet gives 0xFFFF, for which RandSpeechTag returns kNoEntry, so the event
    // still fires with the seat.
    const uint16_t pet = view.GetPetNumber() >= 0 ? static_cast<uint16_t>(view.GetPetNumber()) : 0xFFFF;
    CEventPet event(view.GetSeat(), m_Speech.RandSpeechTag(*m_pFile, pet, 5));
    FireEvent(CEventPet::ControlEvt, event);
    // Only the first view whose hit area was clicked reports.
    break;
  }
  return NEngine::TR_HANDLED;
}

NEngine::TResult CPetControl::OnAlterEvent(const NEngine::CEventArgs& args) {
  const auto* setting = dynamic_cast<const SettingEvent*>(&args);
  if (!setting) return NEngine::TR_HANDLED;
  const uint16_t pet = setting->m_wPet;
  // Choosing the pet already shown changes nothing. Otherwise the new pet comes in and says its
  // greeting.
  if (pet >= PetDataFile::kPets || pet == GetPetSerial()) return NEngine::TR_HANDLED;
  m_OwnPet.GivePet(pet, m_pFile->display[pet].fValue, m_pFile->frames[pet]);
  m_OwnPet.PlaySingle(kComeInAnimation, false);
  SayOn(m_OwnPet, pet, m_pFile->speeches[pet][PetDataFile::kGreeting].szText);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CPetControl::OnExtendAgcy(const NEngine::CEventArgs& args) {
  const auto* extend = dynamic_cast<const ExtendEvent*>(&args);
  if (!extend) return NEngine::TR_HANDLED;
  const uint16_t own = GetPetSerial();
  // The event names the pet whose table is searched. The text is said on the own pet at the anchor
  // from the own pet's display record. A null text, from a failed chance or an empty kind, makes
  // SayOn say nothing.
  SayOn(m_OwnPet, own, m_Speech.QuerySpeechTag(*m_pFile, extend->m_wPet, extend->m_wKind));
  return NEngine::TR_HANDLED;
}
