// A leaf element bound by name to one region of a texture (a node of the render manager's image
// map) that draws part or all of it through the sprite batch, clipped, stretched and turned.
//
// Image widgets derive from CDxImage and override its operations by slot, so the order of the
// virtual operations below is part of the interface. The node belongs to the render manager and
// lives until it releases everything; an image only points at it. A node may be registered before
// its texture exists (textures arrive from the loader threads): such an image has its size but
// draws nothing until the texture is there.
#pragma once

#include "engine/base/base_string.h"
#include "engine/elements/element.h"
#include "engine/resources/resource_node.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/kernel/types.h"

namespace NEngine {

// A rectangle of whole numbers: left, top, right, bottom.
class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
  LONG Width() const { return right - left; }
  LONG Height() const { return bottom - top; }
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const CRect& o) const { return !(*this == o); }
};

class CDxImage : public CDxElement {
 public:
  // Opaque white (drawn unmodulated), unbound, sizes zero, no name.
  CDxImage();
  ~CDxImage() override;
  CDxImage(const CDxImage& other);
  CDxImage& operator=(const CDxImage& other);

  // Draws the source rectangle at the element's position plus the region's offset, stretched to
  // the element's size; false when invisible, of colour 0, unbound or without a texture.
  bool RenderAt(CDxRenderManager* manager, SPoint at, const SRect& clip) override;

  // Deletes the image; false when its destructor throws.
  virtual bool Release();
  // The full size of the bound picture (kept from the last successful binding).
  virtual const SSize& GetResourceSize();
  // Draws only r (in the region's own coordinates) of the region and sizes the element by r;
  // nothing happens while unbound.
  virtual void SetCliperRect(const SRect& r);
  virtual const CRect& GetCliperRect() const;
  // Binds the node registered under name (pack/folder/item); false, unbound, when there is none.
  virtual bool LoadResource(const BaseString& name);
  virtual const BaseString& GetResourceName() const;
  // True while unbound or while the node has no texture.
  virtual bool IsNullImage();
  // LoadResource of the name formatted with printf rules.
  virtual bool Load(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // These three read GetResourceSize, so a class that overrides it changes them too.
  virtual const float& Width();
  virtual const float& Heigh();
  virtual const SSize& GetRealSize();
  // Scale = element size over clip size (1 for an empty clip), always written. Unless the image
  // is neither turned nor stretched, sets the sprite transform to the scaling and rotation around
  // point (keeping the old one in matrix) and returns true.
  virtual bool BeginRender(CDxRenderManager* manager, const SPoint& point, D3DXMATRIX& matrix, D3DXVECTOR2& scale);

  // The element's own turning alone, as every element has it.
  using CDxElement::BeginRender;

  const RECT& GetSourceRect() const { return m_rcSource; }
  SVeinNodeV2* GetNode() const { return m_pNode; }

 private:
  SSize m_ResSize;
  RECT m_rcSource;
  CRect m_rcCliper;
  BaseString m_strName;
  SVeinNodeV2* m_pNode;
};

}  // namespace NEngine
