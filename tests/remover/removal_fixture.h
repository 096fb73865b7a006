// The removal dialog in the test's process over a throw-away installation. The test program
// carries Remover's resources as Remover.exe does (its resource list is compiled into both).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/display.h"
#include "platform/test/window_capture.h"
#include "platform/win32/user/window_table.h"
#include "platform/windows.h"
#include "remover/remover_dlg.h"
#include "throwaway_installation.h"

namespace qvtest {

struct Report {
  int total;
  int position;
  int filledPixels;  // of the bar's middle row, in the highlight colour, after the report
};

// The dialog, recording every progress report and what the bar showed after it, and the icon the
// desktop showed for it at the first report.
class WatchedRemoverDlg : public CRemoverDlg {
 public:
  std::vector<Report> reports;
  qvwin::backend::Image desktopIcon;
  // Reports after which a picture of the dialog is saved (positions), and the name's stem.
  std::vector<int> picturesAt;
  std::string pictureStem;
  int barWidth = 0;

 protected:
  void OnRemoveProgress(WPARAM wParam, LPARAM lParam) override {
    const auto* info = reinterpret_cast<const tagProgressInfo*>(lParam);
    const Report seen{info->nTotal, info->nPos, 0};
    qvwin::backend::DisplayWindowInfo shown;
    if (reports.empty() && qvwin::backend::GetDisplayWindowInfo(qvwin::detail::GetBackendWindow(m_hWnd), &shown)) {
      desktopIcon = shown.icon;
    }
    const bool last = info->nPos == info->nTotal;
    if (!last) {
      CRemoverDlg::OnRemoveProgress(wParam, lParam);
      reports.push_back(Look(seen));
      return;
    }
    reports.push_back(seen);
    CRemoverDlg::OnRemoveProgress(wParam, lParam);
  }

 private:
  Report Look(Report report) {
    ::UpdateWindow(m_ProgressCtrl.m_hWnd);
    CRect bar;
    m_ProgressCtrl.GetWindowRect(&bar);
    ScreenToClient(&bar);
    barWidth = bar.Width() - 2;
    qvwin::test::WindowPicture picture;
    if (!qvwin::test::CaptureWindow(m_hWnd, &picture)) return report;
    const COLORREF colour = GetSysColor(COLOR_HIGHLIGHT);
    const uint32_t highlight =
        0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    const int row = (bar.top + bar.bottom) / 2;
    for (int x = bar.left; x < bar.right; ++x) report.filledPixels += picture.At(x, row) == highlight;
    for (size_t i = 0; i < picturesAt.size(); ++i) {
      if (picturesAt[i] == report.position) {
        qvwin::test::SaveWindowPicture(m_hWnd, pictureStem + std::to_string(i + 1) + ".png");
      }
    }
    return report;
  }
};

}  // namespace qvtest
