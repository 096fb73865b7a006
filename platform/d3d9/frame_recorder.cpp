/*
 * Records each frame's drawing commands as a byte stream in front of an inner renderer, so that at
 * Present the frame can be compared with the last one shown and only the changed band redrawn.
 * Fills, triangles, lines and points append an opcode with their arguments to frame_ and note in
 * drawn_ the byte span and visible area each may touch; clip changes are recorded too. Texture
 * uploads, filter changes, destruction and back-buffer reads first Flush, replaying what is
 * pending so it sees the texture state it was recorded against. A per-texture stamp makes recorded
 * bytes differ whenever a texture has changed. After Present the frame is kept as the last one and
 * a new frame begins.
 */
#include "platform/d3d9/frame_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qvwin::d3d9 {
namespace {

// A zero or negative width or height is empty, which covers what Intersect returns when rectangles
// do not overlap.
bool IsEmpty(const backend::RenderRect& r) { return r.w <= 0 || r.h <= 0; }

// For example, {0,0,10,10} and {5,5,10,10} give {5,5,5,5}.
backend::RenderRect Intersect(const backend::RenderRect& a, const backend::RenderRect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  if (right <= left || bottom <= top) return backend::RenderRect{};
  return backend::RenderRect{left, top, right - left, bottom - top};
}

// The result is the bounding box, which may include pixels in neither rectangle.
backend::RenderRect Union(const backend::RenderRect& a, const backend::RenderRect& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
  return backend::RenderRect{left, top, right - left, bottom - top};
}

// The pixels a shape within these extremes may touch; unbounded when a coordinate is not a
// number. Triangles fill the pixels whose centres they cover, or, when the toolkit copies an
// upright rectangle, its corners cut to whole pixels: either way within [floor(min), ceil(max)).
// Lines and points may light the pixel on either side of a coordinate.
class Extent {
 public:
  // Strokes widen the bounds by one pixel on each side.
  explicit Extent(bool strokes) : margin_(strokes ? 1 : 0) {}
  void Add(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
      unbounded_ = true;
      return;
    }
    minX_ = std::min(minX_, x), minY_ = std::min(minY_, y);
    maxX_ = std::max(maxX_, x), maxY_ = std::max(maxY_, y);
  }
  backend::RenderRect Rect() const {
    // Coordinates are clamped to a million so the float-to-int conversions stay in range.
    constexpr float kFar = 1e6f;
    if (unbounded_) return backend::RenderRect{-1000000, -1000000, 2000000, 2000000};
    // With no finite point added, min stays above max and the extent is empty.
    if (minX_ > maxX_) return backend::RenderRect{};
    auto low = [&](float v) { return static_cast<int>(std::floor(std::clamp(v, -kFar, kFar))) - margin_; };
    auto high = [&](float v) {
      const float cut = std::clamp(v, -kFar, kFar);
      // For example, a triangle reaching x 10.0 ends at 10, while a line from x 2.0 to 10.0 spans
      // 1 to 12.
      return margin_ ? static_cast<int>(std::floor(cut)) + 1 + margin_ : static_cast<int>(std::ceil(cut));
    };
    const int left = low(minX_), top = low(minY_);
    return backend::RenderRect{left, top, high(maxX_) - left, high(maxY_) - top};
  }

 private:
  int margin_;
  float minX_ = INFINITY, minY_ = INFINITY, maxX_ = -INFINITY, maxY_ = -INFINITY;
  bool unbounded_ = false;
};

}  // namespace

// Starting a frame here records the initial clip state as the frame's starting clip.
FrameRecorder::FrameRecorder(std::unique_ptr<backend::Renderer> inner) : inner_(std::move(inner)) { StartFrame(); }

template <typename T>
void FrameRecorder::Put(const T& value) {
  PutBytes(&value, sizeof value);
}

// Values are stored as raw bytes with no padding or alignment; Reader reads them back in the same
// order.
void FrameRecorder::PutBytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  frame_.insert(frame_.end(), bytes, bytes + size);
}

void FrameRecorder::StartFrame() {
  frame_.clear();
  drawn_.clear();
  flushed_ = 0;
  coversAll_ = false;
  drew_ = false;
  // The clip in force when the frame starts is saved so a partial replay from byte 0 can restore
  // it first.
  startClipped_ = clipped_;
  startClip_ = clip_;
}

// Swapping hands the old last buffers to the current frame, which StartFrame then clears, keeping
// their capacity.
void FrameRecorder::KeepAsLast() {
  last_.swap(frame_);
  lastDrawn_.swap(drawn_);
}

// Both frames are discarded and haveLast_ cleared, so the next Present draws the whole buffer.
bool FrameRecorder::Rebuild(int width, int height) {
  StartFrame();
  last_.clear();
  lastDrawn_.clear();
  haveLast_ = false;
  return inner_->Rebuild(width, height);
}

