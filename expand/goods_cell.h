// One of the shop's twelve goods cells: a frame, an icon from the pet or prop icon strip, a name
// and a price, placed in a grid of three columns and four rows.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"

struct GoodsCell {
  enum : int16_t { KIND_EMPTY = -1, KIND_PROP = 1, KIND_PET = 2 };
  static constexpr float kWidth = 154, kHeight = 59;
  static constexpr int kColumns = 3;

  // Adds the four elements to the shop and places them for cell index (0 to 11).
  void Init(NEngine::CDxContainer& shop, int index);
  void Show(bool show);
  // Icon frame index of the strip "QV\icon_ex\pet.png" (pets) or "QV\icon_ex\pprop_b.png".
  void SetIcon(int16_t kind, uint16_t index);
  // The frame's look: 0 at rest, 1 under the mouse.
  void SetLook(int look);
  void Clear();

  int16_t id = -1;
  int16_t kind = KIND_EMPTY;
  int32_t price = 0;
  NEngine::CDxImage frame;
  NEngine::CDxImage icon;
  NEngine::CDxText name;
  NEngine::CDxText priceText;
};
