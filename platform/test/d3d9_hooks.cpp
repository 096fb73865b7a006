/*
 * Test queries on this process's Direct3D devices, answered by casting each IDirect3DDevice9 to
 * the toolkit's own Device and reaching its core. The frame counts, the presented area and the
 * renderer name come from the core's frame recorder. The presented pixels come from the core's
 * renderer. A null device or a missing recorder gives an empty answer: zero, an empty rectangle,
 * an empty name, or false.
 */
#include "platform/test/d3d9_hooks.h"

#include "platform/d3d9/device.h"

namespace qvwin::test {

void ForceDeviceLost() { qvwin::d3d9::LoseAllDevices(); }

namespace {

const qvwin::d3d9::FrameRecorder* FramesOf(IDirect3DDevice9* device) {
  // The static cast takes every device passed in to be one of the toolkit's own Device objects.
  return device ? static_cast<qvwin::d3d9::Device*>(device)->Core()->frames : nullptr;
}

}  // namespace

uint64_t PresentedFrameCount(IDirect3DDevice9* device) {
  const auto* frames = FramesOf(device);
  return frames ? frames->PresentedFrames() : 0;
}

uint64_t SkippedFrameCount(IDirect3DDevice9* device) {
  const auto* frames = FramesOf(device);
  return frames ? frames->SkippedFrames() : 0;
}

RECT PresentedArea(IDirect3DDevice9* device) {
  const auto* frames = FramesOf(device);
  if (!frames) return RECT{};
  const qvwin::backend::RenderRect area = frames->LastPresentedArea();
  // The recorder's origin and size become edge coordinates: x 10, w 20 gives left 10, right 30.
  return RECT{area.x, area.y, area.x + area.w, area.y + area.h};
}

std::string RendererName(IDirect3DDevice9* device) {
  const auto* frames = FramesOf(device);
  return frames ? frames->DriverName() : std::string();
}

bool ReadPresentedFrame(IDirect3DDevice9* device, std::vector<uint32_t>* pixels, int* width, int* height) {
  if (!device || !pixels || !width || !height) return false;
  auto* ours = static_cast<qvwin::d3d9::Device*>(device);
  // Reading is refused off the render thread or without a renderer, before the renderer is
  // touched.
  if (!ours->Core()->OnRenderThread() || !ours->Core()->renderer) return false;
  qvwin::backend::Image image;
  if (!ours->Core()->renderer->ReadPresented(&image)) return false;
  *pixels = std::move(image.pixels);
  *width = image.width;
  *height = image.height;
  return true;
}

}  // namespace qvwin::test
