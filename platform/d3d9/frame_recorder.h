// A renderer in front of the device's backend renderer that holds each frame's drawing as a list
// and hands it on only when it differs from the frame shown last: a static screen is neither
// rasterised nor presented again. Internal to the platform layer.
//
// A frame may be skipped only when its list equals the last presented one and begins by filling
// the whole back buffer (so drawing it again would give the same pixels whatever the buffer
// held), nothing the list uses changed since (texture contents, sampling), and the window did not
// ask for its picture again (exposed, shown, resized, device reset).
//
// A frame that differs draws and shows only the band that changed: each drawing command keeps
// the area it may touch (its extent cut to the clip in force), the commands the frame shares with
// the last one at its start and at its end are matched, and the areas of the commands in between
// (this frame's and the last one's) make the changed band. Every pixel outside it is drawn by the
// same commands in the same order as in the last frame, so the back buffer already holds it; the
// frame is replayed clipped to the band and only the band is shown. A change wholly outside the
// back buffer or its clips shows nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/renderer.h"

namespace qvwin::d3d9 {

class FrameRecorder final : public backend::Renderer {
 public:
  explicit FrameRecorder(std::unique_ptr<backend::Renderer> inner);

  // Frames handed to the backend renderer, and frames found equal to the last and skipped.
  uint64_t PresentedFrames() const { return presented_; }
  uint64_t SkippedFrames() const { return skipped_; }
  // Drops what was recorded since the last Present (a frame the device will not show).
  void DiscardFrame() { StartFrame(); }
  // The band of the back buffer the last presented frame drew and showed (the whole buffer for
  // a whole frame).
  backend::RenderRect LastPresentedArea() const { return presentedArea_; }

  int BackBufferWidth() const override { return inner_->BackBufferWidth(); }
  int BackBufferHeight() const override { return inner_->BackBufferHeight(); }
  bool Lost() const override { return inner_->Lost(); }
  void MarkLost() override { inner_->MarkLost(); }
  bool Rebuild(int width, int height) override;
  uint64_t Generation() const override { return inner_->Generation(); }
  bool TakeRedrawRequest() override { return inner_->TakeRedrawRequest(); }
  std::string DriverName() const override { return inner_->DriverName(); }

  void SetClip(const backend::RenderRect* rect) override;
  void Fill(const backend::RenderRect* rect, uint32_t argb) override;
  backend::RenderTexture* CreateTexture(int width, int height) override;
  bool UpdateTexture(backend::RenderTexture* texture, const backend::RenderRect& rect, const uint32_t* pixels,
                     int pitchBytes) override;
  void DestroyTexture(backend::RenderTexture* texture) override;
  void SetTextureLinear(backend::RenderTexture* texture, bool linear) override;
  void DrawTriangles(backend::RenderTexture* texture, const backend::RenderVertex* vertices, int vertexCount,
                     const int* indices, int indexCount) override;
  void DrawLines(const float* xy, int pointCount, uint32_t argb) override;
  void DrawPoints(const float* xy, int pointCount, uint32_t argb) override;
  bool Present(const backend::RenderRect* source, const backend::RenderRect* dest) override;
  bool PresentPart(const backend::RenderRect* source, const backend::RenderRect* dest,
                   const backend::RenderRect* part) override {
    return inner_->PresentPart(source, dest, part);
  }
  bool ReadPresented(backend::Image* out) override { return inner_->ReadPresented(out); }
  bool ReadBackBuffer(backend::Image* out) override;

 private:
  enum class Op : uint8_t { kClip, kNoClip, kFill, kFillAll, kTriangles, kLines, kPoints };

  // A drawing command of the frame: its bytes in the recording and the pixels it may touch.
  struct Drawn {
    size_t begin = 0, end = 0;
    backend::RenderRect area;  // empty: none
  };

  template <typename T>
  void Put(const T& value);
  void PutBytes(const void* data, size_t size);
  void NoteFill(const backend::RenderRect* rect);
  void RecordPoints(Op op, const float* xy, int pointCount, uint32_t argb);
  // Notes the command recorded from `begin` on as touching `area` (before the clip).
  void NoteDrawn(size_t begin, const backend::RenderRect& area);
  // The area of `rect` the clip in force leaves inside the back buffer.
  backend::RenderRect Visible(const backend::RenderRect& rect) const;
  // The band the commands that differ from the last frame's touch; empty when none does.
  backend::RenderRect ChangedBand() const;
  bool SameDrawn(const Drawn& now, const Drawn& before) const;
  // Hands the recorded commands not yet handed on to the backend renderer.
  void Flush();
  // Replays the recorded commands between the two offsets; with `part`, only what falls in it.
  void Replay(size_t from, size_t to, const backend::RenderRect* part = nullptr);
  void StartFrame();
  void KeepAsLast();

  std::unique_ptr<backend::Renderer> inner_;
  std::vector<uint8_t> frame_;  // this frame's commands, as recorded
  std::vector<uint8_t> last_;   // the frame presented last
  size_t flushed_ = 0;          // bytes of frame_ already handed on
  bool haveLast_ = false;
  // Whether the frame so far began by filling the whole back buffer, and whether it drew.
  bool coversAll_ = false;
  bool drew_ = false;
  // Clip in force while recording, to judge whether a fill covers the whole buffer, and the one
  // in force when the frame began (a partial replay starts from it).
  bool clipped_ = false;
  backend::RenderRect clip_{};
  bool startClipped_ = false;
  backend::RenderRect startClip_{};
  std::vector<Drawn> drawn_;      // this frame's drawing commands
  std::vector<Drawn> lastDrawn_;  // the last presented frame's
  backend::RenderRect presentedArea_{};
  // A stamp per texture, changed by every upload or sampling change, so that equal lists mean
  // equal pictures.
  std::unordered_map<backend::RenderTexture*, uint64_t> stamps_;
  uint64_t nextStamp_ = 1;
  // Aligned copies of recorded arrays while replaying.
  std::vector<backend::RenderVertex> vertices_;
  std::vector<int> indices_;
  std::vector<float> points_;
  uint64_t presented_ = 0;
  uint64_t skipped_ = 0;
};

}  // namespace qvwin::d3d9
