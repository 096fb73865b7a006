// Where the tool strip puts its buttons and the unread-mail count, in plain numbers, so that the
// suite's main job reads the count back from the very place the strip draws it.
#pragma once

#include <cstdint>

namespace tool_strip {

// The strip's left edge in the hall; its top is the configuration's "pstlb_y" in the normal
// window and "pstls_y" in the small one.
inline constexpr int kStripLeft = 220;
inline constexpr int kButtonPitch = 48;
inline constexpr int kMailButton = 1;
// The unread count: in the song face, 12 pixels high, red, over the mail button's right part.
inline constexpr int kMailCountLeft = kButtonPitch * kMailButton + 36;
inline constexpr int kMailCountHeight = 12;
inline constexpr uint32_t kMailCountColour = 0xFFFF0000u;

}  // namespace tool_strip
