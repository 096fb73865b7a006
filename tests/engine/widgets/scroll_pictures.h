// The skin pictures of the scroll bars in the folder "sb": arrows of three 16 x 20 cells (20 x 16
// for the horizontal bar), a 12 x 30 thumb (30 x 12) and a track.
#pragma once

#include "tests/engine/widgets/widget_scene.h"

namespace qvtest {

class ScrollSceneTest : public WidgetSceneTest {
 protected:
  void AddScrollPictures() {
    AddStrip("sb\\Up.png", 1, 3, 16, 20);
    AddStrip("sb\\Down.png", 1, 3, 16, 20);
    AddStrip("sb\\Btn.png", 1, 1, 12, 30);
    AddStrip("sb\\Back.png", 1, 1, 16, 100);
    AddStrip("sb\\Up_H.png", 1, 3, 20, 16);
    AddStrip("sb\\Down_H.png", 1, 3, 20, 16);
    AddStrip("sb\\Btn_H.png", 1, 1, 30, 12);
    AddStrip("sb\\Back_H.png", 1, 1, 100, 16);
  }
};

}  // namespace qvtest
