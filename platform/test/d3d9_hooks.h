// Test hooks for the Direct3D devices of this process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace qvwin::test {

// Forces every device into the lost state, as a display reset would: Present reports
// D3DERR_DEVICELOST and TestCooperativeLevel D3DERR_DEVICENOTRESET until each device is Reset.
void ForceDeviceLost();

// The picture the device last presented (0xFFRRGGBB, `width` apart), as SaveScreenshotPNG
// writes it. Call on the thread that draws. False before the first Present.
// Frames the device handed to the window, and frames it skipped because they drew exactly what
// the last one showed. Call on the thread that draws.
uint64_t PresentedFrameCount(IDirect3DDevice9* device);
uint64_t SkippedFrameCount(IDirect3DDevice9* device);
// The band of the back buffer the last presented frame drew and showed (the whole buffer for a
// whole frame). Call on the thread that draws.
RECT PresentedArea(IDirect3DDevice9* device);

// The toolkit renderer behind the device ("software", "opengl", ...); empty without one.
std::string RendererName(IDirect3DDevice9* device);

bool ReadPresentedFrame(IDirect3DDevice9* device, std::vector<uint32_t>* pixels, int* width, int* height);

}  // namespace qvwin::test
