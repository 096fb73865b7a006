// The WebBrowser stand-in's page view: a child window that loads a page (local file or http and
// https URL), lays it out with litehtml at the window's width and paints it into a picture of
// the window's size.
//
// Shown: HTML with CSS (style elements, linked sheets, style attributes), text in the faces the
// backend finds, tables, lists, pictures (PNG, JPEG, GIF's first frame, BMP) as elements and
// backgrounds, and links, which a left click follows. Pages are UTF-8 or the ANSI code page.
// Not shown: scripts (never run), forms that work (fields are drawn as their content only),
// frames and iframes, plug-ins, scrolling (a page taller than the view is cut), fixed and
// absolute positioning beyond litehtml's, animations, and anything loaded after the page.
// Loading is synchronous on the calling thread. A right click asks the host's
// IDocHostUIHandler::ShowContextMenu and shows no menu of its own; without the host flag
// DOCHOSTUIFLAG_NO3DBORDER the view draws a two-pixel sunken border.
// The view paints its page into its place in the host window on WM_PAINT, as any child
// window does, so the page shows inside whatever window holds it; PageViewPicture gives the
// page alone. Clicks on it reach its links in a dialog and in any other host window.
#pragma once

#include <functional>
#include <string>

#include "platform/backend/renderer.h"
#include "platform/ole/ole.h"
#include "platform/win32/kernel/types.h"

namespace qvwin::ole {

// A page view child of `parent` at `rect` (parent's client coordinates). `handler` may be null;
// it is held without a reference and must outlive the view.
HWND CreatePageView(HWND parent, const RECT& rect, IDocHostUIHandler* handler, bool sunkenBorder);
// Loads the page at the address (ANSI code page); false when it cannot be loaded, in which case
// a short error page is shown.
bool NavigatePageView(HWND view, const std::string& address);
// The address of the page shown (ANSI code page); empty before the first navigation.
std::string PageViewLocation(HWND view);
// The page as painted at the view's current size; false for a window that is no page view.
bool PageViewPicture(HWND view, backend::Image* out);
// Called with the resolved address of each link the user follows, before the view goes there.
void SetPageViewLinkObserver(HWND view, std::function<void(const std::string& address)> observer);

}  // namespace qvwin::ole