backend::RenderRect FrameRecorder::Visible(const backend::RenderRect& rect) const {
  backend::RenderRect area = Intersect(rect, backend::RenderRect{0, 0, BackBufferWidth(), BackBufferHeight()});
  return clipped_ ? Intersect(area, clip_) : area;
}

// Entries are appended in recording order, so their begin offsets increase, which Replay's scan
// relies on.
void FrameRecorder::NoteDrawn(size_t begin, const backend::RenderRect& area) {
  drawn_.push_back(Drawn{begin, frame_.size(), Visible(area)});
}

// The clip is tracked now for Visible and NoteFill, and recorded for replay.
void FrameRecorder::SetClip(const backend::RenderRect* rect) {
  clipped_ = rect != nullptr;
  if (rect) clip_ = *rect;
  Put(rect ? Op::kClip : Op::kNoClip);
  if (rect) Put(*rect);
}

// coversAll_ is set only by a fill recorded before any other drawing that reaches the whole
// buffer, so the frame does not depend on what the buffer held before.
void FrameRecorder::NoteFill(const backend::RenderRect* rect) {
  if (drew_) return;
  const int width = BackBufferWidth(), height = BackBufferHeight();
  backend::RenderRect area = rect ? *rect : backend::RenderRect{0, 0, width, height};
  if (clipped_) {
    const int left = std::max(area.x, clip_.x), top = std::max(area.y, clip_.y);
    const int right = std::min(area.x + area.w, clip_.x + clip_.w);
    const int bottom = std::min(area.y + area.h, clip_.y + clip_.h);
    // Unlike Intersect this may give a negative size, which then fails the cover test below.
    area = backend::RenderRect{left, top, right - left, bottom - top};
  }
  // For example, a full fill of an 800 by 600 buffer under a clip {0,0,400,600} does not cover it.
  if (area.x <= 0 && area.y <= 0 && area.x + area.w >= width && area.y + area.h >= height) coversAll_ = true;
}

void FrameRecorder::Fill(const backend::RenderRect* rect, uint32_t argb) {
  NoteFill(rect);
  const size_t begin = frame_.size();
  Put(rect ? Op::kFill : Op::kFillAll);
  if (rect) Put(*rect);
  Put(argb);
  NoteDrawn(begin, rect ? *rect : backend::RenderRect{0, 0, BackBufferWidth(), BackBufferHeight()});
}

backend::RenderTexture* FrameRecorder::CreateTexture(int width, int height) {
  backend::RenderTexture* texture = inner_->CreateTexture(width, height);
  // A new stamp on creation and on every change, recorded with each draw, makes a draw after a
  // texture change compare unequal to the last frame's.
  if (texture) stamps_[texture] = nextStamp_++;
  return texture;
}

bool FrameRecorder::UpdateTexture(backend::RenderTexture* texture, const backend::RenderRect& rect,
                                  const uint32_t* pixels, int pitchBytes) {
  // Drawing recorded before the upload must see the old pixels.
  Flush();
  stamps_[texture] = nextStamp_++;
  return inner_->UpdateTexture(texture, rect, pixels, pitchBytes);
}

void FrameRecorder::DestroyTexture(backend::RenderTexture* texture) {
  // Draws recorded with this texture are replayed while it still exists.
  Flush();
  stamps_.erase(texture);
  inner_->DestroyTexture(texture);
}

void FrameRecorder::SetTextureLinear(backend::RenderTexture* texture, bool linear) {
  Flush();
  stamps_[texture] = nextStamp_++;
  inner_->SetTextureLinear(texture, linear);
}

void FrameRecorder::DrawTriangles(backend::RenderTexture* texture, const backend::RenderVertex* vertices,
                                  int vertexCount, const int* indices, int indexCount) {
  // Empty draws record nothing and do not count as drawing, so a later fill can still cover the
  // buffer.
  if (vertexCount <= 0 || indexCount <= 0) return;
  drew_ = true;
  const size_t begin = frame_.size();
  Extent extent(false);
  for (int i = 0; i < vertexCount; ++i) extent.Add(vertices[i].x, vertices[i].y);
  Put(Op::kTriangles);
  Put(texture);
  Put(texture ? stamps_[texture] : uint64_t{0});
  Put(vertexCount);
  Put(indexCount);
  PutBytes(vertices, sizeof(backend::RenderVertex) * static_cast<size_t>(vertexCount));
  PutBytes(indices, sizeof(int) * static_cast<size_t>(indexCount));
  NoteDrawn(begin, extent.Rect());
}

void FrameRecorder::DrawLines(const float* xy, int pointCount, uint32_t argb) {
  RecordPoints(Op::kLines, xy, pointCount, argb);
}

