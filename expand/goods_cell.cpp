/*
 * Builds and updates one shop cell. Init adds the four elements to the shop and places them by
 * grid index. SetIcon and SetLook pick a frame by clipping a strip. Clear empties the record and
 * hides the cell.
 */
#include "expand/goods_cell.h"

#include "expand/picture_loading.h"

namespace {

const DWORD kTextColour = 0xFFB4C8C8u;  // (255, 180, 200, 200)
constexpr float kIconSize = 42;

void InitText(NEngine::CDxText& text, const SPoint& at) {
  text._SetPos(at);
  text._SetSize(SSize(90, 12));
  text.SetColor(kTextColour);
  text.SetAlignVertical(NEngine::ALIGN_TOP);
  text.SetAlignHorizontal(NEngine::ALIGN_CENTER);
}

}  // namespace

void GoodsCell::Init(NEngine::CDxContainer& shop, int index) {
  NEngine::CDxElement* parts[] = {&frame, &icon, &name, &priceText};
  for (NEngine::CDxElement* part : parts) shop.AddChild(part);
  // Example: index 4 is column 1, row 1, so the frame sits at (167, 120).
  const float x = 13 + kWidth * (index % kColumns), y = 61 + kHeight * (index / kColumns);
  LoadPictureInto(frame, "QV\\module\\tmp.png");
  frame.SetCliperRect(SRect(0, 0, kWidth, kHeight));
  frame._SetPos(SPoint(x, y));
  icon._SetPos(SPoint(x + 7, y + 8));
  InitText(name, SPoint(x + 55, y + 14));
  InitText(priceText, SPoint(x + 55, y + 38));
  for (const char* strip : {"QV\\icon_ex\\pet.png", "QV\\icon_ex\\pprop_b.png"}) PreloadPicture(strip);
}

void GoodsCell::Show(bool show) {
  NEngine::CDxElement* parts[] = {&frame, &icon, &name, &priceText};
  for (NEngine::CDxElement* part : parts) part->_SetVisiable(show);
}

void GoodsCell::SetIcon(int16_t newKind, uint16_t index) {
  icon.LoadResource(newKind == KIND_PET ? "QV\\icon_ex\\pet.png" : "QV\\icon_ex\\pprop_b.png");
  // Each icon is a 42-pixel square, so index 3 clips x from 126 to 168.
  icon.SetCliperRect(SRect(kIconSize * index, 0, kIconSize * index + kIconSize, kIconSize));
}

// Look 1 clips x from 154 to 308 of the frame picture.
void GoodsCell::SetLook(int look) { frame.SetCliperRect(SRect(kWidth * look, 0, kWidth * look + kWidth, kHeight)); }

void GoodsCell::Clear() {
  id = -1;
  kind = KIND_EMPTY;
  price = 0;
  Show(false);
  SetLook(0);
}
