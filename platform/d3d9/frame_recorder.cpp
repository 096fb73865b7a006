#include "platform/d3d9/frame_recorder.h"

#include <algorithm>
#include <cstring>

namespace qvwin::d3d9 {

FrameRecorder::FrameRecorder(std::unique_ptr<backend::Renderer> inner) : inner_(std::move(inner)) { StartFrame(); }

template <typename T>
void FrameRecorder::Put(const T& value) {
  PutBytes(&value, sizeof value);
}

void FrameRecorder::PutBytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  frame_.insert(frame_.end(), bytes, bytes + size);
}

void FrameRecorder::StartFrame() {
  frame_.clear();
  flushed_ = 0;
  coversAll_ = false;
  drew_ = false;
}

bool FrameRecorder::Rebuild(int width, int height) {
  StartFrame();
  last_.clear();
  haveLast_ = false;
  return inner_->Rebuild(width, height);
}

void FrameRecorder::SetClip(const backend::RenderRect* rect) {
  clipped_ = rect != nullptr;
  if (rect) clip_ = *rect;
  Put(rect ? Op::kClip : Op::kNoClip);
  if (rect) Put(*rect);
}

void FrameRecorder::NoteFill(const backend::RenderRect* rect) {
  if (drew_) return;
  const int width = BackBufferWidth(), height = BackBufferHeight();
  backend::RenderRect area = rect ? *rect : backend::RenderRect{0, 0, width, height};
  if (clipped_) {
    const int left = std::max(area.x, clip_.x), top = std::max(area.y, clip_.y);
    const int right = std::min(area.x + area.w, clip_.x + clip_.w);
    const int bottom = std::min(area.y + area.h, clip_.y + clip_.h);
    area = backend::RenderRect{left, top, right - left, bottom - top};
  }
  if (area.x <= 0 && area.y <= 0 && area.x + area.w >= width && area.y + area.h >= height) coversAll_ = true;
}

void FrameRecorder::Fill(const backend::RenderRect* rect, uint32_t argb) {
  NoteFill(rect);
  Put(rect ? Op::kFill : Op::kFillAll);
  if (rect) Put(*rect);
  Put(argb);
}

backend::RenderTexture* FrameRecorder::CreateTexture(int width, int height) {
  backend::RenderTexture* texture = inner_->CreateTexture(width, height);
  if (texture) stamps_[texture] = nextStamp_++;
  return texture;
}

bool FrameRecorder::UpdateTexture(backend::RenderTexture* texture, const backend::RenderRect& rect,
                                  const uint32_t* pixels, int pitchBytes) {
  // Drawing recorded before the upload must see the old pixels.
  Flush();
  stamps_[texture] = nextStamp_++;
  changedSinceLast_ = true;
  return inner_->UpdateTexture(texture, rect, pixels, pitchBytes);
}

void FrameRecorder::DestroyTexture(backend::RenderTexture* texture) {
  Flush();
  stamps_.erase(texture);
  changedSinceLast_ = true;
  inner_->DestroyTexture(texture);
}

void FrameRecorder::SetTextureLinear(backend::RenderTexture* texture, bool linear) {
  Flush();
  stamps_[texture] = nextStamp_++;
  changedSinceLast_ = true;
  inner_->SetTextureLinear(texture, linear);
}

void FrameRecorder::DrawTriangles(backend::RenderTexture* texture, const backend::RenderVertex* vertices,
                                  int vertexCount, const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  drew_ = true;
  Put(Op::kTriangles);
  Put(texture);
  Put(texture ? stamps_[texture] : uint64_t{0});
  Put(vertexCount);
  Put(indexCount);
  PutBytes(vertices, sizeof(backend::RenderVertex) * static_cast<size_t>(vertexCount));
  PutBytes(indices, sizeof(int) * static_cast<size_t>(indexCount));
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
  Put(op);
  Put(argb);
  Put(pointCount);
  PutBytes(xy, sizeof(float) * 2 * static_cast<size_t>(pointCount));
}

namespace {

// Reads the recorded values back in the order they were put.
class Reader {
 public:
  Reader(const std::vector<uint8_t>& bytes, size_t at) : bytes_(bytes), at_(at) {}
  bool More(size_t end) const { return at_ < end; }
  template <typename T>
  T Get() {
    T value;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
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

void FrameRecorder::Replay(size_t from, size_t to) {
  Reader in(frame_, from);
  while (in.More(to)) {
    const auto op = in.Get<Op>();
    switch (op) {
      case Op::kClip: {
        const auto rect = in.Get<backend::RenderRect>();
        inner_->SetClip(&rect);
        break;
      }
      case Op::kNoClip: inner_->SetClip(nullptr); break;
      case Op::kFill: {
        const auto rect = in.Get<backend::RenderRect>();
        inner_->Fill(&rect, in.Get<uint32_t>());
        break;
      }
      case Op::kFillAll: inner_->Fill(nullptr, in.Get<uint32_t>()); break;
      case Op::kTriangles: {
        auto* texture = in.Get<backend::RenderTexture*>();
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
  Replay(flushed_, frame_.size());
  flushed_ = frame_.size();
}

bool FrameRecorder::Present(const backend::RenderRect* source, const backend::RenderRect* dest) {
  // Where the frame is shown belongs to what is compared, not to what is drawn.
  const size_t drawing = frame_.size();
  Put(source != nullptr);
  if (source) Put(*source);
  Put(dest != nullptr);
  if (dest) Put(*dest);
  const bool redraw = inner_->TakeRedrawRequest();
  if (!redraw && haveLast_ && !changedSinceLast_ && coversAll_ && frame_ == last_) {
    ++skipped_;
    StartFrame();
    return true;
  }
  if (flushed_ < drawing) Replay(flushed_, drawing);
  const bool shown = inner_->Present(source, dest);
  last_.swap(frame_);
  haveLast_ = shown;
  changedSinceLast_ = false;
  ++presented_;
  StartFrame();
  return shown;
}

bool FrameRecorder::ReadBackBuffer(backend::Image* out) {
  Flush();
  return inner_->ReadBackBuffer(out);
}

}  // namespace qvwin::d3d9
