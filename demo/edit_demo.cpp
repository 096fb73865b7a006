/*
 * Builds a board holding a chat box and a single-line edit over its own background image. It then
 * queues an InputScript of clicks, key-downs, typed characters and input-method compositions,
 * which the engine loop plays one step every 20 ms. EditBoard adds the board and builds the script
 * in its constructor. The script's last step prints both contents, saves a frame and takes the
 * board off the root. The destructor removes the board again and empties it. Finished follows the
 * script, and the loop's watcher polls it before starting the next scene.
 */
#include "demo/edit_demo.h"

#include <cstdio>
#include <string>
#include <vector>

#include "demo/demo_support.h"
#include "demo/input_script.h"
#include "engine/elements/container.h"
#include "engine/elements/ui_root.h"
#include "engine/render/render_system.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/edit.h"
#include "engine/widgets/single_edit.h"
#include "platform/windows.h"

namespace demo {
namespace {

using NEngine::CDxRenderSystem;
using NEngine::CDxText;

const char* const kBack = "QV\\Common\\edit_back.png";
const char* const kSelection = "QV\\Common\\edit_sel.png";
const char* const kCaret = "QV\\Common\\caret.png";

constexpr float kLeft = 20, kChatTop = 40, kSingleTop = 110, kWidth = 300, kHeight = 24;
constexpr unsigned char kStyleInput = 4;
// The interval between script steps, passed to the script's Start.
constexpr DWORD kStepMs = 20;

// "你好" and "世界" in UTF-8, as the input method hands them over.
const char* const kNiHao = "\xE4\xBD\xA0\xE5\xA5\xBD";
const char* const kShiJie = "\xE4\xB8\x96\xE7\x95\x8C";

void Caption(CDxText& text, const char* content, float x, float y) {
  text.SetText(content);
  text._SetPos(SPoint(x, y));
  text._SetSize(SSize(600, 16));
  text.SetColor(0xFF000000u);
}

class EditBoard : public ScriptedScene {
 public:
  EditBoard(NEngine::CUIRoot* root, CDxRenderSystem* system, const char* screenshotPath)
      : root_(root), system_(system), path_(screenshotPath ? screenshotPath : ""), script_(system->GetWindowHandle()) {
    board_._SetSize(SSize(640, 200));
    board_._SetEnableMouse(true);
    Caption(chatCaption_, "聊天输入框 Chat box: key-downs and composed text", kLeft, kChatTop - 20);
    Caption(singleCaption_, "单行编辑 Single-line edit: characters and composed text", kLeft, kSingleTop - 20);
    board_.AddChild(&chatCaption_);
    board_.AddChild(&singleCaption_);

    chat_.EditCreate(SRect(kLeft, kChatTop, kWidth, kHeight), kSelection, kCaret, kBack, kStyleInput,
                     system->GetWindowHandle());
    chat_.RimInteval(2);
    chat_.ContextHue(0xFF000000u, 64);
    // Focus must be enabled for the scripted click to give the chat box focus.
    chat_._SetEnableFocus(true);
    board_.AddChild(&chat_);

    // The single-line edit draws no back of its own, so an image of the same rectangle sits under
    // it. The edit is then inset 4 px on every side, making it 292x16.
    singleBack_.LoadResource(kBack);
    singleBack_._SetPos(SPoint(kLeft, kSingleTop));
    singleBack_._SetSize(SSize(kWidth, kHeight));
    board_.AddChild(&singleBack_);
    single_.EditCreate(kSelection, kCaret, false, false, false, 64, false);
    single_._SetPos(SPoint(kLeft + 4, kSingleTop + 4));
    single_._SetSize(SSize(kWidth - 8, kHeight - 8));
    single_.SetColor(0xFF000000u);
    board_.AddChild(&single_);

    // The board must be on the root before the script starts, or the first click would find
    // nothing to hit.
    root_->AddGameLevel(&board_);
    BuildScript();
    script_.Start(kStepMs);
  }

