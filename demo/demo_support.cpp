#include "demo/demo_support.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/image.h"
#include "engine/core/render_system.h"
#include "engine/core/string_utility.h"
#include "engine/core/ui_root.h"
#include "platform/d3d9/d3d9.h"

namespace demo {

namespace {

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void PutBe(std::string& out, uint32_t value) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace

NEngine::CDxRenderSystem* EngineRenderSystem(const char* label, NEngine::CUIRoot*& root) {
  if (!root) root = NEngine::CUIRoot::SingletonPtr();
  NEngine::CDxRenderSystem* system = NEngine::CDxRenderSystem::SingletonPtr();
  // The scenes draw through the system's own frame, which shows only the root it was given.
  if (!system || !system->m_pD3DDevice || !system->m_pSprite || !root || system->GetRoot() != root) {
    std::printf("%s: no engine device\n", label);
    return nullptr;
  }
  return system;
}

void SaveScreenshot(const NEngine::CDxRenderSystem* system, const char* label, const char* screenshotPath) {
  if (screenshotPath && *screenshotPath) {
    bool saved = qvwin::SaveScreenshotPNG(system->m_pD3DDevice, screenshotPath);
    std::printf("%s: screenshot %s %s\n", label, screenshotPath, saved ? "saved" : "could not be saved");
  }
}

std::string ForConsole(const std::string& gbk) {
  BaseString utf8;
  return NEngine::NStringUtility::AcpStringToUtf8String(BaseString(gbk.c_str()), utf8) > 0 ? utf8.c_str() : gbk;
}

bool ProvidePicture(NEngine::CDxRenderSystem* system, const char* label, const std::string& name) {
  system->LoadResource(name.c_str(), NEngine::RES_PNG_FILE, false);
  NEngine::CDxImage probe;
  if (probe.LoadResource(name.c_str()) && !probe.IsNullImage()) return true;
  std::printf("%s: %s missing from the program folder\n", label, name.c_str());
  return false;
}

// Stored (uncompressed) deflate blocks: the shape of file the resource loader reads, made without
// a compressor.
std::string MakePng(int width, int height, const std::vector<uint32_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height) return std::string();
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0');
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      raw.push_back(static_cast<char>((p >> 16) & 0xFF));
      raw.push_back(static_cast<char>((p >> 8) & 0xFF));
      raw.push_back(static_cast<char>(p & 0xFF));
      raw.push_back(static_cast<char>((p >> 24) & 0xFF));
    }
  }
  std::string zlib = "\x78\x01";
  size_t at = 0;
  do {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    zlib.push_back(at + n == raw.size() ? 1 : 0);
    PutLe(zlib, static_cast<uint32_t>(n), 2);
    PutLe(zlib, static_cast<uint32_t>(~n & 0xFFFF), 2);
    zlib.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  PutBe(zlib, (b << 16) | a);
  auto chunk = [](const std::string& type, const std::string& body) {
    std::string out;
    PutBe(out, static_cast<uint32_t>(body.size()));
    out += type + body;
    PutBe(out, Crc32(type + body));
    return out;
  };
  std::string header;
  PutBe(header, static_cast<uint32_t>(width));
  PutBe(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", "");
}

}  // namespace demo
