/*
 * Keeps one button's slot names and frame counts, and drives that button's cartoons in a shared
 * manager, where slot i is cartoon id base + i. AddCartoons must run first, since it stores the
 * base id that SetEvtRects, ShowOnlyCartoon, ShowStill and EnableSlots add slot numbers to. Each
 * show call that goes through hides the other present slots and remembers the slot and frame it
 * showed.
 */
#include "parlor/views/strips/cartoon_item.h"

#include <cstdio>

#include "expand/picture_loading.h"
#include "parlor/app/common/bounded_text.h"
#include "parlor/views/view_support.h"

namespace {

constexpr int kFrameInterval = 120;
}  // namespace

CCartoonItem::CCartoonItem(CCartoonManger* manager, const char* const names[kSlots], const uint8_t frames[kSlots])
    : m_pManager(manager) {
  for (int slot = 0; slot < kSlots; ++slot) {
    m_cbFrames[slot] = frames[slot];
    // A null name is copied as empty, so both leave the slot absent and no call ever touches it.
    parlor::CopyBounded(m_szNames[slot], names[slot] ? names[slot] : "");
    m_bPresent[slot] = m_szNames[slot][0] != '\0';
  }
}

CCartoonItem::~CCartoonItem() = default;

bool CCartoonItem::AddCartoons(const char* folder, const SRect& rect, uint8_t baseId, int total) {
  m_cbBaseId = baseId;
  bool all = true;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (!m_bPresent[slot] || !m_pManager) continue;
    char path[260];
    const int written = std::snprintf(path, sizeof path, "%s\\%s", folder, m_szNames[slot]);
    // A path that does not fit the 260-byte buffer, or an encoding error, skips the slot and makes
    // the result false; the other slots are still added.
    if (written < 0 || static_cast<size_t>(written) >= sizeof path) {
      all = false;
      continue;
    }
    // The manager finds a cartoon's frames among the loaded pictures.
    lobby_view::PreloadFrames(path);
    // The call stands before && all so that every slot is still added after an earlier one failed.
    // Example: base id 40 gives slot 3 the id 43.
    all = m_pManager->AddCartoon(path, static_cast<unsigned short>(baseId + slot), rect, m_cbFrames[slot],
                                 kFrameInterval, total) && all;
  }
  return all;
}

void CCartoonItem::SetEvtRects(const SRect& rect) {
  // Uses the base id kept by AddCartoons; before that call the ids count from 0.
  for (int slot = 0; slot < kSlots; ++slot) {
    if (m_bPresent[slot] && m_pManager) m_pManager->SetEvtRect(static_cast<unsigned short>(m_cbBaseId + slot), rect);
  }
}

void CCartoonItem::ShowOnlyCartoon(int slot) {
  if (!HasSlot(slot) || !m_pManager) return;
  for (int other = 0; other < kSlots; ++other) {
    if (other != slot && m_bPresent[other]) m_pManager->SetVisbale(static_cast<unsigned short>(m_cbBaseId + other), false);
  }
  m_pManager->ShowCartoon(static_cast<unsigned short>(m_cbBaseId + slot), -1, -1);
  m_nShownSlot = slot;
  m_nShownFrame = kPlaying;
}

void CCartoonItem::ShowStill(int frame, int slot) {
  if (!HasSlot(slot) || !m_pManager) return;
  for (int other = 0; other < kSlots; ++other) {
    if (other != slot && m_bPresent[other]) m_pManager->SetVisbale(static_cast<unsigned short>(m_cbBaseId + other), false);
  }
  // Showing the still stops the slot's animation, which tells its completion; what is shown
  // last is this still, whatever that completion's handler showed.
  m_pManager->ShowCartoonImg(static_cast<unsigned short>(m_cbBaseId + slot), static_cast<unsigned short>(frame));
  m_nShownSlot = slot;
  m_nShownFrame = frame;
}

void CCartoonItem::EnableSlots(int first, int last, bool enable) {
  // first and last are slot numbers, not ids; slots outside 0 to 4 or without a name are skipped.
  for (int slot = first; slot <= last; ++slot) {
    if (HasSlot(slot) && m_pManager) m_pManager->SetEnable(static_cast<unsigned short>(m_cbBaseId + slot), enable);
  }
}
