// The hall as the frame builds it, for the tests of its server connections: the scene root, the
// hall at its first level, the global views (with no Login window to find) and the hall's views,
// in the normal window's hall home.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/elements/ui_root.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"

namespace qvtest {

class ConnectedHall {
 public:
  ~ConnectedHall() { Release(); }

  void Build() {
    g_GlobalUnit.m_cbScreenMode = 1;
    g_GlobalUnit.m_cbViewMode = 2;
    root_ = std::make_unique<NEngine::CUIRoot>();
    hall_ = std::make_unique<CHallViewItem>();
    root_->AddChildAt(hall_.get(), 0);
    ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(root_.get(), "no login window", "caption"));
    ASSERT_TRUE(hall_->InitHallView(1));
    hall_->ApplyScreenMode(1);
  }
  // Closes the hall's connections and releases the views; later calls do nothing.
  void Release() {
    if (!root_) return;
    if (hall_) {
      hall_->GetHallSocket().CloseSocket();
      hall_->GetLoginSocket().CloseSocket();
    }
    g_GlobalUnit.ReleaseGlobalViews();
    hall_.reset();
    root_.reset();
    g_GlobalUnit.m_cbViewMode = 2;
  }

  CHallViewItem* hall() const { return hall_.get(); }

 private:
  std::unique_ptr<NEngine::CUIRoot> root_;
  std::unique_ptr<CHallViewItem> hall_;
};

}  // namespace qvtest