  // Removing and emptying the board leaves the root and the board holding no pointers into members
  // that are about to be destroyed.
  ~EditBoard() override {
    root_->GetGameLevel()->RemoveChild(&board_);
    board_.RemoveAllChild();
  }

  bool Finished() const override { return script_.Finished(); }

 private:
  // Each partial composition becomes its own script step, so each shows up on its own tick, and
  // the commit follows as one more step. The five pinyin stages plus the commit make six steps.
  void Compose(const std::vector<const char*>& steps, const char* result) {
    for (const char* step : steps) script_.Add([this, step] { script_.Compose(step); });
    script_.Add([this, result] { script_.Commit(result); });
  }

  void BuildScript() {
    // The chat box: a click gives it the focus (and opens the input method); letters arrive
    // upper-case whatever the keyboard's state.
    script_.Add([this] { script_.Click(static_cast<int>(kLeft + 10), static_cast<int>(kChatTop + kHeight / 2)); });
    script_.Add([this] {
      for (int key : {int{'Q'}, int{'V'}, VK_SPACE, int{'G'}, int{'O'}, VK_SPACE}) script_.Key(key);
    });
    Compose({"n", "ni", "nih", "nihao", kNiHao}, kNiHao);
    // The box lets the first key after a composition go, as the key that ended it; then digits.
    script_.Add([this] {
      for (int key : {VK_SPACE, int{'8'}, int{'8'}}) script_.Key(key);
    });
    // The single-line edit: characters, then a composition.
    script_.Add([this] { script_.Click(static_cast<int>(kLeft + 10), static_cast<int>(kSingleTop + kHeight / 2)); });
    script_.Add([this] {
      for (const char* c = "hello "; *c; ++c) {
        const char character[2] = {*c, 0};
        // The virtual key is the upper-case code of the letter ('h' - 'a' + 'A' gives 'H'), or
        // VK_SPACE for a space. The character itself stays lower-case.
        script_.Typed(*c == ' ' ? VK_SPACE : *c - 'a' + 'A', character);
      }
    });
    Compose({"s", "shi", "shij", "shijie", kShiJie}, kShiJie);
    script_.Add([this] { Report(); });
  }

  void Report() {
    std::printf("edit: chat box after Q V space G O space, the composition nihao -> %s, space 8 8: \"%s\"\n",
                ForConsole("你好").c_str(), ForConsole(chat_.GetContext()).c_str());
    std::printf("edit: single-line edit after typing \"hello \" and the composition shijie -> %s: \"%s\"\n",
                ForConsole("世界").c_str(), ForConsole(single_.GetContent().c_str()).c_str());
    system_->RenderFrame(nullptr);
    SaveScreenshot(system_, "edit", path_.c_str());
    // The board leaves the screen as soon as the script ends, rather than waiting for the
    // destructor.
    root_->GetGameLevel()->RemoveChild(&board_);
  }

  NEngine::CUIRoot* root_;
  CDxRenderSystem* system_;
  std::string path_;
  NEngine::CDxContainer board_;
  CDxText chatCaption_, singleCaption_;
  NEngine::CEdit chat_;
  NEngine::CDxImage singleBack_;
  NEngine::CSingleEdit single_;
  InputScript script_;
};

}  // namespace

std::unique_ptr<ScriptedScene> StartEditDemo(NEngine::CUIRoot* root, const char* screenshotPath) {
  CDxRenderSystem* system = EngineRenderSystem("edit", root);
  if (!system) return nullptr;
  bool complete = true;
  // &= tries every picture, so each missing one is reported.
  for (const char* name : {kBack, kSelection, kCaret}) complete &= ProvidePicture(system, "edit", name);
  if (!complete) {
    std::printf("edit: pictures missing, nothing typed\n");
    return nullptr;
  }
  return std::make_unique<EditBoard>(root, system, screenshotPath);
}

}  // namespace demo
