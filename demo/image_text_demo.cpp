#include "demo/image_text_demo.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/demo_support.h"
#include "engine/elements/berth.h"
#include "engine/elements/container.h"
#include "engine/elements/event_rect.h"
#include "engine/elements/ui_root.h"
#include "engine/render/render_system.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "platform/d3d9/d3d9.h"
#include "platform/windows.h"

namespace demo {

namespace {

using NEngine::CDxContainer;
using NEngine::CDxElement;
using NEngine::CDxImage;
using NEngine::CDxRenderSystem;
using NEngine::CDxText;
using NEngine::CEventRect;
using NEngine::CUIRoot;

constexpr int kWidth = 640, kHeight = 480;
// The generated program folder's four-state button: 84 x 120, one 84 x 30 cell per state.
constexpr const char* kGeneratedButton = "QV\\exitwnd\\insure.png";
constexpr int kCellWidth = 84, kCellHeight = 30, kCells = 4;

// A stand-in for the generated button: four cells of different colours, each with a frame and a
// mark whose width tells the state apart.
std::vector<uint32_t> ButtonCells() {
  const uint32_t fills[kCells] = {0xFF3A78C8u, 0xFF4CA0E8u, 0xFF28508Cu, 0xFF909090u};
  std::vector<uint32_t> pixels(static_cast<size_t>(kCellWidth) * kCellHeight * kCells);
  for (int cell = 0; cell < kCells; ++cell)
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < kCellWidth; ++x) {
        bool frame = x == 0 || y == 0 || x == kCellWidth - 1 || y == kCellHeight - 1;
        bool mark = y >= 12 && y < 18 && x >= 10 && x < 10 + 16 * (cell + 1);
        pixels[static_cast<size_t>(cell * kCellHeight + y) * kCellWidth + x] =
            frame ? 0xFF102040u : (mark ? 0xFFFFFFFFu : fills[cell]);
      }
  return pixels;
}

// The name under which the button picture is found: the generated file when the render system
// loads it, else the picture made in memory, written to a temporary file for the program's loader.
std::string ProvideButton(CDxRenderSystem* system) {
  system->LoadResource(kGeneratedButton, NEngine::RES_PNG_FILE, false);
  CDxImage probe;
  if (probe.LoadResource(kGeneratedButton) && !probe.IsNullImage()) {
    std::printf("images: the generated %s\n", kGeneratedButton);
    return kGeneratedButton;
  }
  std::string png = MakePng(kCellWidth, kCellHeight * kCells, ButtonCells());
  std::error_code error;
  std::filesystem::path file = std::filesystem::temp_directory_path(error) / "qv_image_text_demo_button.png";
  std::ofstream(file, std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
  system->LoadResource(file.string().c_str(), NEngine::RES_PNG_FILE, false);
  std::printf("images: a button picture made in memory, loaded from %s\n", file.string().c_str());
  return file.string();
}

void Caption(CDxText& text, const char* content, float x, float y, float width, float height, DWORD color) {
  text.SetText(content);
  text._SetPos(SPoint(x, y));
  text._SetSize(SSize(width, height));
  text.SetColor(color);
}

}  // namespace

void RunImageTextDemo(CUIRoot* root, const char* screenshotPath) {
  CDxRenderSystem* system = EngineRenderSystem("images and texts", root);
  if (!system) return;

  CDxContainer board;
  board._SetSize(SSize(kWidth, kHeight));
  board.SetScissorRect(true);

  // Horizontal alignment: one box each, outlined by a faint picture-less frame of text lines.
  const char* headings[] = {"左对齐 Left", "居中 Centre", "右对齐 Right"};
  CDxText horizontal[3];
  for (int i = 0; i < 3; ++i) {
    Caption(horizontal[i], headings[i], 20, 20.0f + 22 * i, 280, 20, 0xFF000000u);
    horizontal[i].SetAlignHorizontal(static_cast<NEngine::EAlignmentHorizontal>(i));
    board.AddChild(&horizontal[i]);
  }

  // Vertical alignment in 60-pixel boxes (one line each).
  const char* levels[] = {"顶端 Top", "中间 Middle", "底端 Bottom"};
  CDxText vertical[3];
  for (int i = 0; i < 3; ++i) {
    Caption(vertical[i], levels[i], 320.0f + 100 * i, 20, 96, 60, 0xFF2040A0u);
    vertical[i].SetAutoBreak(0);
    vertical[i].SetAlignHorizontal(NEngine::ALIGN_CENTER);
    vertical[i].SetAlignVertical(static_cast<NEngine::EAlignmentVertical>(i));
    board.AddChild(&vertical[i]);
  }

  // A paragraph broken into lines, in a larger face, and its measured height.
  CDxText paragraph;
  Caption(paragraph, "欢迎来到游戏大厅。Welcome to the hall: 中文和 Latin 混排，按宽度自动换行。", 20, 100, 220, 100,
          0xFF006030u);
  paragraph.SetFont(16, "宋体");
  board.AddChild(&paragraph);
  CDxText measure;
  measure.SetTextFmt("段落高度 %.0f 像素，单行宽 %.0f 像素", paragraph.GetTextHeight(), paragraph.GetWidth());
  Caption(measure, measure.GetText().c_str(), 20, 200, 300, 16, 0xFF606060u);
  board.AddChild(&measure);

  // Colour and alpha, and a clipping box that cuts its text.
  CDxText red, faded;
  Caption(red, "红色文字 Red", 20, 230, 200, 20, 0xFFD02020u);
  Caption(faded, "半透明 Faded", 20, 252, 200, 20, 0x80000000u);
  board.AddChild(&red);
  board.AddChild(&faded);
  CDxContainer clipBox;
  clipBox._SetPos(SPoint(20, 280));
  clipBox._SetSize(SSize(90, 18));
  clipBox.SetScissorRect(true);
  CDxText clipped;
  Caption(clipped, "被裁剪的长文字 clipped by its box", 0, 3, 300, 20, 0xFF000000u);
  clipped.SetAutoBreak(0);
  clipBox.AddChild(&clipped);
  board.AddChild(&clipBox);

  // Pictures: whole, each cell by its clip, stretched, turned and tinted.
  std::string button = ProvideButton(system);
  CDxImage whole, cells[kCells], stretched, turned, tinted;
  CDxText cellLabels[kCells];
  std::vector<CDxElement*> pictures;
  if (whole.LoadResource(button.c_str())) {
    whole._SetPos(SPoint(320, 110));
    pictures.push_back(&whole);
    for (int i = 0; i < kCells; ++i) {
      cells[i].LoadResource(button.c_str());
      cells[i].SetCliperRect(SRect(0, static_cast<float>(kCellHeight * i), kCellWidth,
                                   static_cast<float>(kCellHeight * (i + 1))));
      cells[i]._SetPos(SPoint(420, 110.0f + (kCellHeight + 4) * i));
      pictures.push_back(&cells[i]);
      cellLabels[i].SetTextFmt("第%d格", i + 1);
      Caption(cellLabels[i], cellLabels[i].GetText().c_str(), 508, 118.0f + (kCellHeight + 4) * i, 60, 16,
              0xFF000000u);
      pictures.push_back(&cellLabels[i]);
    }
    stretched.LoadResource(button.c_str());
    stretched.SetCliperRect(SRect(0, 0, kCellWidth, kCellHeight));
    stretched._SetSize(SSize(kCellWidth * 2, kCellHeight * 2));
    stretched._SetPos(SPoint(320, 270));
    turned.LoadResource(button.c_str());
    turned.SetCliperRect(SRect(0, kCellHeight, kCellWidth, kCellHeight * 2));
    turned._SetPos(SPoint(520, 270));
    turned._SetAxis(SPoint(kCellWidth / 2.0f, kCellHeight / 2.0f));
    turned._SetRot(NEngine::CAngle(0.6f));
    tinted.LoadResource(button.c_str());
    tinted.SetCliperRect(SRect(0, 0, kCellWidth, kCellHeight));
    tinted._SetPos(SPoint(520, 340));
    tinted.SetColor(0xC0FF8040u);
    for (CDxElement* e : std::vector<CDxElement*>{&stretched, &turned, &tinted}) pictures.push_back(e);
    std::printf("images: %s is %.0f x %.0f%s\n", button.c_str(), whole.Width(), whole.Heigh(),
                whole.IsNullImage() ? " (no texture yet)" : "");
  } else {
    std::printf("images: no picture could be loaded; texts only\n");
  }
  for (CDxElement* e : pictures) board.AddChild(e);

  // A hit rectangle around the stretched picture and the tinted cell, with a label centred under
  // it by the placing functions.
  CEventRect hit;
  hit.AddChildRect(&stretched);
  CDxText hitLabel;
  Caption(hitLabel, "点击区域", 0, 0, 80, 16, 0xFF804000u);
  hitLabel.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  const SRect& area = hit.GetRect();
  NEngine::BerthMidX(&hitLabel, area.left, area.right);
  hitLabel._SetY(area.bottom + 4);
  board.AddChild(&hit);
  board.AddChild(&hitLabel);
  const SPoint inside(area.left + 5, area.top + 5), outside(area.right + 5, area.top);
  SPoint probeIn = inside, probeOut = outside;  // IsHit turns its argument into the element's coordinates
  std::printf("hit rectangle: (%.0f, %.0f, %.0f, %.0f); (%.0f, %.0f) %s, (%.0f, %.0f) %s\n", area.left, area.top,
              area.right, area.bottom, inside.x, inside.y, hit.IsHit(probeIn) ? "hits" : "misses", outside.x,
              outside.y, hit.IsHit(probeOut) ? "hits" : "misses");

  // A missing picture and a text without font are refused quietly.
  CDxImage missing;
  CDxText fontless;
  std::printf("missing picture: load %s, text height without font %.0f\n",
              missing.LoadResource("nowhere/none") ? "found" : "refused", fontless.GetTextHeight());

  root->AddGameLevel(&board);
  system->RenderFrame(nullptr);
  std::printf("images and texts: %u elements drawn on a %dx%d frame\n", board.GetChildCount(), kWidth, kHeight);
  SaveScreenshot(system, "images and texts", screenshotPath);
  root->GetGameLevel()->RemoveChild(&board);
  board.RemoveAllChild();
}

}  // namespace demo