void FrameRecorder::DrawPoints(const float* xy, int pointCount, uint32_t argb) {
  RecordPoints(Op::kPoints, xy, pointCount, argb);
}

void FrameRecorder::RecordPoints(Op op, const float* xy, int pointCount, uint32_t argb) {
  if (pointCount <= 0) return;
  drew_ = true;
  const size_t begin = frame_.size();
  Extent extent(true);
  // The coordinates come as x,y pairs, two floats per point.
  for (int i = 0; i < pointCount; ++i) extent.Add(xy[2 * i], xy[2 * i + 1]);
  Put(op);
  Put(argb);
  Put(pointCount);
  PutBytes(xy, sizeof(float) * 2 * static_cast<size_t>(pointCount));
  NoteDrawn(begin, extent.Rect());
}

namespace {

// Reads the recorded values back in the order they were put.
class Reader {
 public:
  // Get copies with memcpy, so values at unaligned offsets read correctly.
  Reader(const std::vector<uint8_t>& bytes, size_t at) : bytes_(bytes), at_(at) {}
  bool More(size_t end) const { return at_ < end; }
  template <typename T>
  T Get() {
    T value;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  size_t At() const { return at_; }
  void Skip(size_t size) { at_ += size; }
  // The next `size` bytes, in place.
  const uint8_t* Bytes(size_t size) {
    const uint8_t* first = bytes_.data() + at_;
    at_ += size;
    return first;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_;
};

}  // namespace

void FrameRecorder::Replay(size_t from, size_t to, const backend::RenderRect* part) {
  Reader in(frame_, from);
  // Within a part, every clip is cut to it, and commands that touch none of it are passed over.
  auto clipTo = [&](const backend::RenderRect* rect) {
    // Without a part clips pass through unchanged; with one, no clip becomes the part itself.
    if (!part) return inner_->SetClip(rect);
    const backend::RenderRect cut = rect ? Intersect(*rect, *part) : *part;
    inner_->SetClip(&cut);
  };
  // A partial replay begins with the clip the frame started with, cut to the part.
  if (part) clipTo(startClipped_ ? &startClip_ : nullptr);
  size_t next = 0;  // the next drawing command's entry in drawn_
  while (in.More(to)) {
    const size_t at = in.At();
    while (part && next < drawn_.size() && drawn_[next].begin < at) ++next;
    // A drawing command whose visible area misses the part is skipped by its recorded byte length
    // without being decoded.
    if (part && next < drawn_.size() && drawn_[next].begin == at && IsEmpty(Intersect(drawn_[next].area, *part))) {
      in.Skip(drawn_[next].end - at);
      continue;
    }
    const auto op = in.Get<Op>();
    switch (op) {
      case Op::kClip: {
        const auto rect = in.Get<backend::RenderRect>();
        clipTo(&rect);
        break;
      }
      case Op::kNoClip: clipTo(nullptr); break;
      case Op::kFill: {
        const auto rect = in.Get<backend::RenderRect>();
        inner_->Fill(&rect, in.Get<uint32_t>());
        break;
      }
      // A whole-buffer fill is limited to the part when one is given.
      case Op::kFillAll: inner_->Fill(part, in.Get<uint32_t>()); break;
      case Op::kTriangles: {
        auto* texture = in.Get<backend::RenderTexture*>();
        // The stamp serves only frame comparison and is not passed on.
        in.Get<uint64_t>();
        const int vertexCount = in.Get<int>();
        const int indexCount = in.Get<int>();
        // The vertices and indices were copied in as bytes; copy them out aligned, into buffers
        // kept from frame to frame.
        vertices_.resize(static_cast<size_t>(vertexCount));
        std::memcpy(vertices_.data(), in.Bytes(vertices_.size() * sizeof(backend::RenderVertex)),
                    vertices_.size() * sizeof(backend::RenderVertex));
        indices_.resize(static_cast<size_t>(indexCount));
        std::memcpy(indices_.data(), in.Bytes(indices_.size() * sizeof(int)), indices_.size() * sizeof(int));
        inner_->DrawTriangles(texture, vertices_.data(), vertexCount, indices_.data(), indexCount);
        break;
      }
      case Op::kLines:
      case Op::kPoints: {
        const bool lines = op == Op::kLines;
        const auto argb = in.Get<uint32_t>();
        const int pointCount = in.Get<int>();
        points_.resize(2 * static_cast<size_t>(pointCount));
        std::memcpy(points_.data(), in.Bytes(points_.size() * sizeof(float)), points_.size() * sizeof(float));
        if (lines) {
          inner_->DrawLines(points_.data(), pointCount, argb);
        } else {
          inner_->DrawPoints(points_.data(), pointCount, argb);
        }
        break;
      }
    }
  }
}

void FrameRecorder::Flush() {
  if (flushed_ == frame_.size()) return;
  // Flushed commands replay without a part, exactly as recorded.
  Replay(flushed_, frame_.size());
  flushed_ = frame_.size();
}

// Equal bytes and equal visible areas; the areas matter because the clip may differ.
bool FrameRecorder::SameDrawn(const Drawn& now, const Drawn& before) const {
  const size_t size = now.end - now.begin;
  return size == before.end - before.begin && now.area.x == before.area.x && now.area.y == before.area.y &&
         now.area.w == before.area.w && now.area.h == before.area.h &&
         std::memcmp(frame_.data() + now.begin, last_.data() + before.begin, size) == 0;
}

// The band covers the areas of both frames' differing middle commands, so anything drawn last time
// and now missing is repainted too. For example, with five commands each and only the third
// different, same and sameEnd are 2 and the band unites drawn_[2] with lastDrawn_[2].
backend::RenderRect FrameRecorder::ChangedBand() const {
  const size_t count = drawn_.size(), lastCount = lastDrawn_.size();
  size_t same = 0;  // commands the two frames begin with
  while (same < count && same < lastCount && SameDrawn(drawn_[same], lastDrawn_[same])) ++same;
  size_t sameEnd = 0;  // and end with
  // The suffix count stops before the shared prefix, so no command is counted twice.
  while (sameEnd < count - same && sameEnd < lastCount - same &&
         SameDrawn(drawn_[count - 1 - sameEnd], lastDrawn_[lastCount - 1 - sameEnd])) {
    ++sameEnd;
  }
  backend::RenderRect band;
  for (size_t i = same; i < count - sameEnd; ++i) band = Union(band, drawn_[i].area);
  for (size_t i = same; i < lastCount - sameEnd; ++i) band = Union(band, lastDrawn_[i].area);
  return band;
}

bool FrameRecorder::Present(const backend::RenderRect* source, const backend::RenderRect* dest) {
  // Where the frame is shown belongs to what is compared, not to what is drawn.
  const size_t drawing = frame_.size();
  // The showing rectangles follow the last drawing command, so the tail comparison below includes
  // them.
  Put(source != nullptr);
  if (source) Put(*source);
  Put(dest != nullptr);
  if (dest) Put(*dest);
  // A redraw request from the renderer forces the whole buffer.
  const bool redraw = inner_->TakeRedrawRequest();
  const backend::RenderRect whole{0, 0, BackBufferWidth(), BackBufferHeight()};
  backend::RenderRect band = whole;
  // A band needs the last frame whole in the back buffer, nothing of this one drawn yet, and the
  // same clips and showing after the last drawing command.
  if (!redraw && haveLast_ && coversAll_ && flushed_ == 0 && !drawn_.empty() && !lastDrawn_.empty() &&
      std::equal(frame_.begin() + static_cast<std::ptrdiff_t>(drawn_.back().end), frame_.end(),
                 last_.begin() + static_cast<std::ptrdiff_t>(lastDrawn_.back().end), last_.end())) {
    band = ChangedBand();
    if (IsEmpty(band)) {
      // Not a pixel changed (or only outside the buffer and the clips): nothing to draw or show.
      ++skipped_;
      // A skipped frame still becomes the last one for the next comparison, and haveLast_ keeps
      // its value.
      KeepAsLast();
      StartFrame();
      return true;
    }
    // A band of more than half the buffer is drawn whole: clipping would save little.
    if (2 * static_cast<int64_t>(band.w) * band.h > static_cast<int64_t>(whole.w) * whole.h) band = whole;
  }
  const bool partial = band.x != whole.x || band.y != whole.y || band.w != whole.w || band.h != whole.h;
  bool shown;
  if (partial) {
    // flushed_ is 0 here, so the whole recording replays from byte 0, clipped to the band.
    Replay(0, drawing, &band);
    // The renderer's clip returns to the one the frame ended with, as a whole replay leaves it.
    inner_->SetClip(clipped_ ? &clip_ : nullptr);
    shown = inner_->PresentPart(source, dest, &band);
  } else {
    // Only commands not already flushed are replayed.
    if (flushed_ < drawing) Replay(flushed_, drawing);
    shown = inner_->Present(source, dest);
  }
  KeepAsLast();
  // A failed present leaves no trusted last frame, so the next frame is drawn whole.
  haveLast_ = shown;
  presentedArea_ = band;
  ++presented_;
  StartFrame();
  return shown;
}

bool FrameRecorder::ReadBackBuffer(backend::Image* out) {
  // Pending drawing reaches the buffer before it is read; flushed_ then becomes nonzero, so this
  // frame presents whole.
  Flush();
  return inner_->ReadBackBuffer(out);
}

}  // namespace qvwin::d3d9
