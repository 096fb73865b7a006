/*
 * Loads the three demo sources synchronously, then draws one picture per kPictures entry on a
 * board, in wrapped rows with a centred caption under each. It renders a single frame, saves it
 * when a path is given, and removes the board again. Two vectors own the pictures and captions
 * until the function returns, after the board has let go of them.
 */
#include "demo/resource_demo.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "demo/demo_support.h"
#include "engine/elements/container.h"
#include "engine/elements/ui_root.h"
#include "engine/render/dx_engine.h"
#include "engine/render/render_system.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "platform/d3d9/d3d9.h"

namespace demo {
namespace {

using NEngine::CDxImage;
using NEngine::CDxText;

struct Shown {
  const char* resource;  // pack, folder and item
  const char* caption;
};

// What the generator's demo set holds, by kind of source.
const Shown kPictures[] = {
    {"qv\\circus\\nor_back.png", "图片包 .enc"},
    {"qv\\circus\\大奖房间_展开.png", "图片包 .enc (中文名)"},
    {"demo.mfd/cards/a", "记录包 .mfd 区域 A"},
    {"demo.mfd/cards/2", "记录包 .mfd 区域 2"},
    {"demo.mfd/banner/left", "记录包 .mfd 区域"},
    {"qv\\exitwnd\\ground.png", "单个 PNG 文件"},
};

}  // namespace

void RunResourceDemo(NEngine::CUIRoot* root, const char* screenshotPath) {
  NEngine::CDxEngine* engine = NEngine::CSingleton<NEngine::CDxEngine>::SingletonPtr();
  NEngine::CDxRenderSystem* system = NEngine::CSingleton<NEngine::CDxRenderSystem>::SingletonPtr();
  // Both singletons, the device and the root must all exist, or nothing is loaded.
  if (engine == nullptr || system == nullptr || system->m_pD3DDevice == nullptr || root == nullptr) {
    std::printf("resources: no engine device\n");
    return;
  }
  // Loads that are not asynchronous are complete when they return.
  const bool enc = engine->LoadResource("data\\demo", NEngine::RES_IMAGE_PACK, false);
  const bool mfd = engine->LoadResource("data\\demo.mfd", NEngine::RES_RECORD_PACK, false);
  const bool png = engine->LoadResource("QV\\exitwnd\\ground.png", NEngine::RES_PNG_FILE, false);
  std::printf("resources: image pack %s, record pack %s, PNG file %s\n", enc ? "loaded" : "missing",
              mfd ? "loaded" : "missing", png ? "loaded" : "missing");

  NEngine::CDxContainer board;
  std::vector<std::unique_ptr<CDxImage>> pictures;
  std::vector<std::unique_ptr<CDxText>> captions;
  // Layout cursor: each placed picture moves x on by its width (at least 160) plus 30. A picture
  // that would end past 980 starts a new row 50 px below the tallest picture of the row before,
  // which leaves room for its 20 px caption set 6 px under it. For example, a 200-wide picture at
  // x 800 wraps, since 800 + 200 > 980.
  float x = 30, y = 40, rowHeight = 0;
  for (const Shown& shown : kPictures) {
    auto picture = std::make_unique<CDxImage>();
    if (!picture->LoadResource(shown.resource)) {
      std::printf("resources: %s not found\n", ForConsole(shown.resource).c_str());
      // A picture that fails to load takes no place; x and the row stay as they were.
      continue;
    }
    const SSize size = picture->GetResourceSize();
    if (x + size.width > 980) {
      x = 30;
      y += rowHeight + 50;
      rowHeight = 0;
    }
    picture->_SetPos(SPoint(x, y));
    auto caption = std::make_unique<CDxText>();
    caption->SetFont(16, "宋体");
    caption->SetText(shown.caption);
    caption->SetColor(0xFF202020u);
    // Captions are at least 160 wide, matching the advance of x below.
    caption->_SetSize(SSize(size.width < 160 ? 160 : size.width, 20));
    caption->_SetPos(SPoint(x, y + size.height + 6));
    caption->SetAlignHorizontal(NEngine::ALIGN_CENTER);
    board.AddChild(picture.get());
    board.AddChild(caption.get());
    std::printf("resources: %s %.0fx%.0f\n", ForConsole(shown.resource).c_str(), size.width, size.height);
    x += (size.width < 160 ? 160 : size.width) + 30;
    if (size.height > rowHeight) rowHeight = size.height;
    pictures.push_back(std::move(picture));
    captions.push_back(std::move(caption));
  }

  root->AddGameLevel(&board);
  system->RenderFrame(nullptr);
  // Without a path the frame is drawn, but it is neither saved nor counted.
  if (screenshotPath != nullptr) {
    const bool saved = qvwin::SaveScreenshotPNG(system->m_pD3DDevice, screenshotPath);
    std::printf("resources: %u pictures drawn, picture %s\n", static_cast<unsigned>(pictures.size()),
                saved ? screenshotPath : "not saved");
  }
  // Takes the board and its children off before the locals are destroyed, so the root keeps no
  // pointer to them.
  root->GetGameLevel()->RemoveChild(&board);
  board.RemoveAllChild();
}

}  // namespace demo
