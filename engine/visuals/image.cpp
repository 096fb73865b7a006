/*
 * Binds an image element by name to one node of the render manager's image map, then draws that
 * node's region through the sprite batch. LoadResource finds the node, keeps its full size and
 * clips to the whole picture. SetCliperRect turns a clip given in region coordinates into a
 * texture source rectangle limited to the region, and sizes the element by the clip. At draw time,
 * RenderAt checks visibility, colour, node, texture and source. BeginRender then derives the
 * stretch from element size over clip size and, only when the image is stretched or turned,
 * replaces the sprite transform; RenderAt restores it afterwards.
 */
#include "engine/visuals/image.h"

#include <cstdarg>

#include "engine/base/truncate.h"
#include "engine/elements/element_device.h"
#include "engine/system/game_log.h"

namespace NEngine {

namespace {

constexpr DWORD kOpaqueWhite = 0xFFFFFFFFu;

// The lookup goes through the manager's virtual slot; the type check of the sanitizer is left out
// as for the manager's other fields, since the render system's type information lives in another
// module than a derived manager's.
__attribute__((no_sanitize("vptr"))) SVeinNodeV2* FindNode(const BaseString& name) {
  // Without a manager the lookup gives null, so LoadResource fails just as it does for an unknown
  // name.
  CDxRenderManager* manager = detail::RenderSystemManager();
  return manager ? manager->FindResource(name.c_str()) : nullptr;
}

}  // namespace

CDxImage::CDxImage() : CDxElement(DX_ELE_IMAGE), m_rcSource{0, 0, 0, 0}, m_pNode(nullptr) { SetColor(kOpaqueWhite); }

CDxImage::~CDxImage() = default;

CDxImage::CDxImage(const CDxImage& other)
    : CDxElement(other),
      m_ResSize(other.m_ResSize),
      m_rcSource(other.m_rcSource),
      m_rcCliper(other.m_rcCliper),
      m_strName(other.m_strName),
      m_pNode(other.m_pNode) {}

CDxImage& CDxImage::operator=(const CDxImage& other) {
  if (this == &other) return *this;
  CDxElement::operator=(other);
  m_ResSize = other.m_ResSize;
  m_rcSource = other.m_rcSource;
  m_rcCliper = other.m_rcCliper;
  m_strName = other.m_strName;
  m_pNode = other.m_pNode;
  return *this;
}

// delete this: the image must have been made with new, and the caller must drop the pointer once
// this returns true.
bool CDxImage::Release() {
  try {
    delete this;
  } catch (...) {
    return false;
  }
  return true;
}

const SSize& CDxImage::GetResourceSize() { return m_ResSize; }

void CDxImage::SetCliperRect(const SRect& r) {
  if (!m_pNode) return;
  const SVeinNodeV2& node = *m_pNode;
  // Example: a node at left 100, top 50, 64 wide and 32 high, with r = (10, 10, 80, 20). The
  // offset gives (110, 60, 180, 70), and the intersection gives the source (110, 60, 164, 70). The
  // clip stays (10, 10, 80, 20), so the element becomes 70 by 10.
  SRect region(node.m_fLeft, node.m_fTop, node.m_fLeft + node.m_fWidth, node.m_fTop + node.m_fHeight);
  SRect wanted = r;
  wanted.Offset(node.m_fLeft, node.m_fTop);
  SRect source = wanted.Intersect(region);
  m_rcSource = RECT{Truncate(source.left), Truncate(source.top), Truncate(source.right), Truncate(source.bottom)};
  m_rcCliper = CRect(Truncate(r.left), Truncate(r.top), Truncate(r.right), Truncate(r.bottom));
  // The element is sized by the clip asked for, even where it reaches beyond the region.
  _SetSize(SSize(static_cast<float>(static_cast<double>(m_rcCliper.right) - m_rcCliper.left),
                 static_cast<float>(static_cast<double>(m_rcCliper.bottom) - m_rcCliper.top)));
}

const CRect& CDxImage::GetCliperRect() const { return m_rcCliper; }

bool CDxImage::LoadResource(const BaseString& name) {
  // The name is stored and the node cleared first, so a failed lookup leaves the image unbound.
  // Its resource size, clip and source keep the values of the last binding.
  m_strName = name;
  m_pNode = nullptr;
  SVeinNodeV2* node = FindNode(name);
  if (!node) return false;
  m_pNode = node;
  m_ResSize = SSize(node->m_fFullWidth, node->m_fFullHeight);
  // Clipping to the full picture sets the source to the region and the element size to the
  // picture's full size.
  SetCliperRect(SRect(0, 0, node->m_fFullWidth, node->m_fFullHeight));
  return true;
}

const BaseString& CDxImage::GetResourceName() const { return m_strName; }

bool CDxImage::IsNullImage() { return !m_pNode || !m_pNode->m_pTexture; }

bool CDxImage::Load(const char* format, ...) {
  if (!format) return false;
  va_list arguments;
  va_start(arguments, format);
  BaseString name = detail::FormatLogText(format, arguments);
  va_end(arguments);
  return LoadResource(name);
}

const float& CDxImage::Width() { return GetResourceSize().width; }

const float& CDxImage::Heigh() { return GetResourceSize().height; }

const SSize& CDxImage::GetRealSize() { return GetResourceSize(); }

bool CDxImage::BeginRender(CDxRenderManager* manager, const SPoint& point, D3DXMATRIX& matrix, D3DXVECTOR2& scale) {
  LONG clipWidth = m_rcCliper.right - m_rcCliper.left;
  LONG clipHeight = m_rcCliper.bottom - m_rcCliper.top;
  scale.x = clipWidth != 0 ? _GetWidth() / static_cast<float>(clipWidth) : 1.0f;
  scale.y = clipHeight != 0 ? _GetHeight() / static_cast<float>(clipHeight) : 1.0f;
  float rotation = _GetRot().GetRadian();
  // When there is no turn and no stretch, the transform is left alone and matrix is not written.
  // That is why RenderAt restores only when this returned true.
  if (rotation == 0 && scale.x == 1.0f && scale.y == 1.0f) return false;
  ID3DXSprite* sprite = detail::SpriteOf(manager);
  if (!sprite) return false;
  D3DXVECTOR2 centre(point.x, point.y);
  D3DXVECTOR2 axis(point.x + _GetAxisX(), point.y + _GetAxisY());
  D3DXMATRIX transform;
  // The scaling is centred on point and the rotation turns around point plus the element's axis.
  // Multiplying by the old transform keeps any outer transform in effect.
  D3DXMatrixTransformation2D(&transform, &centre, 0, &scale, rotation != 0 ? &axis : nullptr, rotation, nullptr);
  sprite->GetTransform(&matrix);
  D3DXMATRIX combined;
  D3DXMatrixMultiply(&combined, &transform, &matrix);
  sprite->SetTransform(&combined);
  return true;
}

bool CDxImage::RenderAt(CDxRenderManager* manager, SPoint point, const SRect&) {
  if (!_GetVisiable() || GetColor() == 0) return false;
  if (!m_pNode || !m_pNode->m_pTexture) return false;
  ID3DXSprite* sprite = detail::SpriteOf(manager);
  if (!sprite) return false;
  // A clip that misses the region leaves an empty or inverted source: nothing to draw.
  if (m_rcSource.right <= m_rcSource.left || m_rcSource.bottom <= m_rcSource.top) return false;
  SPoint pos = point + _GetPos();
  D3DXMATRIX saved;
  D3DXVECTOR2 scale(1.0f, 1.0f);
  bool began = BeginRender(manager, pos, saved, scale);
  // The region's offset is scaled by the same stretch, so the picture stays placed in proportion
  // inside the element.
  D3DXVECTOR3 position(m_pNode->m_fOffsetX * scale.x + pos.x, m_pNode->m_fOffsetY * scale.y + pos.y, 0);
  sprite->Draw(m_pNode->m_pTexture, &m_rcSource, nullptr, &position, GetColor());
  if (began) EndRender(manager, saved);
  return true;
}

}  // namespace NEngine
