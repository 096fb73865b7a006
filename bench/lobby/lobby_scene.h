// What a lobby screen shows, as places and texts both benchmark sides draw: a list of 400 rooms
// and players (an icon, a name, a count per row), a chat of 1,000 lines showing its last ones,
// and a tree of 300 nodes (toggle, icon, name per row), each panel clipped to its frame.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/kernel/types.h"

namespace qvbench::lobby {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kRooms = 400, kChatLines = 1000, kTreeNodes = 300;
constexpr int kRow = 18, kFontHeight = 12, kIcon = 16;

struct Icon {
  int x, y;
  int cell;  // which 16 x 16 cell of the 256 x 256 atlas
};
struct Label {
  int x, y, right;
  const std::string* text;  // GBK
  DWORD color;
};
struct Panel {
  RECT clip;
  std::vector<Icon> icons;
  std::vector<Label> labels;
};

// The screen for frame `frame`: the chat has scrolled by `frame` lines (wrapping), so no frame
// equals the one before.
class Scene {
 public:
  Scene();
  const std::vector<Panel>& Frame(int frame);
  // Every character the texts use, once each, for measuring.
  std::string Alphabet() const;

 private:
  std::vector<std::string> rooms_, counts_, chat_, nodes_;
  std::vector<Panel> panels_;
};

}  // namespace qvbench::lobby
